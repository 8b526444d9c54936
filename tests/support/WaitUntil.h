#pragma once
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <functional>

// Runs the event loop until condition holds or timeoutMs passes; answers the condition's last value.
// Its answer must be checked: a wait that timed out is a failure of the test, not a pause.
// Between events the thread sleeps, waking at least every few milliseconds for a condition that no
// event of its own announces (a file another process writes, a thread's count): a wait that spun
// would take the processor from the servers and helpers the test waits on.
[[nodiscard]] inline bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 5000)
{
    constexpr qint64 kWakeMs = 5;
    QDeadlineTimer deadline(timeoutMs);
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    while (!condition()) {
        if (deadline.hasExpired())
            return condition();
        wake.start(int(std::clamp<qint64>(deadline.remainingTime(), 0, kWakeMs)));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        // And whatever else is already there, before the condition is asked again.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}
