#include "device/FileQueueStoreResource.h"

#include "core/StringExtensions.h"
#include "device/ShowFileRequests.h"
#include "model/Resource.h"

QString FileQueueStoreResource::Description() const
{
    return QStringLiteral("Store resource ") + StringExtensions::PathLeaf(res ? res->Path() : QString());
}

void FileQueueStoreResource::Execute(ShowFileRequests *window)
{
    window->RequestStoreResource(res, Reply());
}
