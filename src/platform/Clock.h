#pragma once
#include <QDateTime>

// The current local date and time, through one replaceable clock so tests can fix the moment.
namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime LocalNow() const;
    // Ticks of 1/60 second since the program started; never goes back.
    virtual qint64 Ticks() const;

    static const Clock &Current();
    // Installs clock (not owned) and answers the one it replaced; nullptr restores the system clock.
    static const Clock *Install(const Clock *clock);

protected:
    // Milliseconds since the program started, from a monotonic clock: what Ticks counts in.
    virtual qint64 ElapsedMs() const;
};

} // namespace platform
