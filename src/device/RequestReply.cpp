/*
 * Carries one request's outcome from the transport to the handlers of whoever asked, and tells it
 * at most once. What arrives is first checked against what the reply waits for; mismatches and
 * file failures go through FILE_Failed, where a go-between may hold them, and then Failed. An
 * ending with a handler keeps one order: ask Open whether handlers may run, move the handler out,
 * call End, then run it. End sets mEnded and only schedules the deletion, so a call that still
 * comes in before that finds the mark and is dropped.
 */
#include "device/RequestReply.h"

#include <QCoreApplication>
#include <utility>

#include "base/ClosedObjects.h"
#include "core/Logging.h"
#include "device/DeviceCodes.h"
#include "device/DeviceErrorText.h"
#include "device/DeviceRequestQueue.h"
#include "device/RequestOutcome.h"
#include "device/ShowFileRequests.h"
#include "device/TransportCodes.h"

RequestReply *RequestReply::ForAnswer(QObject *owner, const QString &what)
{
    return new RequestReply(owner, what, Awaits::Answer, 0);
}

RequestReply *RequestReply::ForObject(QObject *owner, const QString &what)
{
    return new RequestReply(owner, what, Awaits::Object, 0);
}

RequestReply *RequestReply::ForLook(QObject *owner, const QString &what)
{
    RequestReply *reply = ForObject(owner, what);
    reply->mLooks = true;
    return reply;
}

RequestReply *RequestReply::ForReadBeforeChange(QObject *owner, const QString &what)
{
    RequestReply *reply = ForLook(owner, what);
    reply->mBeginsChange = true;
    return reply;
}

RequestReply *RequestReply::ForListing(QObject *owner, const QString &what)
{
    return new RequestReply(owner, what, Awaits::Listing, 0);
}

RequestReply *RequestReply::ForChange(QObject *owner, const QString &what, qint64 ack)
{
    return new RequestReply(owner, what, Awaits::Acknowledgement, ack);
}

// Owned by the application, not by the owner: the request may outlive the object that asked, and
// its failure must still be heard.
RequestReply::RequestReply(QObject *owner, const QString &what, Awaits awaits, qint64 ack)
    : QObject(QCoreApplication::instance()), mOwner(owner), mWhat(what), mAwaits(awaits), mAck(ack)
{
}

RequestReply::~RequestReply() = default;

void RequestReply::NotSent(const QString &path)
{
    FailFileRequestLater(this, RequestOutcome::NotSent(DeviceCodes::DeviceGone), path, QVariant());
}

void RequestReply::AnswerNotSent(qint64 code)
{
    // Queued with this as its context: the caller returns first, and nothing runs if the reply is
    // deleted before the event loop gets there.
    QMetaObject::invokeMethod(
        this, [this, code] { HTTP_Complete(RequestOutcome::NotSent(code), 0, QVariant()); }, Qt::QueuedConnection);
}

// When the owner is itself a reply, the search climbs to that reply's asker, so a chain of steps
// leads back to the object that began it. An mFor since deleted reads as null, and the owner
// decides instead.
QObject *RequestReply::asker() const
{
    if (mFor)
        return mFor;
    if (const auto *step = qobject_cast<const RequestReply *>(mOwner.data()))
        return step->asker();
    return mOwner;
}

bool RequestReply::OwnerGone() const
{
    return !mOwner || platform::ClosedObjects::Holds(mOwner);
}

bool RequestReply::RefuseForClosedAsker(QVHTTPListener *listener, const QString &what)
{
    // The cast gives null for a null listener and for one that is no RequestReply. A reply whose
    // owner is already deleted also yields false here; RefuseForGoneAsker deals with that one.
    auto *reply = dynamic_cast<RequestReply *>(listener);
    if (!reply || !reply->mOwner || !platform::ClosedObjects::Holds(reply->mOwner))
        return false;
    qCInfo(lcUi).noquote() << "not sent for a closed window:" << what;
    reply->AnswerNotSent(DeviceCodes::WindowClosed);
    return true;
}

