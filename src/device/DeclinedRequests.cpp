/*
 * Queues declined outcomes and posts one Deliver call for all that gather before it runs, with
 * mPosted recording that such a call is on its way.
 */
#include "device/DeclinedRequests.h"

#include <QPointer>

void DeclinedRequests::Answer(QVHTTPListener *listener, qint64 requestType, const QVariant &userData,
                              RequestOutcome outcome)
{
    if (!listener)
        return;
    mHeld.push_back({ListenerPointer<QVHTTPListener>(listener), requestType, userData, std::move(outcome)});
    if (std::exchange(mPosted, true))
        return;
    QMetaObject::invokeMethod(this, &DeclinedRequests::Deliver, Qt::QueuedConnection);
}

void DeclinedRequests::Forget(const QVHTTPListener *listener)
{
    std::erase_if(mHeld, [listener](const HeldOutcome &held) { return held.listener.Is(listener); });
}

void DeclinedRequests::Deliver()
{
    // Cleared before the handlers run, so that an Answer made from one of them posts the next
    // delivery itself.
    mPosted = false;
    QPointer<DeclinedRequests> alive(this);
    // Only those held now: one declined from a listener's own handler waits for the next turn.
    for (qsizetype count = Held(); count > 0 && !mHeld.empty(); --count) {
        HeldOutcome held = std::move(mHeld.front());
        // Off the queue before the call, since the handler may add to mHeld or shrink it through
        // Forget.
        mHeld.pop_front();
        if (QVHTTPListener *listener = held.listener.get())
            listener->HTTP_Complete(held.outcome, held.requestType, held.userData);
        // The handler may have deleted this object: no member may be touched after that.
        if (!alive)
            return;
    }
    if (!mHeld.empty() && !std::exchange(mPosted, true))
        QMetaObject::invokeMethod(this, &DeclinedRequests::Deliver, Qt::QueuedConnection);
}
