#include "device/WebDAVShowFiles.h"

#include <QBuffer>
#include <QIODevice>
#include <utility>

#include "core/Logging.h"
#include "device/Brevant.h"
#include "device/QVWebDAVSocket.h"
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
            made->SetTimeout(mDevice.WebDAVTimeoutMs());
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
                                OnExisting onExisting, QVWebDAVListener *listener, const QVariant &userData)
{
    Send(showPath, [path, data, onExisting, listener = Held(listener), userData](QVWebDAVSocket &socket) {
        socket.PutDataAtPath(path, data, listener.get(), userData, std::nullopt, onExisting);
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
                               OnExisting onExisting, QVWebDAVListener *listener, const QVariant &userData)
{
    Send(showPath, [fromPath, toPath, onExisting, listener = Held(listener), userData](QVWebDAVSocket &socket) {
        socket.CopyFile(fromPath, toPath, onExisting, listener.get(), userData);
    });
}

void WebDAVShowFiles::MoveFile(const QString &showPath, const QString &fromPath, const QString &toPath,
                               OnExisting onExisting, QVWebDAVListener *listener, const QVariant &userData)
{
    Send(showPath, [fromPath, toPath, onExisting, listener = Held(listener), userData](QVWebDAVSocket &socket) {
        socket.MoveFile(fromPath, toPath, onExisting, listener.get(), userData);
    });
}

void WebDAVShowFiles::StoreResource(const QString &showPath, const std::shared_ptr<Resource> &resource,
                                    const QString &path, OnExisting onExisting, QVWebDAVListener *listener,
                                    const QVariant &userData)
{
    // What is stored is what the object holds when the request goes.
    Send(showPath, [resource, path, onExisting, listener = Held(listener), userData](QVWebDAVSocket &socket) {
        socket.PutDataAtPath(path, resource->StringValue(), listener.get(), userData, resource->Range(), onExisting);
    });
}

void WebDAVShowFiles::LoadResource(const QString &showPath, const std::shared_ptr<Resource> &resource,
                                   QVWebDAVListener *listener, const QVariant &userData)
{
    Send(showPath, [resource, listener = Held(listener), userData](QVWebDAVSocket &socket) {
        socket.GetDataForObjectAtPath(resource->Path(), QVariant::fromValue(resource), listener.get(), userData,
                                      resource->Range());
    });
}

void WebDAVShowFiles::SetTimeout(int ms)
{
    for (QVWebDAVSocket *socket : mPool.Slots())
        if (socket)
            socket->SetTimeout(ms);
}
