#pragma once
#include <QString>
#include <QVariant>

#include "device/RequestSent.h"

class QVHTTPListener;

// The way a device's get, set and command requests go: to a controller over HTTP, or nowhere for an
// offline project, which declines each as a device that is not there.
class RequestTransport {
public:
    virtual ~RequestTransport() = default;

    // One request, path being the part of the address after the host (with its query). With once, a
    // request whose twin is still under way is NotSent.
    virtual RequestSent Send(const QString &path, qint64 requestType, QVHTTPListener *listener,
                             const QVariant &userData, bool once) = 0;
    // A firmware image of this computer; NotSent when it can't be read or sent.
    virtual RequestSent UploadFirmware(const QString &imageFile, QVHTTPListener *listener) = 0;
    // The outcomes of declined requests not yet delivered to listener are dropped.
    virtual void Forget(const QVHTTPListener *listener) = 0;
};
