/*
 * Serves the time from an installed clock or, without one, from a shared system clock; ticks
 * derive from one monotonic timer.
 */
#include "platform/Clock.h"

#include <QElapsedTimer>

namespace platform {

namespace {

const Clock &SystemClock()
{
    static const Clock clock;
    return clock;
}

const Clock *gInstalled = nullptr;

// Started with the first static initialisation of this library, which is the program's start-up.
const QElapsedTimer &StartUp()
{
    static const QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}
// Forces the timer to start during static initialisation; otherwise it would start at the first
// question for the time.
const QElapsedTimer &gStartUp = StartUp();

} // namespace

QDateTime Clock::LocalNow() const
{
    return QDateTime::currentDateTime();
}

qint64 Clock::Ticks() const
{
    // Multiplied first to keep the fraction: 50 ms gives 3 ticks, where dividing first gives 0.
    return ElapsedMs() * 60 / 1000;
}

qint64 Clock::ElapsedMs() const
{
    return StartUp().elapsed();
}

const Clock &Clock::Current()
{
    return gInstalled ? *gInstalled : SystemClock();
}

const Clock *Clock::Install(const Clock *clock)
{
    const Clock *previous = gInstalled;
    gInstalled = clock;
    return previous;
}

} // namespace platform
