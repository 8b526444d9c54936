#include "panels/ListingNotice.h"

#include <QEvent>
#include <QObject>

#include "core/Logging.h"
#include "device/DeviceCodes.h"
#include "device/RequestOutcome.h"
#include "panels/QVEditorPanel.h"
#include "support/DeferredNotice.h"

namespace {

const QString kListingVisitName = QStringLiteral("ListingNoticeVisit");

// One showing of a page, from the first listing failure told over it until the page goes out of
// sight: a message not shown by then goes with it, and the next showing may tell one again.
class ListingPageVisit : public QObject {
public:
    explicit ListingPageVisit(QWidget *page) : QObject(page)
    {
        setObjectName(kListingVisitName);
        page->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent() && event->type() == QEvent::Hide) {
            // Shown again before it has gone, the page begins a new visit; a message still to come
            // goes now, before its turn.
            setObjectName(QString());
            // One that has begun to show has left its name behind, and goes by itself.
            qDeleteAll(findChildren<DeferredNotice *>(QStringLiteral("DeferredNotice"), Qt::FindDirectChildrenOnly));
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }
};

// The page a list lives on: the outermost panel above it, which its window shows and hides.
QVEditorPanel *ListingPageOf(QObject *object)
{
    QVEditorPanel *page = nullptr;
    for (; object; object = object->parent()) {
        if (auto *panel = qobject_cast<QVEditorPanel *>(object))
            page = panel;
    }
    return page;
}

} // namespace

namespace ListingNotice {

bool TellFailure(QObject *context, const QString &message, const RequestOutcome &outcome)
{
    QVEditorPanel *page = ListingPageOf(context);
    // What the window tells itself (a show gone, a password not given) is only logged there.
    if (!page || outcome.notSentFor(DeviceCodes::ShowFolderGone) || outcome.notSentFor(DeviceCodes::PasswordNotGiven)) {
        DeferredNotice::TellFailure(context, message, outcome);
        return true;
    }
    if (!page->isVisible()) {
        qCWarning(lcUi).noquote() << message << DescribeOutcome(outcome) << "(its page is out of sight)";
        return false;
    }
    if (page->findChild<QObject *>(kListingVisitName, Qt::FindDirectChildrenOnly)) {
        qCWarning(lcUi).noquote() << message << DescribeOutcome(outcome) << "(its page has told one already)";
        return false;
    }
    DeferredNotice::TellFailure(new ListingPageVisit(page), message, outcome);
    return true;
}

} // namespace ListingNotice
