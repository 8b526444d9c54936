#pragma once
#include "device/RequestTransport.h"

// The requests of an offline project: there is no device, and every listener hears so at once.
class OfflineRequests : public RequestTransport {
public:
    RequestSent Send(const QString &path, qint64 requestType, QVHTTPListener *listener, const QVariant &userData,
                     bool once) override;
    RequestSent UploadFirmware(const QString &imageFile, QVHTTPListener *listener) override;
};
