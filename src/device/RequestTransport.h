#pragma once
#include <QString>
#include <QVariant>

class QVHTTPListener;

// The way a device's get, set and command requests go: to a controller over HTTP, or nowhere for an
// offline project, which declines each as a device that is not there. Every request ends in one
// outcome its listener hears from the event loop, after the call has returned, also one that could
// not go (its reason then says why); a request without a listener that fails is logged.
class RequestTransport {
public:
    virtual ~RequestTransport() = default;

    // One request, path being the part of the address after the host (with its query). With once, a
    // request whose twin is still under way joins it and hears its outcome.
    virtual void Send(const QString &path, qint64 requestType, QVHTTPListener *listener, const QVariant &userData,
                      bool once) = 0;
    // A firmware image of this computer; one that can't be read whole is not sent.
    virtual void UploadFirmware(const QString &imageFile, QVHTTPListener *listener) = 0;
    // The outcomes of declined requests not yet delivered to listener are dropped.
    virtual void Forget(const QVHTTPListener *listener) = 0;
};
