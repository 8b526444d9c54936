#pragma once
#include "device/FileQueueItem.h"

// Creates a folder; its path ends in "/".
class FileQueueCreateDirectory : public FileQueueItem {
public:
    FileQueueCreateDirectory(const QString &path, RequestReply *r)
        : dstPath(path) { reply = r; }

    QString dstPath;

    QString Description() const override;
    void Execute(ShowFileRequests *window) override;
    qint64 Acknowledgement() const override { return DeviceCodes::Ack::FolderCreated; }
    // A controller answers a folder that is there already with 405.
    bool Excuses(qint64 errorCode) const override { return errorCode == DeviceCodes::MethodNotAllowed; }
};
