// The device's two pools of connections: HTTP requests and WebDAV file requests, each at most
// kPoolSize at a time. A request that finds its pool full is dropped, and the log says so.
#include "device/Brevant.h"

#include "core/Logging.h"
#include "device/DeviceHelpers.h"
#include "device/QVHTTPSocket.h"
#include "device/QVWebDAVSocket.h"

int Brevant::BusyHTTPSockets() const
{
    return int(std::count_if(mHTTPSocket.begin(), mHTTPSocket.end(), [](auto *s) { return s != nullptr; }));
}

int Brevant::BusyWebDAVSockets() const
{
    return int(std::count_if(mWebDAVSocket.begin(), mWebDAVSocket.end(), [](auto *s) { return s != nullptr; }));
}

// ---- HTTP socket pool

QVHTTPSocket *Brevant::NextAvailableHTTPSocket()
{
    for (int i = 0; i < kPoolSize; ++i) {
        if (!mHTTPSocket[i]) {
            auto *socket = new QVHTTPSocket(this, mNetwork);
            socket->index = i;
            socket->SetTimeout(httpTimeoutMs);
            mHTTPSocket[i] = socket;
            return socket;
        }
    }
    if (lcDevice().isWarningEnabled()) {
        QStringList urls;
        for (const QVHTTPSocket *socket : mHTTPSocket)
            urls << DeviceHelpers::URLForLog(socket->mURL);
        qCWarning(lcDevice) << "request to" << ipAddress << "dropped: every HTTP connection is busy with" << urls;
    }
    return nullptr;
}

void Brevant::ReleaseHTTPSocket(QVHTTPSocket *socket)
{
    for (auto &slot : mHTTPSocket) {
        if (slot == socket) {
            slot = nullptr;
            emit HTTPConnectionFreed();
            return;
        }
    }
    qCWarning(lcDevice) << "an HTTP connection that holds no slot of" << ipAddress << "was released";
}

bool Brevant::IsURLInQueue(const QString &url) const
{
    return std::any_of(mHTTPSocket.begin(), mHTTPSocket.end(), [&](auto *s) { return s && s->mURL == url; });
}

void Brevant::DequeueRequestsForListener(QVHTTPListener *listener)
{
    for (auto &slot : mHTTPSocket) {
        if (slot && slot->listener.Is(listener)) {
            QVHTTPSocket *socket = slot;
            socket->listener.reset();
            socket->Release(); // gives back the slot
            slot = nullptr;
        }
    }
}

// ---- WebDAV socket pool

QVWebDAVSocket *Brevant::NextAvailableWebDAVSocket(const QString &showPath)
{
    for (auto &slot : mWebDAVSocket) {
        if (!slot) {
            slot = new QVWebDAVSocket(this, showPath);
            slot->SetTimeout(webDAVTimeoutMs);
            return slot;
        }
    }
    return nullptr;
}

QVWebDAVSocket *Brevant::WebDAVSocketForRequest(const QString &showPath)
{
    QVWebDAVSocket *socket = NextAvailableWebDAVSocket(showPath);
    if (!socket)
        qCWarning(lcDevice) << "file request to" << ipAddress << "dropped: every WebDAV connection is busy";
    return socket;
}

void Brevant::ReleaseWebDAVSocket(QVWebDAVSocket *socket)
{
    for (auto &slot : mWebDAVSocket) {
        if (slot == socket) {
            slot = nullptr;
            emit HTTPConnectionFreed();
            return;
        }
    }
    qCWarning(lcDevice) << "a WebDAV connection that holds no slot of" << ipAddress << "was released";
}
