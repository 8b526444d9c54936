#pragma once
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <memory>

class QIODevice;
class QVWebDAVListener;
class Resource;

// The requests for the files of one show that queued file operations and the lists mirroring a show
// folder make of their host: each adds the show's path and goes to the show's device. Without a device
// a request does nothing and answers false. False means no connection took the request: its listener
// hears nothing, and the caller reports it.
class ShowFileRequests {
public:
    virtual ~ShowFileRequests() = default;
    // The show's folder: a path on the device, or the project folder on disk.
    virtual QString showPath() const = 0;
    // Reads a file of the show; its bytes come back to the listener as object data.
    [[nodiscard]] virtual bool RequestLoadFile(const QString &path, QVWebDAVListener *listener,
                                               const QVariant &userData) = 0;
    // The entries of a folder of the show, then a closing call with an empty path.
    [[nodiscard]] virtual bool GetDirectoryListingFromPath(const QString &path, QVWebDAVListener *listener,
                                                           const QVariant &userData) = 0;
    // Reads the object's file into that same object, which then comes back to the listener.
    [[nodiscard]] virtual bool RequestLoadResource(const std::shared_ptr<Resource> &resource,
                                                   QVWebDAVListener *listener, const QVariant &userData) = 0;
    [[nodiscard]] virtual bool RequestCreateDirectory(const QString &path, QVWebDAVListener *listener,
                                                      const QVariant &userData) = 0;
    [[nodiscard]] virtual bool RequestDeletePath(const QString &path, QVWebDAVListener *listener,
                                                 const QVariant &userData) = 0;
    [[nodiscard]] virtual bool RequestMoveFile(const QString &fromPath, const QString &toPath,
                                               QVWebDAVListener *listener, const QVariant &userData) = 0;
    [[nodiscard]] virtual bool RequestStoreFile(const QString &path, const QByteArray &data, QVWebDAVListener *listener,
                                                const QVariant &userData) = 0;
    // Stores the first size bytes of an open file of this computer. A device sends them as the
    // connection takes them.
    [[nodiscard]] virtual bool RequestStoreLocalFile(const QString &path, std::unique_ptr<QIODevice> source, qint64 size,
                                                     QVWebDAVListener *listener, const QVariant &userData) = 0;
    [[nodiscard]] virtual bool RequestStoreResource(const std::shared_ptr<Resource> &resource,
                                                    QVWebDAVListener *listener, const QVariant &userData) = 0;
};

// RequestStoreLocalFile for requests that store only whole byte arrays: reads the first size bytes
// and stores them through RequestStoreFile. A short read is told to the listener as
// TransportCodes::LocalFileUnreadable and stores nothing.
[[nodiscard]] bool StoreLocalFileWhole(ShowFileRequests &requests, const QString &path,
                                       std::unique_ptr<QIODevice> source, qint64 size, QVWebDAVListener *listener,
                                       const QVariant &userData);
