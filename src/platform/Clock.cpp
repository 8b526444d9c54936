#include "platform/Clock.h"

namespace platform {

namespace {

const Clock &SystemClock()
{
    static const Clock clock;
    return clock;
}

const Clock *gInstalled = nullptr;

} // namespace

QDateTime Clock::LocalNow() const
{
    return QDateTime::currentDateTime();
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
