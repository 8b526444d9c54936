#pragma once
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <memory>

#include "device/OnExisting.h"

class QIODevice;
class RequestOutcome;
class QVWebDAVListener;
class RequestReply;
class Resource;

// The requests for the files of one show that queued file operations and the lists mirroring a show
// folder make of their host: each adds the show's path and goes to the show's device. Each ends in
// exactly one outcome told to its reply from the event loop (see ShowFiles); without a device it
// is not sent (DeviceCodes::DeviceGone). The reply is the asker's own, made for what the request
// waits for; it goes to the device as it is.
class ShowFileRequests {
public:
    virtual ~ShowFileRequests() = default;
    // The show's folder: a path on the device, or the project folder on disk.
    virtual QString showPath() const = 0;
    // Reads a file of the show; its bytes come back to the reply as object data.
    virtual void RequestLoadFile(const QString &path, RequestReply *reply) = 0;
    // The entries of a folder of the show, then a closing call with an empty path.
    virtual void GetDirectoryListingFromPath(const QString &path, RequestReply *reply) = 0;
    // Reads the object's file into that same object, which then comes back to the reply.
    virtual void RequestLoadResource(const std::shared_ptr<Resource> &resource,
                                     RequestReply *reply) = 0;
    virtual void RequestCreateDirectory(const QString &path, RequestReply *reply) = 0;
    virtual void RequestDeletePath(const QString &path, RequestReply *reply) = 0;
    virtual void RequestMoveFile(const QString &fromPath, const QString &toPath, OnExisting onExisting,
                                 RequestReply *reply) = 0;
    // onExisting Refuse: a file there is kept, and the store fails (412).
    virtual void RequestStoreFile(const QString &path, const QByteArray &data, OnExisting onExisting,
                                  RequestReply *reply) = 0;
    // Stores the first size bytes of an open file of this computer. A device sends them as the
    // connection takes them.
    virtual void RequestStoreLocalFile(const QString &path, std::unique_ptr<QIODevice> source, qint64 size,
                                       RequestReply *reply) = 0;
    // The object's record at path, its own or where a renumber takes it (ShowFiles::StoreResource).
    virtual void RequestStoreResource(const std::shared_ptr<Resource> &resource, const QString &path,
                                      OnExisting onExisting, RequestReply *reply) = 0;
    // A ranged object's file moved from fromPath to path and its range stored there, as one request
    // whose failure leaves both files as they were, where the show's files can (ShowFiles::MovesWithRange);
    // elsewhere the request is not sent.
    virtual bool MovesWithRange() const { return false; }
    // Holds path as being changed until the answer is dropped: reads of it that go through this host
    // meanwhile wait, as they wait for a change under way. A store that works out what it writes away
    // from the window's thread holds its target from its read to its write. None where reads never
    // wait.
    virtual std::shared_ptr<void> HoldChanging(const QString &path);
    virtual void RequestMoveResource(const QString &fromPath, const std::shared_ptr<Resource> &resource,
                                     const QString &path, OnExisting onExisting, RequestReply *reply);
};

// Copies a file of the show; the acknowledgement, or the failure, comes back to the reply.
class ShowFileCopy {
public:
    virtual ~ShowFileCopy() = default;
    virtual void RequestCopyFile(const QString &fromPath, const QString &toPath, OnExisting onExisting,
                                 RequestReply *reply) = 0;
};

// RequestStoreLocalFile for requests that store only whole byte arrays: reads the first size bytes
// and stores them through RequestStoreFile. A short read is told to the reply as
// TransportCodes::LocalFileUnreadable and stores nothing.
void StoreLocalFileWhole(ShowFileRequests &requests, const QString &path,
                         std::unique_ptr<QIODevice> source, qint64 size, RequestReply *reply);

// Tells the listener, from the event loop, that a file request ended without going anywhere.
void FailFileRequestLater(QVWebDAVListener *listener, const RequestOutcome &outcome, const QString &path,
                          const QVariant &userData);
