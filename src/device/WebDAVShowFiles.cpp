#include "device/WebDAVShowFiles.h"

#include <QIODevice>
#include <QPointer>

#include "core/Logging.h"
#include "device/Brevant.h"
#include "device/DeviceCodes.h"
#include "device/QVWebDAVSocket.h"
#include "model/Resource.h"

WebDAVShowFiles::WebDAVShowFiles(Brevant &device, std::function<void()> freed)
    : mDevice(device), mPool(std::move(freed))
{
}

WebDAVShowFiles::~WebDAVShowFiles()
{
    ReleaseAll();
    for (const PendingStore &pending : std::as_const(mPendingStores)) {
        if (pending.resource && pending.resource->resID != pending.oldID) {
            pending.resource->newResID = pending.resource->resID;
            pending.resource->resID = pending.oldID;
        }
    }
}

void WebDAVShowFiles::ReleaseAll()
{
    mPool.ReleaseWhere([](QVWebDAVSocket *) { return true; });
}

QVWebDAVSocket *WebDAVShowFiles::NextAvailableSocket(const QString &showPath)
{
    return mPool.Take([&](int) {
        auto *made = new QVWebDAVSocket(&mDevice, showPath);
        made->SetTimeout(mDevice.webDAVTimeoutMs);
        // A connection released after its device has gone has no slot to give back.
        made->GiveBackTo([this, device = QPointer<Brevant>(&mDevice)](QVWebDAVSocket *released) {
            if (device && !mPool.Give(released))
                qCWarning(lcDevice) << "a WebDAV connection that holds no slot of" << mDevice.ipAddress
                                    << "was released";
        });
        return made;
    });
}

QVWebDAVSocket *WebDAVShowFiles::SocketForRequest(const QString &showPath)
{
    QVWebDAVSocket *socket = NextAvailableSocket(showPath);
    if (!socket)
        qCWarning(lcDevice) << "file request to" << mDevice.ipAddress << "dropped: every WebDAV connection is busy";
    return socket;
}

bool WebDAVShowFiles::ListDirectory(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                                    const QVariant &userData)
{
    QVWebDAVSocket *socket = SocketForRequest(showPath);
    if (!socket)
        return false;
    socket->GetDirectoryListingFromPath(path, listener, userData);
    return true;
}

bool WebDAVShowFiles::CreateDirectory(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                                      const QVariant &userData)
{
    QVWebDAVSocket *socket = SocketForRequest(showPath);
    if (!socket)
        return false;
    socket->CreateDirectory(path, listener, userData);
    return true;
}

bool WebDAVShowFiles::DeletePath(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                                 const QVariant &userData)
{
    QVWebDAVSocket *socket = SocketForRequest(showPath);
    if (!socket)
        return false;
    socket->DeleteFileAtPath(path, listener, userData);
    return true;
}

bool WebDAVShowFiles::LoadFile(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                               const QVariant &userData)
{
    QVWebDAVSocket *socket = SocketForRequest(showPath);
    if (!socket)
        return false;
    socket->GetDataForObjectAtPath(path, QVariant(), listener, userData);
    return true;
}

bool WebDAVShowFiles::StoreFile(const QString &showPath, const QString &path, const QByteArray &data,
                                QVWebDAVListener *listener, const QVariant &userData)
{
    QVWebDAVSocket *socket = SocketForRequest(showPath);
    if (!socket)
        return false;
    socket->PutDataAtPath(path, data, listener, userData);
    return true;
}

bool WebDAVShowFiles::StoreLocalFile(const QString &showPath, const QString &path, std::unique_ptr<QIODevice> source,
                                     qint64 size, QVWebDAVListener *listener, const QVariant &userData)
{
    QVWebDAVSocket *socket = SocketForRequest(showPath);
    if (!socket)
        return false;
    socket->PutFileAtPath(path, std::move(source), size, listener, userData);
    return true;
}

bool WebDAVShowFiles::CopyFile(const QString &showPath, const QString &fromPath, const QString &toPath,
                               QVWebDAVListener *listener, const QVariant &userData)
{
    QVWebDAVSocket *socket = SocketForRequest(showPath);
    if (!socket)
        return false;
    socket->CopyFile(fromPath, toPath, listener, userData);
    return true;
}

bool WebDAVShowFiles::MoveFile(const QString &showPath, const QString &fromPath, const QString &toPath,
                               QVWebDAVListener *listener, const QVariant &userData)
{
    QVWebDAVSocket *socket = SocketForRequest(showPath);
    if (!socket)
        return false;
    socket->MoveFile(fromPath, toPath, listener, userData);
    return true;
}

