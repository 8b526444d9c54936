/*
 * Keeps a row's marks and its record's numbers in step around a store. NotStored and KeepDeclined
 * mark the row as holding an edit, EditToApply and HoldsDeclined read those marks back, and Revert
 * replaces the record with a clone of resCopy. OverTheCard instead builds the callback that a
 * store runs on the file's present text, with SavedCopy supplying a record to read that text into.
 */
#include "panels/RecordRowStates.h"

#include "device/StoreOverCard.h"
#include "model/Resource.h"
#include "panels/ObjectStore.h"

namespace RecordRowStates {

std::shared_ptr<Resource> SavedCopy(const std::shared_ptr<Resource> &res)
{
    if (!res)
        return nullptr;
    // The kind is set again on the clone, so callers need not count on Clone carrying it.
    std::shared_ptr<Resource> copy = res->Clone();
    if (copy)
        copy->resType = res->resType;
    return copy;
}

std::shared_ptr<Resource> BlankPlace(const Resource &res)
{
    std::shared_ptr<Resource> blank = res.NewInstance();
    blank->resID = res.resID;
    blank->resType = res.resType;
    blank->directory = res.directory;
    return blank;
}

bool WithoutOwnFile(const QVResourceListRowData &record)
{
    return record.newRecord || (record.withoutFile && !record.resCopy);
}

void NotStored(QVResourceListRowData &record, Resource &res, int64_t number, int64_t typed,
               QVResourceListRowData *renumbered)
{
    res.resID = number;
    // With number 5, a typed 9 stays pending in newResID; a typed 5 is no change and becomes -1.
    res.newResID = typed == number ? -1 : typed;
    if (renumbered)
        renumbered->resID = number;
    record.unstored = true;
}

bool KeepDeclined(QVResourceListRowData &record, Resource &res, bool neverStored, bool asked)
{
    res.newResID = -1;
    // neverStored skips the comparison, so such a record stays an edit even when it equals
    // resCopy.
    if (!neverStored && record.resCopy && res.IsEqualTo(record.resCopy.get()))
        return false;
    record.unstored = true;
    record.refusedSent = res.StringValue();
    record.refusedNumber = res.resID;
    record.declined = asked;
    return true;
}

bool HoldsDeclined(const QVResourceListRowData &record)
{
    return record.declined && EditToApply(record) && ObjectStore::RefusedAsIs(record);
}

bool HoldsDeclined(const QVResourceListRowDataPtr &record)
{
    return record && HoldsDeclined(*record);
}

bool EditToApply(const QVResourceListRowData &record)
{
    return record.res && record.unstored && record.storing == 0;
}

bool Revert(QVResourceListRowData &record)
{
    if (!record.res || !record.resCopy)
        return false;
    const int64_t kind = record.res->resType;
    record.res = record.resCopy->Clone();
    if (!record.res)
        return false;
    record.res->resType = kind;
    record.res->newResID = -1;
    // What the row holds is what the device holds again, unless a store is still under way.
    if (record.storing == 0)
        record.unstored = false;
    return true;
}

ShowWrite::LayOver OverTheCard(std::shared_ptr<Resource> res, std::shared_ptr<const Resource> read,
                               std::function<void(const CardRecord &found)> found)
{
    // The callback shares res, so edits laid over the card's record show in the caller's record
    // too.
    return [res = std::move(res), read = std::move(read), found = std::move(found)](bool there,
                                                                                   const QByteArray &held) {
        if (!res)
            return ShowWrite::Laid{};
        CardRecord card;
        if (there) {
            // Starts as a copy of res to have its class, number and kind; the file's text is then
            // read into it.
            card.held = SavedCopy(res);
            card.held->StringValue(held);
        }
        // A record's part of the rule: compared and laid as records, whole as its kind says, stored
        // again whole where its file has gone. Never read, any whole record there counts as read.
        StoreOverCard::Kind kind;
        // The callbacks in kind refer to locals of this call, so kind must not be kept beyond it.
        kind.asRead = [&card, &read](bool, const QByteArray &) {
            return !read || (card.held && card.held->StringValue() == read->StringValue());
        };
        kind.notWhole = [&card](const QByteArray &) {
            return card.held->valid ? QString() : QStringLiteral("it holds no record of its kind");
        };
        // Needs both read and card.held, so it may run only where a file was there and asRead
        // answered false.
        kind.lay = [&card, &read, &res](bool, const QByteArray &) {
            LayEditsOver(*res, *read, *card.held);
            return res->StringValue();
        };
        kind.byRange = res->Range().has_value();
        const StoreOverCard::Decision decided = StoreOverCard::Decide(kind, {}, there, held, res->Path());
        // found is not called for a refused file.
        if (decided.found == StoreOverCard::Found::NotWhole)
            return decided.laid;
        card.laid = decided.found == StoreOverCard::Found::Changed;
        if (found)
            found(card);
        return decided.laid;
    };
}

} // namespace RecordRowStates
