#include "device/WebDAVShowFiles.h"

#include <QBuffer>
#include <QIODevice>

#include "core/Logging.h"
#include "device/Brevant.h"
#include "device/DeviceCodes.h"
#include "device/QVWebDAVSocket.h"
#include "device/TransportCodes.h"
#include "model/Resource.h"

namespace {
// A listener a waiting request may outlive: gone by the time the request goes, it hears nothing.
ListenerPointer<QVWebDAVListener> Held(QVWebDAVListener *listener)
{
    return listener;
}
} // namespace

WebDAVShowFiles::WebDAVShowFiles(Brevant &device, std::function<void()> freed)
    : mDevice(device), mFreed(std::move(freed)), mPool([this] { ConnectionFreed(); })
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
    mWaiting.clear();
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

void WebDAVShowFiles::Send(const QString &showPath, std::function<void(QVWebDAVSocket &)> send)
{
    // Those already waiting go first, so requests leave in the order they were made.
    if (mWaiting.empty()) {
        if (QVWebDAVSocket *socket = NextAvailableSocket(showPath)) {
            send(*socket);
            return;
        }
    }
    mWaiting.push_back({showPath, std::move(send)});
}

void WebDAVShowFiles::ConnectionFreed()
{
    // A connection is given back inside the end of another request: the waiting go from the event
    // loop, never inside that end.
    if (!mWaiting.empty() && !mServePosted) {
        mServePosted = true;
        QMetaObject::invokeMethod(this, [this] { ServeWaiting(); }, Qt::QueuedConnection);
    }
    if (mFreed)
        mFreed();
}

void WebDAVShowFiles::ServeWaiting()
{
    mServePosted = false;
    while (!mWaiting.empty()) {
        QVWebDAVSocket *socket = NextAvailableSocket(mWaiting.front().showPath);
        if (!socket)
            return; // the next connection given back serves the rest
        WaitingRequest next = std::move(mWaiting.front());
        mWaiting.pop_front();
        next.send(*socket);
    }
}

void WebDAVShowFiles::ListDirectory(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                                    const QVariant &userData)
{
    Send(showPath, [path, listener = Held(listener), userData](QVWebDAVSocket &socket) {
        socket.GetDirectoryListingFromPath(path, listener.get(), userData);
    });
}

void WebDAVShowFiles::CreateDirectory(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                                      const QVariant &userData)
{
    Send(showPath, [path, listener = Held(listener), userData](QVWebDAVSocket &socket) {
        socket.CreateDirectory(path, listener.get(), userData);
    });
}

void WebDAVShowFiles::DeletePath(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                                 const QVariant &userData)
{
    Send(showPath, [path, listener = Held(listener), userData](QVWebDAVSocket &socket) {
        socket.DeleteFileAtPath(path, listener.get(), userData);
    });
}

void WebDAVShowFiles::LoadFile(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                               const QVariant &userData)
{
    Send(showPath, [path, listener = Held(listener), userData](QVWebDAVSocket &socket) {
        socket.GetDataForObjectAtPath(path, QVariant(), listener.get(), userData);
    });
}

void WebDAVShowFiles::StoreFile(const QString &showPath, const QString &path, const QByteArray &data,
                                QVWebDAVListener *listener, const QVariant &userData)
{
    Send(showPath, [path, data, listener = Held(listener), userData](QVWebDAVSocket &socket) {
        socket.PutDataAtPath(path, data, listener.get(), userData);
    });
}

void WebDAVShowFiles::StoreLocalFile(const QString &showPath, const QString &path, std::unique_ptr<QIODevice> source,
                                     qint64 size, QVWebDAVListener *listener, const QVariant &userData)
{
    if (!source) {
        // Nothing to read from: a file of size bytes is that many short.
        source = std::make_unique<QBuffer>();
        source->open(QIODevice::ReadOnly);
    }
    // The waiting list holds copyable sends; the file goes to the one connection that takes it.
    auto held = std::make_shared<std::unique_ptr<QIODevice>>(std::move(source));
    Send(showPath, [path, held, size, listener = Held(listener), userData](QVWebDAVSocket &socket) {
        socket.PutFileAtPath(path, std::move(*held), size, listener.get(), userData);
    });
}

void WebDAVShowFiles::CopyFile(const QString &showPath, const QString &fromPath, const QString &toPath,
                               QVWebDAVListener *listener, const QVariant &userData)
{
    Send(showPath, [fromPath, toPath, listener = Held(listener), userData](QVWebDAVSocket &socket) {
        socket.CopyFile(fromPath, toPath, listener.get(), userData);
    });
}

void WebDAVShowFiles::MoveFile(const QString &showPath, const QString &fromPath, const QString &toPath,
                               QVWebDAVListener *listener, const QVariant &userData)
{
    Send(showPath, [fromPath, toPath, listener = Held(listener), userData](QVWebDAVSocket &socket) {
        socket.MoveFile(fromPath, toPath, listener.get(), userData);
    });
}

void WebDAVShowFiles::StoreResource(const QString &showPath, const std::shared_ptr<Resource> &resource,
                                    QVWebDAVListener *listener, const QVariant &userData)
{
    if (resource->newResID == -1) {
        // What is stored is what the object holds when the request goes.
        Send(showPath, [resource, listener = Held(listener), userData](QVWebDAVSocket &socket) {
            socket.PutDataAtPath(resource->Path(), resource->StringValue(), listener.get(), userData,
                                 resource->Range());
        });
        return;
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
    mPendingStores.insert(ticket, pending);
    SendStep(ticket, pending);
}

void WebDAVShowFiles::LoadResource(const QString &showPath, const std::shared_ptr<Resource> &resource,
                                   QVWebDAVListener *listener, const QVariant &userData)
{
    Send(showPath, [resource, listener = Held(listener), userData](QVWebDAVSocket &socket) {
        socket.GetDataForObjectAtPath(resource->Path(), QVariant::fromValue(resource), listener.get(), userData,
                                      resource->Range());
    });
}

// ---- The steps of a renumbered store

void WebDAVShowFiles::SendStep(qint64 ticket, const PendingStore &pending)
{
    Send(pending.showPath, [this, ticket, step = pending.step, oldPath = pending.oldPath,
                            resource = pending.resource](QVWebDAVSocket &socket) {
        switch (step) {
        case PendingStore::Step::StoreNew: socket.PutDataAtPath(resource->Path(), resource->StringValue(), this, ticket); break;
        case PendingStore::Step::DeleteOld: socket.DeleteFileAtPath(oldPath, this, ticket); break;
        case PendingStore::Step::MoveWhole: socket.MoveFile(oldPath, resource->Path(), this, ticket); break;
        case PendingStore::Step::StoreRange:
            socket.PutDataAtPath(resource->Path(), resource->StringValue(), this, ticket, resource->Range());
            break;
        }
    });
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
    // The next step waits for a connection behind the requests made before it.
    pending.step = next;
    mPendingStores.insert(ticket, pending);
    SendStep(ticket, pending);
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
