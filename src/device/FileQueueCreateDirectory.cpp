#include "device/FileQueueCreateDirectory.h"

#include "device/ShowFileRequests.h"

QString FileQueueCreateDirectory::Description() const
{
    return QStringLiteral("Create directoty ") + dstPath;
}

void FileQueueCreateDirectory::Execute(ShowFileRequests *window)
{
    window->RequestCreateDirectory(dstPath, Reply());
}
