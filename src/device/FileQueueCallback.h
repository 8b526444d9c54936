#pragma once
#include "device/FileQueueItem.h"

// A step of the caller's own: makes no request and brings no reply.
class FileQueueCallback : public FileQueueItem {
public:
    FileQueueCallback(CallbackMethod method, const QVariant &data)
        : callback(std::move(method)), userData(data) {}

    CallbackMethod callback;
    QVariant userData;

    QString Description() const override;
    void Execute(ShowFileRequests *window) override;
    bool OwesReply() const override { return false; }
};
