#pragma once
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <memory>

class QIODevice;
class QVWebDAVListener;
class Resource;

// The file-request forwarders of an editor window: each adds the window's show path and hands the
// request to its device. The editor window implements it; queued file operations and the lists that
// mirror a show folder run against it. Without a device a request does nothing and answers false.
// False means no connection took the request: its listener hears nothing, and the caller reports it.
class EditorWindowRequests {
public:
    virtual ~EditorWindowRequests() = default;
    // The show's folder: a path on the device, or the project folder on disk.
    virtual QString showPath() const { return {}; }
    // Reads a file of the show; its bytes come back to the listener as object data.
    [[nodiscard]] virtual bool RequestLoadFile(const QString &path, QVWebDAVListener *listener, const QVariant &userData)
    {
        Q_UNUSED(path)
        Q_UNUSED(listener)
        Q_UNUSED(userData)
        return false;
    }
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
    // connection takes them; this default reads them whole and stores those bytes.
    [[nodiscard]] virtual bool RequestStoreLocalFile(const QString &path, std::unique_ptr<QIODevice> source, qint64 size,
                                                     QVWebDAVListener *listener, const QVariant &userData);
    [[nodiscard]] virtual bool RequestStoreResource(const std::shared_ptr<Resource> &resource,
                                                    QVWebDAVListener *listener, const QVariant &userData) = 0;
};
