#include "device/FileQueueStoreResource.h"

#include "core/StringExtensions.h"
#include "model/Resource.h"
#include "device/EditorWindowRequests.h"

QString FileQueueStoreResource::Description() const
{
    return QStringLiteral("Store resource ") + StringExtensions::PathLeaf(res ? res->Path() : QString());
}

bool FileQueueStoreResource::Execute(EditorWindowRequests *window)
{
    return Started(window->RequestStoreResource(res, listener.get(), QVariant()), res ? res->Path() : QString(),
                   QVariant());
}
