#include "device/FileQueueMoveItem.h"

#include "device/ShowFileRequests.h"

QString FileQueueMoveItem::Description() const
{
    return QStringLiteral("Move ") + srcPath + QStringLiteral(" to ") + dstPath;
}

void FileQueueMoveItem::Execute(ShowFileRequests *window)
{
    window->RequestMoveFile(srcPath, dstPath, onExisting, Reply());
}
