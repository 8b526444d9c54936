#include "device/FileQueueCreateDirectory.h"

#include "device/EditorWindowRequests.h"

QString FileQueueCreateDirectory::Description() const
{
    return QStringLiteral("Create directoty ") + dstPath;
}

bool FileQueueCreateDirectory::Execute(EditorWindowRequests *window)
{
    return Started(window->RequestCreateDirectory(dstPath, listener.get(), dstPath), dstPath, dstPath);
}
