#pragma once
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <memory>

#include "device/OnExisting.h"

class QIODevice;
class QVWebDAVListener;
class Resource;

// The files of shows, wherever they are kept: a controller's WebDAV tree or an offline project's
// folder. Every request names a show's folder and a path under it, and answers its listener as a
// controller's WebDAV server would: the same acknowledgement types, the same error codes (404 for a
// missing source, 409 for a store into a missing folder, 403 for a refusal).
// Every request is taken: its listener hears exactly one final reply (a listing: its items, then an
// empty path), from the event loop, never before the call has returned, and the replies of one
// transport come in the order the requests were made where the requests themselves wait on each
// other. A request nothing can carry yet waits until something can.
class ShowFiles {
public:
    virtual ~ShowFiles() = default;

    // The item at path itself (a file as the file, anything else as a folder), then its entries.
    virtual void ListDirectory(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                               const QVariant &userData) = 0;
    virtual void CreateDirectory(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                                 const QVariant &userData) = 0;
    // A file, or a folder with everything in it; a path that is not there is acknowledged as deleted.
    virtual void DeletePath(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                            const QVariant &userData) = 0;
    // The whole file, as a QByteArray.
    virtual void LoadFile(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                          const QVariant &userData) = 0;
    // Replaces the whole file with data; onExisting Refuse: a file there is kept, and the store fails
    // with DeviceCodes::PreconditionFailed.
    virtual void StoreFile(const QString &showPath, const QString &path, const QByteArray &data,
                           OnExisting onExisting, QVWebDAVListener *listener, const QVariant &userData) = 0;
    // The same with the first size bytes of an open file of this computer, read as they go; a source
    // that ends early or fails is TransportCodes::LocalFileUnreadable.
    virtual void StoreLocalFile(const QString &showPath, const QString &path, std::unique_ptr<QIODevice> source,
                                qint64 size, QVWebDAVListener *listener, const QVariant &userData) = 0;
    // Acknowledged with "from,to". A destination that is there already is replaced only when asked;
    // otherwise the request fails with DeviceCodes::PreconditionFailed and nothing changes.
    virtual void CopyFile(const QString &showPath, const QString &fromPath, const QString &toPath,
                          OnExisting onExisting, QVWebDAVListener *listener, const QVariant &userData) = 0;
    virtual void MoveFile(const QString &showPath, const QString &fromPath, const QString &toPath,
                          OnExisting onExisting, QVWebDAVListener *listener, const QVariant &userData) = 0;
    // A show object's record at path (its own, or where a renumber takes it): what the object holds
    // when the request goes, the whole file, or for a ranged object (a cue) its range only; a read
    // gives what the file holds of the range, nothing where it starts at or after the file's end.
    // onExisting as for StoreFile. A store into a missing folder is refused (409): no store makes one.
    virtual void StoreResource(const QString &showPath, const std::shared_ptr<Resource> &resource, const QString &path,
                               OnExisting onExisting, QVWebDAVListener *listener, const QVariant &userData) = 0;
    // A ranged object's file moved from fromPath to path, the bytes after its range kept, and its range
    // stored there, as one request whose failure leaves both files as they were (a project folder's
    // files can). Files that cannot (a controller's) say so through MovesWithRange, and take the move
    // and the range's store one after the other; a request made to them all the same is not sent.
    virtual bool MovesWithRange() const { return false; }
    virtual void MoveResource(const QString &showPath, const QString &fromPath, const std::shared_ptr<Resource> &resource,
                              const QString &path, OnExisting onExisting, QVWebDAVListener *listener,
                              const QVariant &userData);
    virtual void LoadResource(const QString &showPath, const std::shared_ptr<Resource> &resource,
                              QVWebDAVListener *listener, const QVariant &userData) = 0;
};
