#include "device/FileQueueMoveItem.h"

#include "device/ShowFileRequests.h"

QString FileQueueMoveItem::Description() const
{
    return QStringLiteral("Move ") + srcPath + QStringLiteral(" to ") + dstPath;
}

bool FileQueueMoveItem::Execute(ShowFileRequests *window)
{
    const QString userData = srcPath + u'|' + dstPath;
    return Started(window->RequestMoveFile(srcPath, dstPath, listener.get(), userData), srcPath + u',' + dstPath,
                   userData);
}
