#pragma once
#include <QDateTime>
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
// or panel makes, file or HTTP, on either transport, goes with one: nothing outside the transports
// hears the device any other way. The handlers run only while the object that asked lives; after it
// has gone a failure is still logged, and nothing else happens. It deletes itself once the request
// has ended: an answer, an acknowledgement, an object, a listing's end or a failure, exactly once and
// always from the event loop. Only the handlers that are set run; a failure without one is logged.
// A file request that asks for a change (make, delete, move, store, copy) states the acknowledgement
// it ends with; any other acknowledgement, or an object or a listing in its place, ends it through
// failed as an answer that could not be understood, as does an acknowledgement of a request that
// stated none. A read says what it expects by the handlers it sets: one with objectArrived set that
// hears a listing, or one with entryListed or listingEnded set that hears an object, ends the same way.
class RequestReply : public QObject, public RequestOutcomeListener, public QVWebDAVListener {
    Q_OBJECT
public:
    // owner: the object that asked, whose handlers they are. what: names the request in the log
    // ("the listing of cues/", "LOAD SHOW"). ack: the DeviceCodes::Ack the request ends with; 0 for a
    // request that ends otherwise.
    static RequestReply *For(QObject *owner, const QString &what, qint64 ack = 0);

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
    // For a go-between that takes a listener where a transport does (the editor window, which puts
    // the show's path in front and asks for a password): sets every handler to hand what ends the
    // request on to listener, with userData, as the transport would have. The go-between may wrap them.
    void HandOnTo(QVWebDAVListener *listener, const QVariant &userData);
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
    void FILE_ReceiveStoredOldFileKept(const QString &path, const QString &oldPath, qint64 errorCode,
                                       const QVariant &userData) override;

private:
    RequestReply(QObject *owner, const QString &what, qint64 ack);
    ~RequestReply() override;
    // True when the handlers may run; false once the request has ended or its owner has gone.
    bool Open(const char *outcome);
    void End();
    // Ends the request as one whose answer could not be understood.
    void NotUnderstood(const QString &path);
    // A read that set the handlers of one kind only and hears the other.
    bool ExpectsListing() const { return !objectArrived && (entryListed || listingEnded); }
    bool ExpectsObject() const { return objectArrived && !entryListed && !listingEnded; }

    QPointer<QObject> mOwner;
    QString mWhat;
    qint64 mAck = 0;
    bool mEnded = false;
};
