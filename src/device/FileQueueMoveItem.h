#pragma once
#include "device/FileQueueItem.h"

// Moves a file; its user data is the two paths joined by "|".
class FileQueueMoveItem : public FileQueueItem {
public:
    FileQueueMoveItem(const QString &from, const QString &to, OnExisting existing, RequestReply *r)
        : dstPath(to), srcPath(from), onExisting(existing) { reply = r; }

    QString dstPath;
    QString srcPath;
    OnExisting onExisting;

    QString Description() const override;
    void Execute(ShowFileRequests *window) override;
    qint64 Acknowledgement() const override { return DeviceCodes::Ack::Moved; }
};
