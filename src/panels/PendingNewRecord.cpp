/*
 * Matches records against one held by number and weak pointer, so holding it does not keep it
 * alive.
 */
#include "panels/PendingNewRecord.h"

#include "model/Resource.h"

bool PendingNewRecord::Is(const std::shared_ptr<Resource> &res) const
{
    // Drop resets only the number, so the pointer alone would still match.
    return HasNumberOf(res) && res == mObject.lock();
}

bool PendingNewRecord::HasNumberOf(const std::shared_ptr<Resource> &res) const
{
    return res && mNumber >= 0 && res->resID == mNumber;
}

void PendingNewRecord::Hold(int64_t number, const std::shared_ptr<Resource> &res)
{
    mNumber = number;
    mObject = res;
}
