#include "device/FileQueueDeleteItem.h"

#include "device/ShowFileRequests.h"

QString FileQueueDeleteItem::Description() const
{
    return QStringLiteral("Delete ") + path;
}

bool FileQueueDeleteItem::Execute(ShowFileRequests *window)
{
    return Started(window->RequestDeletePath(path, listener.get(), path), path, path);
}
