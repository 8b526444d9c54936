#include "device/RequestReply.h"

#include <QCoreApplication>

#include "core/Logging.h"
#include "device/DeviceCodes.h"
#include "device/DeviceErrorText.h"
#include "device/DeviceRequestQueue.h"
#include "device/ListenerPointer.h"
#include "device/RequestOutcome.h"
#include "device/ShowFileRequests.h"
#include "device/TransportCodes.h"

RequestReply *RequestReply::For(QObject *owner, const QString &what, qint64 ack)
{
    return new RequestReply(owner, what, ack);
}

// Owned by the application, not by the owner: the request may outlive the object that asked, and
// its failure must still be heard.
RequestReply::RequestReply(QObject *owner, const QString &what, qint64 ack)
    : QObject(QCoreApplication::instance()), mOwner(owner), mWhat(what), mAck(ack)
{
}

RequestReply::~RequestReply() = default;

void RequestReply::NotSent(const QString &path)
{
    FailFileRequestLater(this, RequestOutcome::NotSent(DeviceCodes::DeviceGone), path, QVariant());
}

void RequestReply::AnswerNotSent(qint64 code)
{
    QMetaObject::invokeMethod(
        this, [this, code] { HTTP_Complete(RequestOutcome::NotSent(code), 0, QVariant()); }, Qt::QueuedConnection);
}

void RequestReply::HandOnTo(QVWebDAVListener *listener, const QVariant &userData)
{
    const ListenerPointer<QVWebDAVListener> to(listener);
    acknowledged = [to, userData, ack = mAck](const QString &path) {
        if (QVWebDAVListener *target = to.get())
            target->FILE_ReceiveACK(path, ack, userData);
    };
    entryListed = [to, userData](const QString &path, const QDateTime &modified, qint64 size, bool isFolder) {
        if (QVWebDAVListener *target = to.get())
            target->FILE_ReceiveDirectoryItem(path, modified, size, isFolder, userData);
    };
    listingEnded = [to, userData] {
        if (QVWebDAVListener *target = to.get())
            target->FILE_ReceiveDirectoryItem(QString(), QDateTime(), 0, false, userData);
    };
    objectArrived = [to, userData](const QVariant &data) {
        if (QVWebDAVListener *target = to.get())
            target->FILE_ReceiveObjectData(data, userData);
    };
    failed = [to, userData](const RequestOutcome &outcome, const QString &path) {
        if (QVWebDAVListener *target = to.get())
            target->FILE_Failed(outcome, path, userData);
    };
    storedOldFileKept = [to, userData](const QString &path, const QString &oldPath, const RequestOutcome &removal) {
        if (QVWebDAVListener *target = to.get())
            target->FILE_ReceiveStoredOldFileKept(path, oldPath, removal.legacyCode(), userData);
    };
}

void RequestReply::Withdraw(DeviceRequestQueue *queue)
{
    if (mEnded)
        return;
    if (queue)
        queue->DequeueRequestsForListener(this);
    qCDebug(lcUi).noquote() << "withdrew" << mWhat;
    End();
}

bool RequestReply::Open(const char *outcome)
{
    if (mEnded) {
        qCInfo(lcUi).noquote() << "dropped" << outcome << "of" << mWhat << "after it had ended";
        return false;
    }
    if (!mOwner) {
        qCInfo(lcUi).noquote() << "dropped" << outcome << "of" << mWhat << "asked for by a window since closed";
        return false;
    }
    return true;
}

void RequestReply::End()
{
    mEnded = true;
    deleteLater();
}

// Each handler is taken out before it runs: the request has ended, and a handler that closes the
// window cannot reach back into it.
void RequestReply::HTTP_Complete(const RequestOutcome &outcome, qint64 requestType, const QVariant &userData)
{
    if (requestType == DeviceCodes::Request::UploadProgress && outcome.ok() && !mEnded) {
        if (mOwner && progressed)
            progressed(outcome.page(), userData.isValid() ? userData.toLongLong() : -1);
        return;
    }
    if (!outcome.ok() && !mEnded && (!mOwner || !answered))
        qCWarning(lcUi).noquote() << mWhat << "failed with" << DeviceErrorLogText(outcome.legacyCode())
                                  << outcome.page().left(200);
    const bool open = Open("the answer");
    const auto handler = std::move(answered);
    End();
    if (open && handler)
        handler(outcome);
}

void RequestReply::NotUnderstood(const QString &path)
{
    FILE_Failed(RequestOutcome::TransportFailure(TransportCodes::MalformedReply), path, QVariant());
}

void RequestReply::FILE_ReceiveACK(const QString &path, qint64 ackType, const QVariant &)
{
    if (ackType != mAck) {
        qCWarning(lcUi).noquote() << "acknowledgement" << ackType << "of" << path << "for" << mWhat
                                  << "where" << mAck << "was asked for";
        NotUnderstood(path);
        return;
    }
    const bool open = Open("the acknowledgement");
    const auto handler = std::move(acknowledged);
    End();
    if (open && handler)
        handler(path);
}

void RequestReply::FILE_ReceiveDirectoryItem(const QString &path, const QDateTime &modified, qint64 size,
                                             bool isFolder, const QVariant &)
{
    if (mAck != 0 || ExpectsObject()) {
        qCWarning(lcUi).noquote() << "a listing came for" << mWhat;
        NotUnderstood(path);
        return;
    }
    const bool open = Open(path.isEmpty() ? "the end of the listing" : "a listed entry");
    if (!path.isEmpty()) {
        if (open && entryListed)
            entryListed(path, modified, size, isFolder);
        return;
    }
    const auto handler = std::move(listingEnded);
    End();
    if (open && handler)
        handler();
}

void RequestReply::FILE_ReceiveError(qint64 errorCode, const QString &path, const QVariant &userData)
{
    FILE_Failed(RequestOutcome::FromCode({}, errorCode), path, userData);
}

void RequestReply::FILE_Failed(const RequestOutcome &outcome, const QString &path, const QVariant &)
{
    if (!mEnded && (!mOwner || !failed))
        qCWarning(lcUi).noquote() << mWhat << "failed for" << path << "with" << DeviceErrorLogText(outcome.legacyCode());
    const bool open = Open("the failure");
    const auto handler = std::move(failed);
    End();
    if (open && handler)
        handler(outcome, path);
}

void RequestReply::FILE_ReceiveObjectData(const QVariant &data, const QVariant &)
{
    if (mAck != 0 || ExpectsListing()) {
        qCWarning(lcUi).noquote() << "an object came for" << mWhat;
        NotUnderstood(QString());
        return;
    }
    const bool open = Open("the object");
    const auto handler = std::move(objectArrived);
    End();
    if (open && handler)
        handler(data);
    else if (open)
        qCWarning(lcUi).noquote() << "unexpected object for" << mWhat;
}

void RequestReply::FILE_ReceiveStoredOldFileKept(const QString &path, const QString &oldPath, qint64 errorCode,
                                                 const QVariant &userData)
{
    if (!storedOldFileKept || mAck != DeviceCodes::Ack::Stored) {
        FILE_ReceiveACK(path, DeviceCodes::Ack::Stored, userData);
        return;
    }
    const bool open = Open("the store that kept the old file");
    const auto handler = std::move(storedOldFileKept);
    End();
    if (open)
        handler(path, oldPath, RequestOutcome::FromCode({}, errorCode));
}