bool RequestReply::RefuseForClosedAsker(QVWebDAVListener *listener, const QString &path)
{
    auto *reply = dynamic_cast<RequestReply *>(listener);
    if (!reply || !reply->mOwner || !platform::ClosedObjects::Holds(reply->mOwner))
        return false;
    qCInfo(lcUi).noquote() << "not sent for a closed window:" << reply->mWhat;
    FailFileRequestLater(reply, RequestOutcome::NotSent(DeviceCodes::WindowClosed), path, QVariant());
    return true;
}

bool RequestReply::RefuseForGoneAsker(QVHTTPListener *listener, const QString &what)
{
    if (RefuseForClosedAsker(listener, what))
        return true;
    auto *reply = dynamic_cast<RequestReply *>(listener);
    if (!reply || reply->mOwner)
        return false;
    qCInfo(lcUi).noquote() << "not sent, its asker has gone:" << what;
    // With no queue given, Withdraw skips the dequeuing and ends the reply at once, so hooks set
    // with WhenEnded run inside this call.
    reply->Withdraw(nullptr);
    return true;
}

bool RequestReply::AskerGone(const QVWebDAVListener *listener)
{
    const auto *reply = dynamic_cast<const RequestReply *>(listener);
    return reply && reply->OwnerGone();
}

void RequestReply::PassFailuresThrough(std::function<void(const RequestOutcome &outcome, EndWith end)> failing)
{
    mFailing = std::move(failing);
}

void RequestReply::WhenEnded(std::function<void()> hook)
{
    // End has already emptied the list by now, so a hook added between the end and the deletion
    // would never run from there.
    if (mEnded) {
        hook();
        return;
    }
    mEndHooks.append(std::move(hook));
}

void RequestReply::Withdraw(DeviceRequestQueue *queue)
{
    if (mEnded)
        return;
    if (queue)
        queue->DequeueRequestsOf(this);
    qCDebug(lcUi).noquote() << "withdrew" << mWhat;
    // No handler is taken out or run; only the WhenEnded hooks learn of it.
    End();
}

// Changes no state. On false the handler is skipped, but a caller that is ending the request must
// still go on to End, or the reply would never be deleted.
bool RequestReply::Open(const char *outcome)
{
    if (mEnded) {
        qCInfo(lcUi).noquote() << "dropped" << outcome << "of" << mWhat << "after it had ended";
        return false;
    }
    if (OwnerGone()) {
        qCInfo(lcUi).noquote() << "dropped" << outcome << "of" << mWhat << "asked for by a window since closed";
        return false;
    }
    return true;
}

// Can run a second time when an outcome comes after the end: the hooks are gone by then, and a
// repeated deleteLater does no harm.
void RequestReply::End()
{
    mEnded = true;
    mFailing = nullptr;
    // The list is swapped for an empty one before the walk, so a hook that calls WhenEnded cannot
    // change the list being walked.
    for (const auto &hook : std::exchange(mEndHooks, {}))
        hook();
    deleteLater();
}

// Each handler is taken out before it runs: the request has ended, and a handler that closes the
// window cannot reach back into it.
void RequestReply::HTTP_Complete(const RequestOutcome &outcome, qint64 requestType, const QVariant &userData)
{
    // A file request can end here too: a failure takes the file route, while a page that comes
    // where something else was due counts as not understood.
    if (mAwaits != Awaits::Answer) {
        if (outcome.ok())
            NotUnderstood(QString(), "an HTTP answer");
        else
            FILE_Failed(outcome, QString(), userData);
        return;
    }
    // A valid share of 40 is told as 40 percent, an invalid QVariant as -1. A failed upload does
    // not enter here and ends below like any other request.
    if (requestType == DeviceCodes::Request::UploadProgress && outcome.ok() && !mEnded) {
        if (!OwnerGone() && progressed)
            progressed(outcome.page(), userData.isValid() ? userData.toLongLong() : -1);
        return;
    }
    // Logged only when no handler will tell of it. This has to come before answered is moved out,
    // since afterwards it no longer shows whether one was set.
    if (!outcome.ok() && !mEnded && (OwnerGone() || !answered))
        qCWarning(lcUi).noquote() << mWhat << "failed with" << DeviceErrorLogText(outcome.legacyCode())
                                  << outcome.page().left(200);
    const bool open = Open("the answer");
    const auto handler = std::move(answered);
    End();
    if (open && handler)
        handler(outcome);
}

