#pragma once
#include <QPointer>
#include <QString>
#include <functional>

#include "device/RequestOutcome.h"

class DeviceRequestQueue;
class RequestReply;

// The reply of the one poll a view has on its way. Stopping withdraws it: the device drops the
// request, under way or waiting, and no late answer reaches a view that stopped.
class LivePollReply {
public:
    // A reply for the view's next poll, whose answer goes to take while owner lives. what names the
    // poll in the log.
    RequestReply *Make(QObject *owner, const QString &what, std::function<void(const RequestOutcome &)> take);
    void Withdraw(DeviceRequestQueue *device);

private:
    QPointer<RequestReply> mReply;
};
