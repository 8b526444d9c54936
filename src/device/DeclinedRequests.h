#pragma once
#include <QObject>
#include <QVariant>
#include <deque>

#include "device/ListenerPointer.h"
#include "device/QVHTTPListener.h"
#include "device/RequestOutcome.h"

// The outcomes of requests a transport declined before they went (a device on no network of this
// computer, an offline project), held until the event loop hands each to its listener in the order
// declined: a listener never hears inside its own request call.
class DeclinedRequests : public QObject {
public:
    void Answer(QVHTTPListener *listener, qint64 requestType, const QVariant &userData, RequestOutcome outcome);
    // A listener whose requests were dequeued hears none of its held outcomes.
    void Forget(const QVHTTPListener *listener);
    qsizetype Held() const { return qsizetype(mHeld.size()); }

private:
    void Deliver();

    struct HeldOutcome {
        ListenerPointer<QVHTTPListener> listener;
        qint64 requestType = 0;
        QVariant userData;
        RequestOutcome outcome;
    };
    std::deque<HeldOutcome> mHeld;
    bool mPosted = false;
};
