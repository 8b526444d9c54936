#pragma once
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>

#include "device/QVHTTPListener.h"
#include "device/QVWebDAVListener.h"

// The listener of one request, made for it alone and holding the handlers for its outcome, so that
// an answer reaches the handler of the request it answers and no other. The handlers run only
// while the object that asked lives; after it has gone a failure is still logged, and nothing else
// happens. It deletes itself once the request has ended: an answer, an acknowledgement, an object,
// a listing's end or an error. Only the handlers that are set run; an outcome without one is logged.
class RequestReply : public QObject, public RequestOutcomeListener, public QVWebDAVListener {
    Q_OBJECT
public:
    // owner: the object that asked, whose handlers they are. what: names the request in the log
    // ("the listing of cues/", "LOAD SHOW").
    static RequestReply *For(QObject *owner, const QString &what);

    // -- HTTP: how the request ended.
    std::function<void(const RequestOutcome &outcome)> answered;

    // -- Files
    std::function<void(const QString &path, qint64 ackType)> acknowledged;
    std::function<void(const QString &path, const QDateTime &modified, qint64 size, bool isFolder)> entryListed;
    std::function<void()> listingEnded;
    std::function<void(const QVariant &data)> objectArrived;
    std::function<void(qint64 errorCode, const QString &path)> failed;

    // A file request with no window or device to carry it: it ends through failed, from the event
    // loop, with DeviceCodes::DeviceGone and path.
    void NotSent(const QString &path);

    void HTTP_Complete(const RequestOutcome &outcome, qint64 requestType, const QVariant &userData) override;
    void FILE_ReceiveACK(const QString &path, qint64 ackType, const QVariant &userData) override;
    void FILE_ReceiveDirectoryItem(const QString &path, const QDateTime &modified, qint64 size, bool isFolder,
                                   const QVariant &userData) override;
    void FILE_ReceiveError(qint64 errorCode, const QString &path, const QVariant &userData) override;
    void FILE_ReceiveObjectData(const QVariant &data, const QVariant &userData) override;

private:
    RequestReply(QObject *owner, const QString &what);
    ~RequestReply() override;
    // True when the handlers may run; false once the request has ended or its owner has gone.
    bool Open(const char *outcome);
    void End();

    QPointer<QObject> mOwner;
    QString mWhat;
    bool mEnded = false;
};
