#pragma once
#include "device/FileQueueItem.h"

// Stores a show object new to the device, under a number its page did not list: the device is asked
// for that file first, and only its answer that there is none (404) lets the store go, which then
// keeps a file that comes meanwhile (storeKeepsExisting, for this store only). A file there is kept
// and the item fails as not sent, with DeviceCodes::NumberTaken, unless it holds exactly own: what an
// earlier store of the same object sent and never heard back of, which is stored over.
class FileQueueStoreNewResource : public FileQueueItem {
public:
    FileQueueStoreNewResource(std::shared_ptr<Resource> object, QByteArray ownEarlier, RequestReply *r)
        : res(std::move(object)), own(std::move(ownEarlier)) { reply = r; }

    std::shared_ptr<Resource> res;
    QByteArray own;

    QString Description() const override;
    void Execute(ShowFileRequests *window) override;
    qint64 Acknowledgement() const override { return DeviceCodes::Ack::Stored; }
};
