#pragma once

class QVHTTPListener;

// The device's bookkeeping of requests under way, for a page that leaves or waits for quiet.
class DeviceRequestQueue {
public:
    // A listener that goes hears none of the outcomes of its requests under way.
    virtual void DequeueRequestsForListener(QVHTTPListener *listener) = 0;
    // File requests under way or waiting for a connection: a page waits for none before it reloads
    // the show.
    virtual int BusyWebDAVSockets() const = 0;

protected:
    ~DeviceRequestQueue() = default;
};
