// File requests, answered by the device's show files: WebDAV on a controller, the project folder of
// an offline project.
#include "device/Brevant.h"

#include <QIODevice>

#include "device/HTTPRequests.h"
#include "device/OfflineProject.h"
#include "device/OfflineRequests.h"
#include "device/RequestReply.h"
#include "device/WebDAVShowFiles.h"

// Sends each file request to one of two backends, chosen by whether the device has an IP address:
// none means the offline project, otherwise WebDAV. A request first lets RequestReply refuse an
// asker that has closed, and only then picks the backend and hands its arguments on. The shorter
// overloads fill in defaults and call the full ones, so that check is made there.
bool Brevant::IsOffline() const
{
    return mIdentity.ipAddress.isEmpty();
}

// Chosen anew at each call: a device whose address is set or cleared changes backend with its next
// request. Don't keep the reference across such a change.
ShowFiles &Brevant::Files()
{
    if (IsOffline())
        return *mOffline;
    return *mWebDAVFiles;
}

// Uses the same test as Files(), so that file requests and other requests go to the same side.
RequestTransport &Brevant::Requests()
{
    if (IsOffline())
        return *mOfflineRequests;
    return *mHTTPRequests;
}

// When the check refuses, the backend never sees the request.
void Brevant::GetDirectoryListingFromPath(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                                          const QVariant &userData)
{
    if (RequestReply::RefuseForClosedAsker(listener, path))
        return;
    Files().ListDirectory(showPath, path, listener, userData);
}

void Brevant::RequestCreateDirectory(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                                     const QVariant &userData)
{
    if (RequestReply::RefuseForClosedAsker(listener, path))
        return;
    Files().CreateDirectory(showPath, path, listener, userData);
}

// The empty QVariant selects the listener overload; without it this call would resolve to itself
// and recurse without end.
void Brevant::RequestCreateDirectory(const QString &showPath, const QString &path, RequestReply *reply)
{
    RequestCreateDirectory(showPath, path, reply, QVariant());
}

void Brevant::RequestDeletePath(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                                const QVariant &userData)
{
    if (RequestReply::RefuseForClosedAsker(listener, path))
        return;
    Files().DeletePath(showPath, path, listener, userData);
}

void Brevant::RequestLoadFile(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                              const QVariant &userData)
{
    if (RequestReply::RefuseForClosedAsker(listener, path))
        return;
    Files().LoadFile(showPath, path, listener, userData);
}

void Brevant::RequestStoreFile(const QString &showPath, const QString &path, const QByteArray &data,
                               OnExisting onExisting, QVWebDAVListener *listener, const QVariant &userData)
{
    if (RequestReply::RefuseForClosedAsker(listener, path))
        return;
    Files().StoreFile(showPath, path, data, onExisting, listener, userData);
}

// Callers of this form have no say about an existing file: Replace is always passed.
void Brevant::RequestStoreFile(const QString &showPath, const QString &path, const QByteArray &data,
                               RequestReply *reply)
{
    RequestStoreFile(showPath, path, data, OnExisting::Replace, reply, QVariant());
}

// Takes over the source. If the asker is refused, the stream is destroyed on return without having
// been read here.
void Brevant::RequestStoreLocalFile(const QString &showPath, const QString &path, std::unique_ptr<QIODevice> source,
                                    qint64 size, QVWebDAVListener *listener, const QVariant &userData)
{
    if (RequestReply::RefuseForClosedAsker(listener, path))
        return;
    Files().StoreLocalFile(showPath, path, std::move(source), size, listener, userData);
}

// A refusal names the path copied from, not the target.
void Brevant::RequestCopyFile(const QString &showPath, const QString &fromPath, const QString &toPath,
                              OnExisting onExisting, QVWebDAVListener *listener, const QVariant &userData)
{
    if (RequestReply::RefuseForClosedAsker(listener, fromPath))
        return;
    Files().CopyFile(showPath, fromPath, toPath, onExisting, listener, userData);
}

void Brevant::RequestMoveFile(const QString &showPath, const QString &fromPath, const QString &toPath,
                              OnExisting onExisting, QVWebDAVListener *listener, const QVariant &userData)
{
    if (RequestReply::RefuseForClosedAsker(listener, fromPath))
        return;
    Files().MoveFile(showPath, fromPath, toPath, onExisting, listener, userData);
}

// Asks the offline project directly, even while the device has an address and Files() would pick
// WebDAV.
qsizetype Brevant::PendingOfflineReplies() const
{
    return mOffline->PendingReplies();
}

