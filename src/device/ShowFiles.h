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
    // Replaces the whole file with data.
    virtual void StoreFile(const QString &showPath, const QString &path, const QByteArray &data,
                           QVWebDAVListener *listener, const QVariant &userData) = 0;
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
    // A show object at its own path. A renumbered one's file takes its new name and the old one goes
    // only once the new one is stored, all in one reply: acknowledged at the new path, or
    // FILE_ReceiveStoredOldFileKept when the old file could not be removed. A ranged one (a cue)
    // writes and reads its range only; a read gives what the file holds of the range, nothing where
    // it starts at or after the file's end. A new object whose folder lies directly in the show
    // ("macros/") makes that folder when it is missing, as a show made afresh lacks them all; a store
    // into any other missing folder is refused (409).
    virtual void StoreResource(const QString &showPath, const std::shared_ptr<Resource> &resource,
                               QVWebDAVListener *listener, const QVariant &userData) = 0;
    virtual void LoadResource(const QString &showPath, const std::shared_ptr<Resource> &resource,
                              QVWebDAVListener *listener, const QVariant &userData) = 0;
};
