// Show objects stored and loaded at their own paths, by the device's show files.
#include "device/Brevant.h"

#include "device/RequestReply.h"
#include "device/ShowFiles.h"
#include "model/Resource.h"

void Brevant::RequestStoreResource(const QString &showPath, const std::shared_ptr<Resource> &resource,
                                   QVWebDAVListener *listener, const QVariant &userData)
{
    if (RequestReply::RefuseForClosedAsker(listener, resource->Path()))
        return;
    // A pending number equal to the current one is no renumbering: the object's only file must stay.
    if (resource->newResID == resource->resID)
        resource->newResID = -1;
    Files().StoreResource(showPath, resource, listener, userData);
}

void Brevant::RequestLoadResource(const QString &showPath, const std::shared_ptr<Resource> &resource,
                                  QVWebDAVListener *listener, const QVariant &userData)
{
    if (RequestReply::RefuseForClosedAsker(listener, resource->Path()))
        return;
    Files().LoadResource(showPath, resource, listener, userData);
}
