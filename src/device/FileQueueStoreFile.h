#pragma once
#include "device/FileQueueItem.h"

// Stores a block of bytes; the caller may change the block until the item runs.
class FileQueueStoreFile : public FileQueueItem {
public:
    FileQueueStoreFile(const QString &path, std::shared_ptr<QByteArray> bytes, RequestReply *r)
        : data(std::move(bytes)), dstPath(path) { reply = r; }

    std::shared_ptr<QByteArray> data;
    QString dstPath;

    QString Description() const override;
    void Execute(ShowFileRequests *window) override;
    qint64 Acknowledgement() const override { return DeviceCodes::Ack::Stored; }
};
