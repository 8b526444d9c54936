#include "editors/stations/StationPanelParts.h"

#include <QLabel>
#include <memory>

#include "model/QVRule.h"
#include "platform/Anchors.h"

namespace StationPanelParts {

namespace {

class StationRuleKeeper : public QObject {
public:
    StationRuleKeeper(QVRule *rule, QObject *view) : QObject(view), mRule(rule) {}

private:
    std::unique_ptr<QVRule> mRule;
};

} // namespace

QLabel *Label(QWidget *parent, const char *name, const QString &text, QRect frame, int headingPixelSize,
              bool stretches)
{
    using platform::Anchors;
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(frame);
    if (headingPixelSize > 0) {
        QFont font = label->font();
        font.setBold(true);
        font.setPixelSize(headingPixelSize);
        label->setFont(font);
    }
    Anchors::Lock(label, Anchors::Left | Anchors::Top | (stretches ? Anchors::Right : 0));
    return label;
}

void CopyLook(QWidget *member, const QWidget *from)
{
    using platform::Anchors;
    member->setGeometry(from->geometry());
    Anchors::Lock(member, Anchors::Locks(from));
    member->setFocusPolicy(from->focusPolicy());
    member->hide();
}

QString UnreadableRuleText(const QString &ruleText)
{
    QString shown;
    for (QChar c : ruleText)
        shown += c.unicode() < 32 ? QStringLiteral("<%1>").arg(int(c.unicode())) : QString(c);
    return shown;
}

void KeepRuleWithView(QVRule *rule, QObject *view)
{
    new StationRuleKeeper(rule, view);
}

} // namespace StationPanelParts
