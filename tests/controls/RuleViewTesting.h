#pragma once
#include <QDateTime>
#include <QImage>
#include <QString>
#include <cmath>

#include "base/Numbers.h"
#include "controls/rules/QVRuleView.h"
#include "controls/rules/StackAndZoneLists.h"
#include "platform/Clock.h"

// Helpers of the rule view tests: rule texts written with '|' between parameters, and a compact
// picture of a row of parts.
namespace ruletest {

inline QString Phrase(QString text)
{
    return text.replace(QLatin1Char('|'), QChar(31));
}

// Whenever phrase, conditions and actions, each a phrase with '|' between parameters.
inline QString RuleText(const QString &whenever, const QStringList &conditions, const QStringList &actions)
{
    QStringList c, a;
    for (const QString &phrase : conditions)
        c << Phrase(phrase);
    for (const QString &phrase : actions)
        a << Phrase(phrase);
    return Phrase(whenever) + QChar(29) + c.join(QChar(30)) + QChar(29) + a.join(QChar(30));
}

inline QString Params(const QVRulePhrase &phrase)
{
    return phrase.param.join(QLatin1Char('|'));
}

// One part: 'caption' (with /style when styled), M<k>=shown label, F<k>=text, S<k>=script,
// [del] [AND] [OR] [THEN] [More], _<width> for a spacer.
inline QString Describe(const QVRulePart &part)
{
    switch (part.type) {
    case QVRulePart::StaticText:
        return QLatin1Char('\'') + part.text + QLatin1Char('\'')
            + (part.variation > 1 ? QStringLiteral("/") + QString::number(part.variation) : QString());
    case QVRulePart::Menu: {
        QString label = (part.variation & QVRulePart::kTextValued)
            ? part.value
            : part.StringForMenuItemID(int64_t(std::trunc(platform::LeadingNumber(part.value))));
        if (part.value.isEmpty())
            label.clear();
        return QStringLiteral("M%1=").arg(part.phraseIndex) + label
            + ((part.variation & QVRulePart::kValueNotInMenu) ? QStringLiteral("(red)") : QString());
    }
    case QVRulePart::TextField: return QStringLiteral("F%1=").arg(part.phraseIndex) + part.value;
    case QVRulePart::ScriptButton: return QStringLiteral("S%1=").arg(part.phraseIndex) + part.value;
    case QVRulePart::RowButton: {
        static const char *names[] = {"[del]", "[AND]", "[OR]", "[THEN]", "[More]"};
        return QString::fromLatin1(part.variation >= 0 && part.variation < 5 ? names[part.variation] : "[?]");
    }
    case QVRulePart::Spacer: return QStringLiteral("_%1").arg(part.width);
    }
    return QStringLiteral("?");
}

// Every part of the view; a part that begins a later line is preceded by "/ ".
inline QString DescribeAll(const QVRuleView &view)
{
    QStringList words;
    for (qsizetype i = 0; i < view.Parts().size(); ++i) {
        const auto &part = view.Parts()[i];
        if (i > 0 && part->newLine)
            words << QStringLiteral("/");
        words << Describe(*part);
    }
    return words.join(QLatin1Char(' '));
}

// The parts of line `line` (from 0).
inline QString DescribeLine(const QVRuleView &view, int line)
{
    QStringList words;
    int at = -1;
    for (qsizetype i = 0; i < view.Parts().size(); ++i) {
        const auto &part = view.Parts()[i];
        if (i == 0 || part->newLine)
            ++at;
        if (at == line)
            words << Describe(*part);
    }
    return words.join(QLatin1Char(' '));
}

class FixedClock : public platform::Clock {
public:
    explicit FixedClock(QDateTime at) : mAt(std::move(at)) { mPrevious = Install(this); }
    ~FixedClock() override { Install(mPrevious); }
    QDateTime LocalNow() const override { return mAt; }

private:
    QDateTime mAt;
    const platform::Clock *mPrevious = nullptr;
};

class FakeLists : public StackAndZoneLists {
public:
    QStringList stacks;
    QStringList zones;
    QStringList stackList() const override { return stacks; }
    QStringList zoneList() const override { return zones; }
};

// Places every part as a paint does.
inline QImage Paint(QVRuleView &view)
{
    return view.Render();
}

} // namespace ruletest
