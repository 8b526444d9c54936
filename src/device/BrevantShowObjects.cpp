// Show objects stored and loaded at their own paths, by the device's show files.
#include "device/Brevant.h"

#include "device/OfflineProject.h"
#include "device/RequestReply.h"
#include "device/WebDAVShowFiles.h"
#include "device/ShowFiles.h"
#include "model/Resource.h"

void Brevant::RequestStoreResource(const QString &showPath, const std::shared_ptr<Resource> &resource,
                                   const QString &path, OnExisting onExisting, QVWebDAVListener *listener,
                                   const QVariant &userData)
{
    if (RequestReply::RefuseForClosedAsker(listener, path))
        return;
    Files().StoreResource(showPath, resource, path, onExisting, listener, userData);
}

bool Brevant::MovesWithRange() const
{
    return IsOffline() ? mOffline->MovesWithRange() : mWebDAVFiles->MovesWithRange();
}

void Brevant::RequestMoveResource(const QString &showPath, const QString &fromPath,
                                  const std::shared_ptr<Resource> &resource, const QString &path, OnExisting onExisting,
                                  QVWebDAVListener *listener, const QVariant &userData)
{
    if (RequestReply::RefuseForClosedAsker(listener, fromPath))
        return;
    Files().MoveResource(showPath, fromPath, resource, path, onExisting, listener, userData);
}

void Brevant::RequestLoadResource(const QString &showPath, const std::shared_ptr<Resource> &resource,
                                  QVWebDAVListener *listener, const QVariant &userData)
{
    if (RequestReply::RefuseForClosedAsker(listener, resource->Path()))
        return;
    Files().LoadResource(showPath, resource, listener, userData);
}
