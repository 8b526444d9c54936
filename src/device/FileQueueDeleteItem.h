#pragma once
#include "device/FileQueueItem.h"

// Deletes a file or a folder.
class FileQueueDeleteItem : public FileQueueItem {
public:
    FileQueueDeleteItem(const QString &p, RequestReply *r)
        : path(p) { reply = r; }

    QString path;

    QString Description() const override;
    void Execute(ShowFileRequests *window) override;
    qint64 Acknowledgement() const override { return DeviceCodes::Ack::Deleted; }
};
