#include "device/FileQueueDeleteItem.h"

#include "device/ShowFileRequests.h"

QString FileQueueDeleteItem::Description() const
{
    return QStringLiteral("Delete ") + path;
}

void FileQueueDeleteItem::Execute(ShowFileRequests *window)
{
    window->RequestDeletePath(path, Reply());
}
