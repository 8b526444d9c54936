#include "device/FileQueueDeleteItem.h"

#include "device/EditorWindowRequests.h"

QString FileQueueDeleteItem::Description() const
{
    return QStringLiteral("Delete ") + path;
}

bool FileQueueDeleteItem::Execute(EditorWindowRequests *window)
{
    return Started(window->RequestDeletePath(path, listener.get(), path), path, path);
}
