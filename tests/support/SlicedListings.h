#pragma once
#include <QtGlobal>

#include "device/ListingSlice.h"

// While it lives, every listing is handed over in slices of the share given (0: one entry a slice,
// each from the event loop; Whole: all at once, in one turn, as one that fits in a slice goes); the
// program's own share comes back after.
class SlicedListings {
public:
    static constexpr qint64 kWhole = qint64(1) << 40;

    explicit SlicedListings(qint64 budgetUs = 0) : mSaved(ListingSlice::BudgetUs())
    {
        ListingSlice::SetBudgetUs(budgetUs);
    }
    ~SlicedListings() { ListingSlice::SetBudgetUs(mSaved); }
    SlicedListings(const SlicedListings &) = delete;
    SlicedListings &operator=(const SlicedListings &) = delete;

private:
    qint64 mSaved;
};
