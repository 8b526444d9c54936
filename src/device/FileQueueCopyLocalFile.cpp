#include "device/FileQueueCopyLocalFile.h"

#include <QFile>

#include "core/StringExtensions.h"
#include "device/EditorWindowRequests.h"

QString FileQueueCopyLocalFile::Description() const
{
    return QStringLiteral("Copy ") + StringExtensions::PathLeaf(srcFile) + QStringLiteral(" to ") + dstPath;
}

bool FileQueueCopyLocalFile::Execute(EditorWindowRequests *window)
{
    QFile file(srcFile);
    if (!file.open(QIODevice::ReadOnly)) {
        // A local file that cannot be read is the step's failure, reported like any other.
        if (listener)
            listener->FILE_ReceiveError(404, dstPath, dstPath);
        return false;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    return Started(window->RequestStoreFile(dstPath, bytes, listener.get(), dstPath), dstPath, dstPath);
}
