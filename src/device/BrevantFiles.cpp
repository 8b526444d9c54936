// File requests: over WebDAV to a controller, or on the project folder of an offline project.
#include "device/Brevant.h"

#include "device/OfflineProject.h"
#include "device/QVWebDAVSocket.h"

bool Brevant::GetDirectoryListingFromPath(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                                          const QVariant &userData)
{
    if (ipAddress.isEmpty()) {
        mOffline->ListDirectory(showPath, path, listener, userData);
        return true;
    }
    QVWebDAVSocket *socket = WebDAVSocketForRequest(showPath);
    if (!socket)
        return false;
    socket->GetDirectoryListingFromPath(path, listener, userData);
    return true;
}

bool Brevant::RequestCreateDirectory(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                                     const QVariant &userData)
{
    if (ipAddress.isEmpty()) {
        mOffline->CreateDirectory(showPath, path, listener, userData);
        return true;
    }
    QVWebDAVSocket *socket = WebDAVSocketForRequest(showPath);
    if (!socket)
        return false;
    socket->CreateDirectory(path, listener, userData);
    return true;
}

bool Brevant::RequestDeletePath(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                                const QVariant &userData)
{
    if (ipAddress.isEmpty()) {
        mOffline->DeletePath(showPath, path, listener, userData);
        return true;
    }
    QVWebDAVSocket *socket = WebDAVSocketForRequest(showPath);
    if (!socket)
        return false;
    socket->DeleteFileAtPath(path, listener, userData);
    return true;
}

bool Brevant::RequestLoadFile(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                              const QVariant &userData)
{
    if (ipAddress.isEmpty()) {
        mOffline->LoadFile(showPath, path, listener, userData);
        return true;
    }
    QVWebDAVSocket *socket = WebDAVSocketForRequest(showPath);
    if (!socket)
        return false;
    socket->GetDataForObjectAtPath(path, QVariant(), listener, userData);
    return true;
}

bool Brevant::RequestStoreFile(const QString &showPath, const QString &path, const QByteArray &data,
                               QVWebDAVListener *listener, const QVariant &userData)
{
    if (ipAddress.isEmpty()) {
        mOffline->StoreFile(showPath, path, data, listener, userData);
        return true;
    }
    QVWebDAVSocket *socket = WebDAVSocketForRequest(showPath);
    if (!socket)
        return false;
    socket->PutDataAtPath(path, data, listener, userData);
    return true;
}

bool Brevant::RequestStoreLocalFile(const QString &showPath, const QString &path, std::unique_ptr<QIODevice> source,
                                    qint64 size, QVWebDAVListener *listener, const QVariant &userData)
{
    if (!source)
        return false;
    if (ipAddress.isEmpty()) {
        mOffline->StoreLocalFile(showPath, path, *source, size, listener, userData);
        return true;
    }
    QVWebDAVSocket *socket = WebDAVSocketForRequest(showPath);
    if (!socket)
        return false;
    socket->PutFileAtPath(path, std::move(source), size, listener, userData);
    return true;
}

bool Brevant::RequestCopyFile(const QString &showPath, const QString &fromPath, const QString &toPath,
                              QVWebDAVListener *listener, const QVariant &userData)
{
    if (ipAddress.isEmpty()) {
        mOffline->CopyFile(showPath, fromPath, toPath, listener, userData);
        return true;
    }
    QVWebDAVSocket *socket = WebDAVSocketForRequest(showPath);
    if (!socket)
        return false;
    socket->CopyFile(fromPath, toPath, listener, userData);
    return true;
}

bool Brevant::RequestMoveFile(const QString &showPath, const QString &fromPath, const QString &toPath,
                              QVWebDAVListener *listener, const QVariant &userData)
{
    if (ipAddress.isEmpty()) {
        mOffline->MoveFile(showPath, fromPath, toPath, listener, userData);
        return true;
    }
    QVWebDAVSocket *socket = WebDAVSocketForRequest(showPath);
    if (!socket)
        return false;
    socket->MoveFile(fromPath, toPath, listener, userData);
    return true;
}

qsizetype Brevant::PendingOfflineReplies() const
{
    return mOffline->PendingReplies();
}
