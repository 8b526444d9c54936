#include "device/FileQueueStoreFile.h"

#include "device/ShowFileRequests.h"

QString FileQueueStoreFile::Description() const
{
    return QStringLiteral("Store ") + dstPath;
}

void FileQueueStoreFile::Execute(ShowFileRequests *window)
{
    // What is stored is what the block holds when the item runs.
    window->RequestStoreFile(dstPath, data ? *data : QByteArray(), Reply());
}
