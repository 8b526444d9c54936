#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <ctime>

// Notes every turn of the event loop by a timer of one millisecond; the longest gap between two
// ticks is the longest time the loop could not answer the user. On a busy machine that gap also holds
// the time the system gave the thread to others, so the processor time the thread itself spent in the
// longest of its gaps is noted too: that is the program's own share.
class LoopStallMeter : public QObject {
public:
    LoopStallMeter()
    {
        mTimer.setTimerType(Qt::PreciseTimer);
        mTimer.setInterval(1);
        connect(&mTimer, &QTimer::timeout, this, [this] { Tick(); });
    }
    void Start()
    {
        mLongestNs = 0;
        mLongestCpuNs = 0;
        mTicks = 0;
        mClock.start();
        mLast = 0;
        mLastCpu = ThreadCpuNs();
        mTimer.start();
    }
    void Stop()
    {
        Tick();
        mTimer.stop();
    }
    double LongestMs() const { return double(mLongestNs) / 1e6; }
    double LongestCpuMs() const { return double(mLongestCpuNs) / 1e6; }
    qint64 Ticks() const { return mTicks; }

private:
    void Tick()
    {
        const qint64 now = mClock.nsecsElapsed();
        const qint64 cpu = ThreadCpuNs();
        mLongestNs = std::max(mLongestNs, now - mLast);
        mLongestCpuNs = std::max(mLongestCpuNs, cpu - mLastCpu);
        mLast = now;
        mLastCpu = cpu;
        ++mTicks;
    }
    static qint64 ThreadCpuNs()
    {
        timespec t{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
    }
    QTimer mTimer;
    QElapsedTimer mClock;
    qint64 mLast = 0;
    qint64 mLongestNs = 0;
    qint64 mLastCpu = 0;
    qint64 mLongestCpuNs = 0;
    qint64 mTicks = 0;
};