bool WebDAVShowFiles::StoreResource(const QString &showPath, const std::shared_ptr<Resource> &resource,
                                    QVWebDAVListener *listener, const QVariant &userData)
{
    QVWebDAVSocket *socket = SocketForRequest(showPath);
    if (!socket)
        return false;
    if (resource->newResID == -1) {
        socket->PutDataAtPath(resource->Path(), resource->StringValue(), listener, userData, resource->Range());
        return true;
    }
    PendingStore pending;
    pending.resource = resource;
    pending.listener = listener;
    pending.showPath = showPath;
    pending.userData = userData;
    pending.oldPath = resource->Path();
    pending.oldID = resource->resID;
    resource->resID = resource->newResID;
    resource->newResID = -1;
    const qint64 ticket = ++mLastStoreTicket;
    if (resource->Range()) {
        // A cue file may hold more than its range: it moves whole, then its range is written.
        pending.moved = true;
        mPendingStores.insert(ticket, pending);
        socket->MoveFile(pending.oldPath, resource->Path(), this, ticket);
    } else {
        // The old file goes only once the new one is stored, so a failed store loses nothing.
        mPendingStores.insert(ticket, pending);
        socket->PutDataAtPath(resource->Path(), resource->StringValue(), this, ticket);
    }
    return true;
}

bool WebDAVShowFiles::LoadResource(const QString &showPath, const std::shared_ptr<Resource> &resource,
                                   QVWebDAVListener *listener, const QVariant &userData)
{
    QVWebDAVSocket *socket = SocketForRequest(showPath);
    if (!socket)
        return false;
    socket->GetDataForObjectAtPath(resource->Path(), QVariant::fromValue(resource), listener, userData,
                                   resource->Range());
    return true;
}

// ---- The first step of a renumbered store

void WebDAVShowFiles::FILE_ReceiveACK(const QString &path, qint64 ackType, const QVariant &userData)
{
    const qint64 ticket = userData.toLongLong();
    if (!mPendingStores.contains(ticket)) {
        qCWarning(lcDevice) << "acknowledgement" << ackType << "of" << path << "matches no store under way";
        return;
    }
    PendingStore pending = mPendingStores.take(ticket);
    QVWebDAVListener *listener = pending.listener.get();
    if (pending.moved && ackType == DeviceCodes::Ack::Moved) {
        QVWebDAVSocket *socket = NextAvailableSocket(pending.showPath);
        if (!socket) {
            qCWarning(lcDevice) << "store of" << pending.resource->Path()
                                << "stopped after its move: every WebDAV connection is busy";
            if (listener)
                listener->FILE_ReceiveError(DeviceCodes::PoolBusy, pending.resource->Path(), pending.userData);
            return;
        }
        socket->PutDataAtPath(pending.resource->Path(), pending.resource->StringValue(), listener, pending.userData,
                              pending.resource->Range());
    } else if (!pending.moved && ackType == DeviceCodes::Ack::Stored) {
        if (listener)
            listener->FILE_ReceiveACK(path, DeviceCodes::Ack::Stored, pending.userData);
        // The listener may have let the last owner of the device go; deletion waits for the event loop.
        QVWebDAVSocket *socket = NextAvailableSocket(pending.showPath);
        if (!socket) {
            qCWarning(lcDevice) << "old file" << pending.oldPath
                                << "of a renumbered object left behind: every WebDAV connection is busy";
            if (pending.listener)
                pending.listener->FILE_ReceiveError(DeviceCodes::PoolBusy, pending.oldPath, QVariant());
            return;
        }
        socket->DeleteFileAtPath(pending.oldPath, pending.listener.get(), QVariant());
    } else {
        qCWarning(lcDevice) << "unexpected acknowledgement" << ackType << "of" << path << "for a renumbered store";
    }
}

void WebDAVShowFiles::FILE_ReceiveError(qint64 errorCode, const QString &path, const QVariant &userData)
{
    const qint64 ticket = userData.toLongLong();
    if (!mPendingStores.contains(ticket)) {
        qCWarning(lcDevice) << "error" << errorCode << "of" << path << "matches no store under way";
        return;
    }
    PendingStore pending = mPendingStores.take(ticket);
    // The first step failed: the object keeps the number its file still has, its new one pending again.
    if (pending.resource->resID != pending.oldID) {
        pending.resource->newResID = pending.resource->resID;
        pending.resource->resID = pending.oldID;
    }
    if (pending.listener)
        pending.listener->FILE_ReceiveError(errorCode, path, pending.userData);
}

void WebDAVShowFiles::FILE_ReceiveDirectoryItem(const QString &, const QDateTime &, qint64, bool, const QVariant &) {}

void WebDAVShowFiles::FILE_ReceiveObjectData(const QVariant &, const QVariant &) {}
