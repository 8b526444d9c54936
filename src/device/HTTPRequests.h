#pragma once
#include <QDeadlineTimer>
#include <QObject>
#include <QTimer>
#include <QVariant>
#include <deque>
#include <optional>

#include "device/ConnectionPool.h"
#include "device/DeclinedRequests.h"
#include "device/ListenerPointer.h"
#include "device/QVHTTPSocket.h"
#include "device/RequestTransport.h"

class Brevant;
class QNetworkAccessManager;

// The requests of a controller: HTTP through this transport's pool of connections. A request made
// while every connection is busy waits for one, in the order made; one made while its twin is under
// way (a poll asked again) joins it and hears the same outcome. A request that changes the device (a
// command, a setting) has the device's time-out from the moment it was made: one still waiting when
// that time is up is never sent, and its listener hears so (DeviceCodes::NoConnectionInTime); one
// that goes has what is left of it to be answered. A device on no network of this computer declines
// them: a listener hears a time-out from the event loop.
class HTTPRequests : public QObject, public RequestTransport {
public:
    // The network layer carries at most this many requests to one host at a time and queues the rest
    // where no time-out can take them back unsent: the pool holds no more, so every request that waits
    // waits here.
    static constexpr int kConnections = 6;

    explicit HTTPRequests(Brevant &device);
    // Requests still under way or waiting hear nothing more.
    ~HTTPRequests() override;

    void Send(const QString &path, qint64 requestType, QVHTTPListener *listener, const QVariant &userData,
              bool once) override;
    void UploadFirmware(const QString &imageFile, QVHTTPListener *listener) override;
    void Forget(const QVHTTPListener *listener) override { mDeclined.Forget(listener); }

    // Busy connections and requests waiting for one, for callers that wait for the device to settle.
    int Busy() const { return mPool.Busy() + int(mWaiting.size()); }
    // A listener that goes hears none of the outcomes of its requests under way or waiting.
    void DequeueRequestsForListener(QVHTTPListener *listener);
    // Every request under way or waiting stops and hears nothing more.
    void ReleaseAll();

private:
    // A request that found no free connection. A firmware upload carries its image.
    struct Waiting {
        QString url;
        qint64 requestType = 0;
        ListenerPointer<QVHTTPListener> listener;
        QVariant userData;
        bool once = false;
        // Set for a request that changes the device: past it, the request is not sent.
        std::optional<QDeadlineTimer> deadline;
        bool upload = false;
        QString fileName;
        QByteArray image;
        // Requests that joined this one while it waited.
        std::vector<JoinedRequest> joined;
    };

    // A free connection, or none when every one is busy.
    QVHTTPSocket *NextAvailableSocket();
    void Start(QVHTTPSocket *socket, Waiting &request);
    // Joins a twin waiting, or under way with no answer begun; false when there is none.
    bool Join(const QString &url, qint64 requestType, QVHTTPListener *listener, const QVariant &userData);
    void Wait(Waiting request);
    void ConnectionFreed();
    void ServeWaiting();
    // Those waiting whose time is up leave unsent; the expiry timer is set for the next.
    void ExpireWaiting();
    void ScheduleExpiry();

    Brevant &mDevice;
    QNetworkAccessManager *mNetwork;
    ConnectionPool<QVHTTPSocket> mPool;
    DeclinedRequests mDeclined;
    std::deque<Waiting> mWaiting;
    QTimer mExpiry;
    bool mServePosted = false;
};
