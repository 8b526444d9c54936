#include "panels/StoreReadBack.h"

#include <QWidget>

#include "core/Logging.h"
#include "device/DeviceStatus.h"
#include "device/RequestOutcome.h"
#include "panels/DeviceAnswerWait.h"
#include "device/FileOnDevice.h"
#include "platform/Ui.h"
#include "support/DeferredNotice.h"

StoreReadBack::StoreReadBack(QObject *owner, ShowFileRequests *requests, DeviceStatus *status)
    : QObject(owner), mStatus(status)
{
    mRequests.Set(requests);
}

void StoreReadBack::Start(QObject *owner, ShowFileRequests *requests, DeviceStatus *status, const QString &what,
                          const QString &path, const QByteArray &sent, qint64 rangeStart,
                          std::function<void(const Held &held)> done)
{
    auto *read = new StoreReadBack(owner, requests, status);
    read->mWhat = what;
    read->mPath = path;
    read->mSent = sent;
    read->mRangeStart = rangeStart;
    read->mDone = std::move(done);
    read->Read();
}

void StoreReadBack::Read()
{
    FileOnDevice::Read(this, mRequests.Get(), mPath,
                       [this](const RequestOutcome &outcome, const QByteArray &bytes) { Ended(outcome, bytes); });
}

void StoreReadBack::Ended(const RequestOutcome &outcome, const QByteArray &bytes)
{
    const bool absent = FileOnDevice::Absent(outcome);
    if (!outcome.ok() && !absent) {
        DeviceStatus *status = mStatus.Get();
        if (outcome.unanswered() && status && !status->IsOffline()) {
            if (!mWait)
                mWait = new DeviceAnswerWait(this);
            mWait->Wait(status, [this] { Read(); });
            return;
        }
        qCWarning(lcUi).noquote() << "what" << mPath << "holds after its store could not be read:"
                                  << DescribeOutcome(outcome);
        mEnded = true;
        deleteLater();
        return;
    }
    mEnded = true;
    Held held;
    held.found = !absent;
    held.bytes = bytes;
    held.landed = held.found && FileOnDevice::Holds(bytes, mSent, mRangeStart);
    deleteLater();
    if (mDone)
        mDone(held);
}

void StoreReadBack::Tell(QObject *context, const QString &what, const Held &held, bool whole, bool many)
{
    const QString was = many ? QStringLiteral("were") : QStringLiteral("was");
    platform::MessageDialog dialog;
    if (held.landed && whole) {
        dialog.message = QStringLiteral("%1 %2 stored after all.").arg(what, was);
        dialog.explanation = QStringLiteral("The device answered again: it holds what was sent.");
    } else if (held.landed) {
        dialog.icon = platform::MessageDialog::Icon::Caution;
        dialog.message = QStringLiteral("%1 %2 stored, but what should have followed %3 was not.")
                             .arg(what, was, many ? QStringLiteral("them") : QStringLiteral("it"));
        dialog.explanation = QStringLiteral("The device answered again: it holds what was sent. The rest of the "
                                            "change is still to apply.");
    } else {
        dialog.icon = platform::MessageDialog::Icon::Caution;
        dialog.message = QStringLiteral("%1 %2 not stored.").arg(what, was);
        dialog.explanation = held.found
                                 ? QStringLiteral("The device answered again: it does not hold what was sent.")
                                 : QStringLiteral("The device answered again: it holds no such file.");
    }
    qCInfo(lcUi).noquote() << dialog.message << dialog.explanation;
    QWidget *window = nullptr;
    for (QObject *at = context; at && !window; at = at->parent()) {
        if (auto *widget = qobject_cast<QWidget *>(at))
            window = widget->window();
    }
    // A message of its own: what the device was found to hold is no failure to count among others.
    DeferredNotice::Ask(context, dialog, window);
}

QList<StoreReadBack *> StoreReadBack::UnderWay(const QObject *root)
{
    QList<StoreReadBack *> reads = root ? root->findChildren<StoreReadBack *>() : QList<StoreReadBack *>();
    reads.removeIf([](const StoreReadBack *read) { return read->mEnded; });
    return reads;
}

QStringList StoreReadBack::Unanswered(const QObject *root)
{
    QStringList stores;
    for (const StoreReadBack *read : UnderWay(root))
        if (!read->mWhat.isEmpty() && !stores.contains(read->mWhat))
            stores << read->mWhat;
    return stores;
}
