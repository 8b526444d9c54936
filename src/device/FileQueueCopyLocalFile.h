#pragma once
#include "device/FileQueueItem.h"

// Stores the bytes of a file of this computer at a device path, read as they are sent. A file that is
// missing, cannot be read (a folder too) or is too large fails the step with a code of its own.
class FileQueueCopyLocalFile : public FileQueueItem {
public:
    FileQueueCopyLocalFile(const QString &file, const QString &path, RequestReply *r)
        : dstPath(path), srcFile(file) { reply = r; }

    QString dstPath;
    QString srcFile;

    QString Description() const override;
    void Execute(ShowFileRequests *window) override;
    qint64 Acknowledgement() const override { return DeviceCodes::Ack::Stored; }
};
