#pragma once

class RequestReply;

// The device's bookkeeping of requests under way, for a page that leaves or waits for quiet.
class DeviceRequestQueue {
public:
    // The requests of reply under way or waiting hear nothing more (RequestReply::Withdraw ends the
    // reply too).
    virtual void DequeueRequestsOf(RequestReply *reply) = 0;
    // File requests under way or waiting for a connection: a page waits for none before it reloads
    // the show.
    virtual int BusyWebDAVSockets() const = 0;

protected:
    ~DeviceRequestQueue() = default;
};
