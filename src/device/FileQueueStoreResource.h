#pragma once
#include "device/FileQueueItem.h"

// Stores a show object as it is when the item runs.
class FileQueueStoreResource : public FileQueueItem {
public:
    FileQueueStoreResource(std::shared_ptr<Resource> object, RequestReply *r)
        : res(std::move(object)) { reply = r; }

    std::shared_ptr<Resource> res;

    QString Description() const override;
    void Execute(ShowFileRequests *window) override;
    qint64 Acknowledgement() const override { return DeviceCodes::Ack::Stored; }
};
