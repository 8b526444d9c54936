#include "panels/RecordRowStates.h"

#include "core/Logging.h"
#include "device/DeviceCodes.h"
#include "model/Resource.h"
#include "panels/ObjectStore.h"

namespace RecordRowStates {

std::shared_ptr<Resource> SavedCopy(const std::shared_ptr<Resource> &res)
{
    if (!res)
        return nullptr;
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
    res.newResID = typed == number ? -1 : typed;
    if (renumbered)
        renumbered->resID = number;
    record.unstored = true;
}

bool KeepDeclined(QVResourceListRowData &record, Resource &res, bool neverStored, bool asked)
{
    res.newResID = -1;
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
    return [res = std::move(res), read = std::move(read), found = std::move(found)](bool there,
                                                                                   const QByteArray &held) {
        ShowWrite::Laid laid;
        CardRecord card;
        if (there && res) {
            card.held = SavedCopy(res);
            card.held->StringValue(held);
        }
        if (card.held && !card.held->valid) {
            qCWarning(lcUi).noquote() << "the file" << res->Path() << "as the card holds it now holds no whole record";
            laid.then = ShowWrite::Laid::Then::Refuse;
            laid.refusal = RequestOutcome::NotSent(DeviceCodes::FileNotWhole);
            return laid;
        }
        if (card.held && read && card.held->StringValue() != read->StringValue()) {
            qCInfo(lcUi).noquote() << "the file" << res->Path()
                                   << "changed on the card since it was read: the edits go over what it holds now";
            LayEditsOver(*res, *read, *card.held);
            card.laid = true;
            if (res->StringValue() == held)
                laid.then = ShowWrite::Laid::Then::Nothing;
        }
        if (found)
            found(card);
        return laid;
    };
}

} // namespace RecordRowStates
