#pragma once
#include "device/RequestTransport.h"

class Brevant;

// The requests of a controller: HTTP through the device's pool of connections. A device on no
// network of this computer answers a listener at once with a time-out.
class HTTPRequests : public RequestTransport {
public:
    explicit HTTPRequests(Brevant &device) : mDevice(device) {}

    RequestSent Send(const QString &path, qint64 requestType, QVHTTPListener *listener, const QVariant &userData,
                     bool once) override;
    RequestSent UploadFirmware(const QString &imageFile, QVHTTPListener *listener) override;

private:
    Brevant &mDevice;
};
