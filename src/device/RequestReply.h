#pragma once
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>

#include "device/QVHTTPListener.h"
#include "device/QVWebDAVListener.h"

class DeviceRequestQueue;

// The reply of one request, made for it alone and holding the handlers for its outcome, so that an
// answer reaches the handler of the request it answers and no other. Every request a window, page
// or panel makes, file or HTTP, on either transport, goes with one, from the one who asks to the
// socket: nothing outside the transports hears the device any other way. The handlers run only while
// the object that asked lives; after it has gone a failure is still logged, and nothing else happens.
// It deletes itself once the request has ended: an answer, an acknowledgement, an object, a
// listing's end or a failure, exactly once and always from the event loop. Only the handlers that
// are set run; a failure without one is logged.
// A reply states what its request waits for when it is made: an HTTP answer, a file's object, a
// listing, or the acknowledgement a change (make, delete, move, store, copy) ends with. Anything
// else that comes for it ends it through failed (answered, for an HTTP request) as an answer that
// could not be understood.
class RequestReply : public QObject, public RequestOutcomeListener, public QVWebDAVListener {
    Q_OBJECT
public:
    enum class Awaits { Answer, Object, Listing, Acknowledgement };

    // owner: the object that asked, whose handlers they are. what: names the request in the log
    // ("the listing of cues/", "LOAD SHOW").
    // An HTTP request: it ends through answered.
    static RequestReply *ForAnswer(QObject *owner, const QString &what);
    // A read of a file or an object: it ends through objectArrived.
    static RequestReply *ForObject(QObject *owner, const QString &what);
    // A read that looks whether a file is there before something is written under its name: it ends
    // through objectArrived, and the device's finding nothing there is its answer, no sign that a
    // folder holding it has gone.
    static RequestReply *ForLook(QObject *owner, const QString &what);
    // A read of a file that a store of it follows at once, laid over what it finds: the two are one
    // change, and a read of the same file by anyone else waits until the store has ended. It waits
    // itself for a change of the file under way, and, as a look, takes a missing file for an answer.
    static RequestReply *ForReadBeforeChange(QObject *owner, const QString &what);
    // A folder's listing: its entries through entryListed, then listingEnded.
    static RequestReply *ForListing(QObject *owner, const QString &what);
    // A change that ends with the DeviceCodes::Ack ack, through acknowledged.
    static RequestReply *ForChange(QObject *owner, const QString &what, qint64 ack);

    Awaits awaits() const { return mAwaits; }
    bool looks() const { return mLooks; }
    bool beginsChange() const { return mBeginsChange; }
    // The acknowledgement a change waits for; 0 for any other request.
    qint64 acknowledgement() const { return mAck; }
    // The object that asked has gone, or lies in a window that has closed and waits to be deleted:
    // nothing it set will run, and nothing new is sent for it.
    bool OwnerGone() const;
    // The object the request is for: the one that asked, or the one whose request this is a step of
    // (SpeaksFor, or a reply as the owner); null once deleted.
    QObject *asker() const;
    void SpeaksFor(const RequestReply *caller)
    {
        if (caller)
            mFor = caller->asker();
    }

    // -- HTTP: how the request ended.
    std::function<void(const RequestOutcome &outcome)> answered;
    // A firmware upload's progress line, before its end, with the share done in percent that the
    // line gave (-1 when it gave none); the request goes on.
    std::function<void(const QByteArray &line, qint64 percent)> progressed;

    // -- Files
    // The acknowledgement stated when the reply was made.
    std::function<void(const QString &path)> acknowledged;
    std::function<void(const QString &path, const QDateTime &modified, qint64 size, bool isFolder)> entryListed;
    std::function<void()> listingEnded;
    std::function<void(const QVariant &data)> objectArrived;
    // Refused, failed in transport, or not sent, as the transport told it.
    std::function<void(const RequestOutcome &outcome, const QString &path)> failed;
    // A renumbered object stored under path whose old file at oldPath could not be removed (removal
    // says how that ended): it now stands under both numbers. Without this handler it ends as
    // acknowledged.
    std::function<void(const QString &path, const QString &oldPath, const RequestOutcome &removal)> storedOldFileKept;