void RequestReply::NotUnderstood(const QString &path, const char *came)
{
    if (!mEnded)
        qCWarning(lcUi).noquote() << came << "came for" << mWhat;
    // Sent through FILE_Failed rather than straight to Failed, so that a go-between hears of it as
    // well.
    FILE_Failed(RequestOutcome::TransportFailure(TransportCodes::MalformedReply), path, QVariant());
}

void RequestReply::FILE_ReceiveACK(const QString &path, qint64 ackType, const QVariant &)
{
    // The kind is tested along with the code because mAck is 0 for other requests, and an ackType
    // of 0 would otherwise match them.
    if (mAwaits != Awaits::Acknowledgement || ackType != mAck) {
        NotUnderstood(path, qPrintable(QStringLiteral("acknowledgement %1 of %2, where %3 was asked for,")
                                           .arg(ackType)
                                           .arg(path)
                                           .arg(mAck)));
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
    if (mAwaits != Awaits::Listing) {
        NotUnderstood(path, "a listing");
        return;
    }
    // An empty path marks the end of the listing. Entries before it leave the request open, and
    // each is checked anew, as the owner may go between two of them.
    const bool open = Open(path.isEmpty() ? "the end" : "a listed entry");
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
    if (mEnded || !mFailing) {
        Failed(outcome, path);
        return;
    }
    // The go-between may hold it (a password to ask for, the show's folder to check) or send it
    // again; what it hands on for this failure ends the request, unless it has been sent again since.
    const int failure = ++mFailures;
    // Each failure has its number. If failure 1 is held, the request is sent again and fails as 2,
    // the end function of failure 1 finds mFailures at 2 and does nothing. The QPointer covers a
    // reply deleted while the go-between still keeps the function.
    mFailing(outcome, [self = QPointer<RequestReply>(this), path, failure](const RequestOutcome &told) {
        if (self && !self->mEnded && self->mFailures == failure)
            self->Failed(told, path);
    });
}

void RequestReply::Failed(const RequestOutcome &outcome, const QString &path)
{
    // An HTTP request has no use for failed, so its failures end in HTTP_Complete. An ok outcome
    // would pass there for a real answer and is therefore replaced.
    if (mAwaits == Awaits::Answer && !mEnded) {
        HTTP_Complete(outcome.ok() ? RequestOutcome::TransportFailure(TransportCodes::MalformedReply) : outcome, 0,
                      QVariant());
        return;
    }
    if (!mEnded && (OwnerGone() || !failed))
        qCWarning(lcUi).noquote() << mWhat << "failed for" << path << "with" << DeviceErrorLogText(outcome.legacyCode());
    const bool open = Open("the failure");
    const auto handler = std::move(failed);
    End();
    // Marks reads so that message() takes its words from DeviceReadErrorText. mAwaits can still be
    // read after End because the deletion is deferred.
    const bool read = mAwaits == Awaits::Object || mAwaits == Awaits::Listing;
    if (open && handler)
        handler(read ? outcome.OfARead() : outcome, path);
}

void RequestReply::FILE_ReceiveObjectData(const QVariant &data, const QVariant &)
{
    if (mAwaits != Awaits::Object) {
        NotUnderstood(QString(), "an object");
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

void RequestReply::FILE_ReceiveStoredOldFileKept(const QString &path, const QString &oldPath,
                                                 const RequestOutcome &removal, const QVariant &userData)
{
    // Anything but a Stored change with this handler set is passed on as a plain acknowledgement,
    // so a reply waiting for something else still ends as not understood.
    if (!storedOldFileKept || mAwaits != Awaits::Acknowledgement || mAck != DeviceCodes::Ack::Stored) {
        FILE_ReceiveACK(path, DeviceCodes::Ack::Stored, userData);
        return;
    }
    const bool open = Open("the store that kept the old file");
    const auto handler = std::move(storedOldFileKept);
    End();
    // The handler needs no test of its own: an unset one has already left through the branch
    // above.
    if (open)
        handler(path, oldPath, removal);
}
