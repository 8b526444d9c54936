/*
 * Gathers failure messages in a child object of the context and shows them from a zero-length
 * timer. Tell looks for a waiting notice by its object name and makes one when there is none; Show
 * clears the name before opening the message, so the name marks a notice that can still take
 * items. Ask makes a nameless notice for a single dialog. Both kinds delete themselves once shown.
 */
#include "support/DeferredNotice.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include "core/Logging.h"
#include "device/DeviceCodes.h"
#include "device/DeviceErrorText.h"
#include "device/RequestOutcome.h"
#include "platform/BlockingCalls.h"
#include "platform/Ui.h"

namespace {
const QString kDeferredNoticeName = QStringLiteral("DeferredNotice");
}

DeferredNotice::DeferredNotice(QObject *context) : QObject(context)
{
    setObjectName(kDeferredNoticeName);
    // The timer is bound to this object, so a notice deleted along with its context is never
    // shown.
    QTimer::singleShot(0, this, &DeferredNotice::Show);
}

void DeferredNotice::Tell(QObject *context, const QString &message, const QString &explanation)
{
    qCWarning(lcUi).noquote() << message << explanation;
    if (!context)
        context = QCoreApplication::instance();
    // Direct children only: a notice waiting under a panel must not be taken for one that belongs
    // to the panel's window.
    auto *notice = context->findChild<DeferredNotice *>(kDeferredNoticeName, Qt::FindDirectChildrenOnly);
    if (!notice)
        notice = new DeferredNotice(context);
    const Item item{message, explanation};
    if (!notice->mItems.contains(item))
        notice->mItems.append(item);
}

bool DeferredNotice::ToldByWindow(const RequestOutcome &outcome)
{
    return outcome.notSentFor(DeviceCodes::ShowFolderGone) || outcome.notSentFor(DeviceCodes::PasswordNotGiven) ||
           outcome.notSentFor(DeviceCodes::WindowClosed);
}

void DeferredNotice::TellFailure(QObject *context, const QString &message, const RequestOutcome &outcome)
{
    if (ToldByWindow(outcome)) {
        qCWarning(lcUi).noquote() << message << DescribeOutcome(outcome);
        return;
    }
    Tell(context, message, outcome.message());
}

void DeferredNotice::Ask(QObject *context, const platform::MessageDialog &dialog, QWidget *window, Then then)
{
    if (!context)
        context = QCoreApplication::instance();
    auto *notice = new DeferredNotice(context);
    // Nameless, so no failure told meanwhile joins it.
    notice->setObjectName(QString());
    notice->mDialog = dialog;
    notice->mWindow = window;
    notice->mThen = std::move(then);
}

void DeferredNotice::Show()
{
    // Its window closed while a message was up and waits there to be deleted: it goes as the window's
    // deletion would have taken it.
    if (platform::BlockingCalls::Holds(this)) {
        deleteLater();
        return;
    }
    if (mDialog) {
        // Everything needed later is copied to locals first. The context can be deleted while the
        // message is up and takes this object with it, so no member may be touched after
        // ShowMessage.
        const platform::MessageDialog dialog = *mDialog;
        const Then then = std::move(mThen);
        const QPointer<QObject> context = parent();
        QWidget *window = mWindow;
        deleteLater();
        const platform::MessageAnswer answer = platform::Ui::Current().ShowMessage(dialog, window);
        if (then && context)
            then(answer);
        return;
    }
    // Taken out of the context first: a failure told while the message is up starts a new one.
    setObjectName(QString());
    const QList<Item> items = mItems;
    QWidget *window = nullptr;
    // Climbs from the context to the nearest widget and uses its window; a context with no widget
    // above it gives a message over no window.
    for (QObject *at = parent(); at && !window; at = at->parent()) {
        if (auto *widget = qobject_cast<QWidget *>(at))
            window = widget->window();
    }
    platform::MessageDialog dialog;
    dialog.icon = platform::MessageDialog::Icon::Caution;
    // Tell adds an item before the timer can fire, so the list is not empty here. Two items give
    // "2 requests to the device failed." with one line for each.
    if (items.size() == 1) {
        dialog.message = items.first().message;
        dialog.explanation = items.first().explanation;
    } else {
        dialog.message = QStringLiteral("%1 requests to the device failed.").arg(items.size());
        QStringList lines;
        for (const Item &item : items)
            lines.append(item.message + u' ' + item.explanation);
        dialog.explanation = lines.join(u'\n');
    }
    deleteLater();
    platform::Ui::Current().ShowMessage(dialog, window);
}
