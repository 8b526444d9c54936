#include "device/FileQueueStoreResource.h"

#include "core/StringExtensions.h"
#include "device/ShowFileRequests.h"
#include "model/Resource.h"

QString FileQueueStoreResource::Description() const
{
    return QStringLiteral("Store resource ") + StringExtensions::PathLeaf(res ? res->Path() : QString());
}

bool FileQueueStoreResource::Execute(ShowFileRequests *window)
{
    return Started(window->RequestStoreResource(res, listener.get(), QVariant()), res ? res->Path() : QString(),
                   QVariant());
}
