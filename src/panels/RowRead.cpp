/*
 * Remembers a row's object and its text when a read is asked for, and compares both with what the
 * row holds once the answer is there. The references are weak, so a pending read keeps neither row
 * nor object alive.
 */
#include "panels/RowRead.h"

#include <QLoggingCategory>

#include "core/Logging.h"
#include "model/Resource.h"

RowRead::RowRead(const QVResourceListRowDataPtr &record)
{
    if (!record || !record->res)
        return;
    mRecord = record;
    mObject = record->res;
    mAsked = record->res->StringValue();
}

RowRead::Outcome RowRead::Take(const std::shared_ptr<Resource> &fresh,
                               const std::function<bool(const std::shared_ptr<Resource> &res)> &isUnsaved) const
{
    const QVResourceListRowDataPtr record = mRecord.lock();
    if (!record || !fresh)
        return Outcome::Gone;
    const std::shared_ptr<Resource> res = record->res;
    // Tested before the object comparison, so another object with unsaved edits gives Edited, not
    // Replaced.
    if (!res || record->unstored || (isUnsaved && isUnsaved(res))) {
        qCInfo(lcUi) << "a read of" << fresh->Path() << "was overtaken by an edit and is dropped";
        return Outcome::Edited;
    }
    if (res != mObject.lock()) {
        qCInfo(lcUi) << "a read of" << fresh->Path() << "came for an object its row no longer holds and is dropped";
        return Outcome::Replaced;
    }
    // An edit stored in the meantime passes the unsaved test, but its text differs.
    if (res->StringValue() != mAsked) {
        qCInfo(lcUi) << "a read of" << res->Path() << "was overtaken by an edit and is dropped";
        return Outcome::Edited;
    }
    if (fresh->valid)
        res->StringValue(fresh->StringValue());
    else
        res->valid = false;
    return Outcome::Taken;
}
