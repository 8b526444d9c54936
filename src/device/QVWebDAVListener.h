#pragma once
#include <QDateTime>
#include <QString>
#include <QVariant>

#include "device/DeviceCodes.h"
#include "device/RequestOutcome.h"

// Receives the replies to file requests, from a controller's WebDAV tree or an offline project.
// A request ends in exactly one final reply (an acknowledgement, an error, object data or a
// listing's end), always from the event loop after the request call has returned; a listing's
// entries come before its end.
// Implementers are QObjects: the transport keeps them as QPointer and drops a reply whose listener is gone.
// Object data is a QByteArray for a plain file, or the std::shared_ptr<Resource> that was asked for.
// Replies arrive from socket and timer callbacks: a listener that must ask the user (a password
// after 401, a failed store) asks from the event loop (a message through DeferredNotice) and returns.
class QVWebDAVListener {
public:
    virtual ~QVWebDAVListener() = default;

    // ackType: 1 folder created, 2 deleted, 3 moved, 4 stored, 5 copied.
    virtual void FILE_ReceiveACK(const QString &path, qint64 ackType, const QVariant &userData) = 0;
    // An empty path (invalid date, size 0, not a folder) ends a listing.
    virtual void FILE_ReceiveDirectoryItem(const QString &path, const QDateTime &modified, qint64 size, bool isFolder,
                                           const QVariant &userData) = 0;
    virtual void FILE_ReceiveError(qint64 errorCode, const QString &path, const QVariant &userData) = 0;
    // The one way a failed request ends, as the transports hand it over: refused with the server's
    // status, failed in transport, or not sent. A listener that wants the kind overrides it; the
    // default hands the code on to FILE_ReceiveError.
    virtual void FILE_Failed(const RequestOutcome &outcome, const QString &path, const QVariant &userData)
    {
        FILE_ReceiveError(outcome.legacyCode(), path, userData);
    }
    virtual void FILE_ReceiveObjectData(const QVariant &data, const QVariant &userData) = 0;
    // The final reply of a renumbered show object's store that went through, but whose old file at
    // oldPath could not be removed (removal says how its deletion ended): the object now stands under
    // both numbers. A listener that does not tell the user takes it as stored.
    virtual void FILE_ReceiveStoredOldFileKept(const QString &path, const QString & /*oldPath*/,
                                               const RequestOutcome & /*removal*/, const QVariant &userData)
    {
        FILE_ReceiveACK(path, DeviceCodes::Ack::Stored, userData);
    }
};
