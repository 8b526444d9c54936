#pragma once
#include <functional>

#include "device/ConnectionPool.h"
#include "device/DeclinedRequests.h"
#include "device/RequestTransport.h"

class Brevant;
class QNetworkAccessManager;
class QVHTTPSocket;

// The requests of a controller: HTTP through this transport's pool of connections. A device on no
// network of this computer declines them: a listener hears a time-out from the event loop.
class HTTPRequests : public RequestTransport {
public:
    // freed: one of the connections has been given back.
    HTTPRequests(Brevant &device, std::function<void()> freed);
    // Requests still under way hear nothing more.
    ~HTTPRequests() override;

    RequestSent Send(const QString &path, qint64 requestType, QVHTTPListener *listener, const QVariant &userData,
                     bool once) override;
    RequestSent UploadFirmware(const QString &imageFile, QVHTTPListener *listener) override;
    void Forget(const QVHTTPListener *listener) override { mDeclined.Forget(listener); }

    // Busy connections, for callers that wait for the device to settle.
    int Busy() const { return mPool.Busy(); }
    // A listener that goes hears none of the outcomes of its requests under way.
    void DequeueRequestsForListener(QVHTTPListener *listener);
    // Every request under way stops and hears nothing more.
    void ReleaseAll();

private:
    // A free connection, or none (logged) when every one is busy.
    QVHTTPSocket *NextAvailableSocket();
    bool IsURLInQueue(const QString &url) const;

    Brevant &mDevice;
    QNetworkAccessManager *mNetwork;
    ConnectionPool<QVHTTPSocket> mPool;
    DeclinedRequests mDeclined;
};
