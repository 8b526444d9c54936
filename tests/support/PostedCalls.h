#pragma once
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <limits>

#include "WaitUntil.h"

// Posts a marker behind every event already posted to this thread's event loop, at a priority below
// all of them (queued slots, zero-time single shots such as a deferred notice, a widget's update
// request), and waits until it has been delivered: whatever was posted before it has run too.
// Judge "nothing more came of it" after this, never after a bare spin of the loop.
[[nodiscard]] inline bool PostedCallsDone(int timeoutMs = 5000)
{
    class Marker : public QObject {
    public:
        static QEvent::Type Type()
        {
            static const auto type = QEvent::Type(QEvent::registerEventType());
            return type;
        }
        bool delivered = false;

    protected:
        bool event(QEvent *event) override
        {
            if (event->type() != Type())
                return QObject::event(event);
            delivered = true;
            return true;
        }
    } marker;
    QCoreApplication::postEvent(&marker, new QEvent(Marker::Type()), std::numeric_limits<int>::min());
    return waitUntil([&marker] { return marker.delivered; }, timeoutMs);
}
