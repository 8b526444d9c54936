#include "device/FileQueueStoreFile.h"

#include "device/ShowFileRequests.h"

QString FileQueueStoreFile::Description() const
{
    return QStringLiteral("Store ") + dstPath;
}

bool FileQueueStoreFile::Execute(ShowFileRequests *window)
{
    // What is stored is what the block holds when the item runs.
    const QByteArray bytes = data ? *data : QByteArray();
    return Started(window->RequestStoreFile(dstPath, bytes, listener.get(), dstPath), dstPath, dstPath);
}
