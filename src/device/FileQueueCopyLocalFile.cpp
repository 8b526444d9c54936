#include "device/FileQueueCopyLocalFile.h"

#include <QFile>
#include <QFileInfo>

#include "core/Logging.h"
#include "core/StringExtensions.h"
#include "device/DeviceCodes.h"
#include "device/ShowFileRequests.h"
#include "device/TransportCodes.h"

QString FileQueueCopyLocalFile::Description() const
{
    return QStringLiteral("Copy ") + StringExtensions::PathLeaf(srcFile) + QStringLiteral(" to ") + dstPath;
}

// Only the file's kind and size are looked at here; its bytes are read as the request sends them,
// so a large file never holds the window that runs the queue.
void FileQueueCopyLocalFile::Execute(ShowFileRequests *window)
{
    auto file = std::make_unique<QFile>(srcFile);
    const QFileInfo info(srcFile);
    qint64 failure = 0;
    if (!info.exists())
        failure = DeviceCodes::LocalFileMissing;
    else if (!info.isFile() || !file->open(QIODevice::ReadOnly))
        failure = TransportCodes::LocalFileUnreadable;
    else if (file->size() > DeviceCodes::kLocalFileMaxBytes)
        failure = DeviceCodes::LocalFileTooLarge;
    if (failure) {
        // The step's failure, reported like any other: its reply hears it once.
        qCWarning(lcDevice).noquote() << "cannot copy" << srcFile << "to" << dstPath << "code" << failure;
        FailFileRequestLater(Reply(), RequestOutcome::FromCode({}, failure), dstPath, QVariant());
        return;
    }
    const qint64 size = file->size();
    window->RequestStoreLocalFile(dstPath, std::move(file), size, Reply());
}
