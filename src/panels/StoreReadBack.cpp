#include "panels/StoreReadBack.h"

#include "core/Logging.h"
#include "device/DeviceStatus.h"
#include "device/RequestOutcome.h"
#include "panels/DeviceAnswerWait.h"
#include "panels/FileOnDevice.h"

StoreReadBack::StoreReadBack(QObject *owner, ShowFileRequests *requests, DeviceStatus *status)
    : QObject(owner), mStatus(status)
{
    mRequests.Set(requests);
}

void StoreReadBack::Start(QObject *owner, ShowFileRequests *requests, DeviceStatus *status, const QString &path,
                          const QByteArray &sent, qint64 rangeStart, std::function<void(const Held &held)> done)
{
    auto *read = new StoreReadBack(owner, requests, status);
    read->mPath = path;
    read->mSent = sent;
    read->mRangeStart = rangeStart;
    read->mDone = std::move(done);
    read->Read();
}

bool StoreReadBack::Holds(const QByteArray &bytes, const QByteArray &sent, qint64 rangeStart)
{
    // A store by range writes over the file's first bytes; any after them stay.
    if (rangeStart >= 0)
        return bytes.mid(rangeStart, sent.size()) == sent;
    return bytes == sent;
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
        deleteLater();
        return;
    }
    Held held;
    held.found = !absent;
    held.bytes = bytes;
    held.landed = held.found && Holds(bytes, mSent, mRangeStart);
    deleteLater();
    if (mDone)
        mDone(held);
}
