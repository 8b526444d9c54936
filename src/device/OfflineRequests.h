#pragma once
#include "device/DeclinedRequests.h"
#include "device/RequestTransport.h"

// The requests of an offline project: there is no device, and every listener hears so from the
// event loop.
class OfflineRequests : public RequestTransport {
public:
    void Send(const QString &path, qint64 requestType, QVHTTPListener *listener, const QVariant &userData,
              bool once) override;
    void UploadFirmware(const QString &imageFile, QVHTTPListener *listener) override;
    void Forget(const QVHTTPListener *listener) override { mDeclined.Forget(listener); }

private:
    DeclinedRequests mDeclined;
};
