#pragma once
#include <QElapsedTimer>
#include <QtGlobal>

// One turn's share of the event loop for handing a listing over: a folder of thousands of entries is
// read and handed to its listener a slice at a time, each slice from the event loop, so that the
// window goes on answering between two of them. A slice always takes its first entry.
class ListingSlice {
public:
    // What a slice may take; a few milliseconds, so that the event loop runs often enough for the
    // user and seldom enough that the turns between slices cost little.
    static constexpr qint64 kDefaultBudgetUs = 4000;

    ListingSlice() { mClock.start(); }
    // The slice has had its share: the entry after this one waits for the next turn.
    bool Spent() const { return mClock.nsecsElapsed() >= sBudgetUs * 1000; }

    // For tests: 0 hands over one entry a turn; a share longer than any listing takes, all at once.
    static void SetBudgetUs(qint64 us) { sBudgetUs = us; }
    static qint64 BudgetUs() { return sBudgetUs; }

private:
    QElapsedTimer mClock;
    static inline qint64 sBudgetUs = kDefaultBudgetUs;
};
