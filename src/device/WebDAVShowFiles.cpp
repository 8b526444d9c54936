#include "device/WebDAVShowFiles.h"

#include <QIODevice>

#include "core/Logging.h"
#include "device/Brevant.h"
#include "device/DeviceCodes.h"
#include "device/QVWebDAVSocket.h"
#include "device/TransportCodes.h"
#include "model/Resource.h"

WebDAVShowFiles::WebDAVShowFiles(Brevant &device, std::function<void()> freed)
    : mDevice(device), mPool(std::move(freed))
{
}

WebDAVShowFiles::~WebDAVShowFiles()
{
    ReleaseAll();
    for (const PendingStore &pending : std::as_const(mPendingStores)) {
        // Past its first step the file has its new name already.
        const bool firstStep = pending.step == PendingStore::Step::StoreNew || pending.step == PendingStore::Step::MoveWhole;
        if (firstStep && pending.resource && pending.resource->resID != pending.oldID) {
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
    return mPool.TakeGivingBack(
        [&](int) {
            auto *made = new QVWebDAVSocket(&mDevice, showPath);
            made->SetTimeout(mDevice.webDAVTimeoutMs);
            return made;
        },
        [this] {
            qCWarning(lcDevice) << "a WebDAV connection that holds no slot of" << mDevice.Address() << "was released";
        });
}

QVWebDAVSocket *WebDAVShowFiles::SocketForRequest(const QString &showPath)
{
    QVWebDAVSocket *socket = NextAvailableSocket(showPath);
    if (!socket)
        qCWarning(lcDevice) << "file request to" << mDevice.Address() << "dropped: every WebDAV connection is busy";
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
    if (resource->newResID == -1) {
        QVWebDAVSocket *socket = SocketForRequest(showPath);
        if (!socket)
            return false;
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
    // A cue file may hold more than its range: it moves whole, then its range is written. Any other
    // object's old file goes only once the new one is stored, so a failed store loses nothing.
    pending.step = resource->Range() ? PendingStore::Step::MoveWhole : PendingStore::Step::StoreNew;
    const qint64 ticket = ++mLastStoreTicket;
    resource->resID = resource->newResID;
    resource->newResID = -1;
    if (!SendStep(ticket, pending)) {
        resource->newResID = resource->resID;
        resource->resID = pending.oldID;
        return false;
    }
    mPendingStores.insert(ticket, pending);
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

// ---- The steps of a renumbered store

bool WebDAVShowFiles::SendStep(qint64 ticket, const PendingStore &pending)
{
    QVWebDAVSocket *socket = pending.step == PendingStore::Step::StoreNew || pending.step == PendingStore::Step::MoveWhole
        ? SocketForRequest(pending.showPath)
        : NextAvailableSocket(pending.showPath);
    if (!socket)
        return false;
    const Resource &resource = *pending.resource;
    switch (pending.step) {
    case PendingStore::Step::StoreNew: socket->PutDataAtPath(resource.Path(), resource.StringValue(), this, ticket); break;
    case PendingStore::Step::DeleteOld: socket->DeleteFileAtPath(pending.oldPath, this, ticket); break;
    case PendingStore::Step::MoveWhole: socket->MoveFile(pending.oldPath, resource.Path(), this, ticket); break;
    case PendingStore::Step::StoreRange:
        socket->PutDataAtPath(resource.Path(), resource.StringValue(), this, ticket, resource.Range());
        break;
    }
    return true;
}

void WebDAVShowFiles::Finish(PendingStore pending, qint64 errorCode, bool oldFileKept)
{
    const QString path = pending.resource->Path();
    if (errorCode && !oldFileKept && pending.step != PendingStore::Step::StoreRange) {
        // Nothing changed on the card: the object keeps the number its file still has, its new one
        // pending again. (A range that failed after the move is under its new name already.)
        pending.resource->newResID = pending.resource->resID;
        pending.resource->resID = pending.oldID;
    }
    QVWebDAVListener *listener = pending.listener.get();
    if (!listener)
        return;
    if (oldFileKept)
        listener->FILE_ReceiveStoredOldFileKept(path, pending.oldPath, errorCode, pending.userData);
    else if (errorCode)
        listener->FILE_Failed(RequestOutcome::FromCode({}, errorCode), path, pending.userData);
    else
        listener->FILE_ReceiveACK(path, DeviceCodes::Ack::Stored, pending.userData);
}

void WebDAVShowFiles::FILE_ReceiveACK(const QString &path, qint64 ackType, const QVariant &userData)
{
    const qint64 ticket = userData.toLongLong();
    if (!mPendingStores.contains(ticket)) {
        qCWarning(lcDevice) << "acknowledgement" << ackType << "of" << path << "matches no store under way";
        return;
    }
    PendingStore pending = mPendingStores.take(ticket);
    using Step = PendingStore::Step;
    const Step next = pending.step == Step::StoreNew && ackType == DeviceCodes::Ack::Stored   ? Step::DeleteOld
        : pending.step == Step::MoveWhole && ackType == DeviceCodes::Ack::Moved            ? Step::StoreRange
        : pending.step;
    if (next == pending.step) {
        const bool done = (pending.step == Step::DeleteOld && ackType == DeviceCodes::Ack::Deleted)
            || (pending.step == Step::StoreRange && ackType == DeviceCodes::Ack::Stored);
        if (!done)
            qCWarning(lcDevice) << "unexpected acknowledgement" << ackType << "of" << path << "for a renumbered store";
        Finish(std::move(pending), done ? 0 : TransportCodes::MalformedReply);
        return;
    }
    // The next step goes from the event loop, once the connection of this one is free again.
    pending.step = next;
    mPendingStores.insert(ticket, pending);
    QMetaObject::invokeMethod(this, [this, ticket] { SendNextStep(ticket); }, Qt::QueuedConnection);
}

void WebDAVShowFiles::SendNextStep(qint64 ticket)
{
    if (!mPendingStores.contains(ticket))
        return;
    if (SendStep(ticket, mPendingStores.value(ticket)))
        return;
    PendingStore pending = mPendingStores.take(ticket);
    if (pending.step == PendingStore::Step::DeleteOld) {
        qCWarning(lcDevice) << "old file" << pending.oldPath
                            << "of a renumbered object left behind: every WebDAV connection is busy";
        Finish(std::move(pending), DeviceCodes::PoolBusy, true);
    } else {
        qCWarning(lcDevice) << "store of" << pending.resource->Path()
                            << "stopped after its move: every WebDAV connection is busy";
        Finish(std::move(pending), DeviceCodes::PoolBusy);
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
    // The new file is stored, the old one still there: the store went through all the same.
    const bool oldFileKept = pending.step == PendingStore::Step::DeleteOld;
    if (oldFileKept)
        qCWarning(lcDevice) << "stored" << pending.resource->Path() << "but its old file" << pending.oldPath
                            << "could not be deleted, error" << errorCode;
    Finish(std::move(pending), errorCode, oldFileKept);
}

void WebDAVShowFiles::FILE_ReceiveDirectoryItem(const QString &, const QDateTime &, qint64, bool, const QVariant &) {}

void WebDAVShowFiles::FILE_ReceiveObjectData(const QVariant &, const QVariant &) {}

void WebDAVShowFiles::SetTimeout(int ms)
{
    for (QVWebDAVSocket *socket : mPool.Slots())
        if (socket)
            socket->SetTimeout(ms);
}
