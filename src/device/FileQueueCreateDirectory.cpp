#include "device/FileQueueCreateDirectory.h"

#include "device/ShowFileRequests.h"

QString FileQueueCreateDirectory::Description() const
{
    return QStringLiteral("Create directoty ") + dstPath;
}

bool FileQueueCreateDirectory::Execute(ShowFileRequests *window)
{
    return Started(window->RequestCreateDirectory(dstPath, listener.get(), dstPath), dstPath, dstPath);
}
