#pragma once
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <memory>

class QVWebDAVListener;
class Resource;

// The file-request forwarders of an editor window: each adds the window's show path and hands the
// request to its device. The editor window implements it; queued file operations and the lists that
// mirror a show folder run against it. Without a device a request does nothing and answers false.
class EditorWindowRequests {
public:
    virtual ~EditorWindowRequests() = default;
    // The show's folder: a path on the device, or the project folder on disk.
    virtual QString showPath() const { return {}; }
    // The entries of a folder, the folder itself among them, then an entry with an empty path.
    virtual bool GetDirectoryListingFromPath(const QString &path, QVWebDAVListener *listener,
                                             const QVariant &userData)
    {
        (void)path, (void)listener, (void)userData;
        return false;
    }
    // The object's record is read into it; the object itself comes back as the object data.
    virtual bool RequestLoadResource(const std::shared_ptr<Resource> &resource, QVWebDAVListener *listener,
                                     const QVariant &userData)
    {
        (void)resource, (void)listener, (void)userData;
        return false;
    }
    virtual bool RequestCreateDirectory(const QString &path, QVWebDAVListener *listener, const QVariant &userData) = 0;
    virtual bool RequestDeletePath(const QString &path, QVWebDAVListener *listener, const QVariant &userData) = 0;
    virtual bool RequestMoveFile(const QString &fromPath, const QString &toPath, QVWebDAVListener *listener,
                                 const QVariant &userData) = 0;
    virtual bool RequestStoreFile(const QString &path, const QByteArray &data, QVWebDAVListener *listener,
                                  const QVariant &userData) = 0;
    virtual bool RequestStoreResource(const std::shared_ptr<Resource> &resource, QVWebDAVListener *listener,
                                      const QVariant &userData) = 0;
};
