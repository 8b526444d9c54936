#pragma once
#include "device/FileQueueItem.h"

// Stores a show object as it is when the item runs.
class FileQueueStoreResource : public FileQueueItem {
public:
    FileQueueStoreResource(std::shared_ptr<Resource> object, QVWebDAVListener *l)
        : res(std::move(object)) { listener = l; }

    std::shared_ptr<Resource> res;

    QString Description() const override;
    void Execute(ShowFileRequests *window) override;
    qint64 Acknowledgement() const override { return DeviceCodes::Ack::Stored; }
};