    // A file request with no window or device to carry it: it ends through failed, from the event
    // loop, as not sent with DeviceCodes::DeviceGone and path.
    void NotSent(const QString &path);
    // An HTTP request with no device to carry it: it ends through answered, from the event loop, as
    // not sent with code.
    void AnswerNotSent(qint64 code);
    // A request whose asker's window has closed: it is not sent, and ends as not sent
    // (DeviceCodes::WindowClosed), logged. False for any other listener.
    static bool RefuseForClosedAsker(QVHTTPListener *listener, const QString &what);
    static bool RefuseForClosedAsker(QVWebDAVListener *listener, const QString &path);
    // The same for a request that waited in the device before it goes (a setting behind the one of
    // its setting under way), and also for one whose asker has been deleted meanwhile: that one is
    // withdrawn, as nobody is left to hear it. False for any other listener.
    static bool RefuseForGoneAsker(QVHTTPListener *listener, const QString &what);
    // The listener is a reply whose asker has gone, deleted or in a window since closed: a listing
    // handed over a slice at a time hands it nothing more but its end.
    static bool AskerGone(const QVWebDAVListener *listener);
    // For a go-between the request passes through on its way to the transport (the editor window,
    // which puts the show's path in front and asks for a password): failing hears each failure before
    // the handlers do, and the request stays open until the go-between calls end with the outcome to
    // hand on, or sends the request again with this same reply.
    using EndWith = std::function<void(const RequestOutcome &outcome)>;
    void PassFailuresThrough(std::function<void(const RequestOutcome &outcome, EndWith end)> failing);
    // Runs hook once the request has ended, whichever way, before its handler runs.
    void WhenEnded(std::function<void()> hook);
    // Takes an HTTP request back from the device's queue, sent or still waiting, for an owner that no
    // longer wants its outcome (a window closing, a poll stopped): nothing more is heard of it, and
    // the reply goes.
    void Withdraw(DeviceRequestQueue *queue);

    void HTTP_Complete(const RequestOutcome &outcome, qint64 requestType, const QVariant &userData) override;
    void FILE_ReceiveACK(const QString &path, qint64 ackType, const QVariant &userData) override;
    void FILE_ReceiveDirectoryItem(const QString &path, const QDateTime &modified, qint64 size, bool isFolder,
                                   const QVariant &userData) override;
    void FILE_ReceiveError(qint64 errorCode, const QString &path, const QVariant &userData) override;
    void FILE_Failed(const RequestOutcome &outcome, const QString &path, const QVariant &userData) override;
    void FILE_ReceiveObjectData(const QVariant &data, const QVariant &userData) override;
    void FILE_ReceiveStoredOldFileKept(const QString &path, const QString &oldPath, const RequestOutcome &removal,
                                       const QVariant &userData) override;

private:
    RequestReply(QObject *owner, const QString &what, Awaits awaits, qint64 ack);
    ~RequestReply() override;
    // True when the handlers may run; false once the request has ended or its owner has gone.
    bool Open(const char *outcome);
    void End();
    // Ends the request as one whose answer could not be understood.
    void NotUnderstood(const QString &path, const char *came);
    void Failed(const RequestOutcome &outcome, const QString &path);

    QPointer<QObject> mOwner;
    QPointer<QObject> mFor;
    QString mWhat;
    Awaits mAwaits;
    qint64 mAck = 0;
    bool mLooks = false;
    bool mBeginsChange = false;
    bool mEnded = false;
    std::function<void(const RequestOutcome &, EndWith)> mFailing;
    QList<std::function<void()>> mEndHooks;
    // Failures handed to the go-between: only what it hands on for the last one ends the request.
    int mFailures = 0;
};
