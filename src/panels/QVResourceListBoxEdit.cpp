#include "core/Logging.h"
#include "device/DeviceCodes.h"
#include "device/RequestOutcome.h"
#include "device/ShowFileRequests.h"
#include "device/ShowWrite.h"
#include "model/CueResource.h"
#include "model/Resource.h"
#include "panels/FolderListing.h"
#include "panels/ObjectStore.h"
#include "panels/OverwriteQuestion.h"
#include "panels/QVResourceListBox.h"
#include "device/RequestReply.h"
#include "panels/ResourceBundle.h"
#include "platform/Keys.h"
#include "platform/MenuModel.h"
#include "platform/Ui.h"
#include "support/DeferredNotice.h"

// The Edit menu's Cut, Copy and Paste of show objects, the delete keys, and the guards of the writes
// the overwrite questions ask about.

namespace {

// The guard of a write the user may have been asked about; none when declined.
std::optional<ShowWrite::Taken> ListGuardOf(OverwriteQuestion::Answer answer)
{
    if (answer == OverwriteQuestion::Answer::Declined)
        return std::nullopt;
    return OverwriteQuestion::Guard(answer);
}

} // namespace

void QVResourceListBox::Event_EnableMenuItems()
{
    if (EnableMenuItems && EnableMenuItems())
        return;
    platform::MenuModel &menu = platform::MenuModel::Shared();
    menu.SetEnabled(QStringLiteral("EditCut"), SelCount() > 0);
    menu.SetEnabled(QStringLiteral("EditCopy"), SelCount() > 0);
    menu.SetEnabled(QStringLiteral("EditPaste"), ResourceBundle::IsClassAvailable(className));
}

bool QVResourceListBox::Event_HandleEditCopy()
{
    return CopyResource(false);
}

bool QVResourceListBox::Event_HandleEditCut()
{
    return CopyResource(true);
}

bool QVResourceListBox::CopyResource(bool cut)
{
    // Nothing is deleted from a folder that has gone.
    if (cut && HasFolderGone()) {
        platform::Ui::Current().Beep();
        return true;
    }
    const int row = selectedRow();
    auto record = rowData(row);
    // A row still loading holds an empty object: copying it would put a blank on the clipboard,
    // and cutting it would delete the real file.
    if (!record || !record->res || record->loading) {
        platform::Ui::Current().Beep();
        return true;
    }
    const std::shared_ptr<Resource> res = record->res;
    if (res->PartiallyLoaded()) {
        platform::Ui::Current().Beep();
        platform::Ui::Current().Message(this, QStringLiteral("Copying large streaming cues is not currently implemented."));
        return true;
    }
    ResourceBundle bundle;
    bundle.AddResource(res, record->resID, res->resType);
    bundle.CopyToClipboard();
    if (cut && ForgetNeverStored && ForgetNeverStored(res))
        return true;
    if (cut) {
        // The row goes when the delete's acknowledgement has the folder listed again.
        ShowFileRequests *window = fileRequests();
        auto *reply =
            RequestReply::ForChange(this, QStringLiteral("the deletion of ") + res->Path(), DeviceCodes::Ack::Deleted);
        reply->acknowledged = [this](const QString &) { RefreshListing(-1); };
        // A cut whose delete failed: the object stays, on the device and in its row.
        reply->failed = [this](const RequestOutcome &outcome, const QString &errorPath) {
            DeferredNotice::TellFailure(this, QStringLiteral("\"%1\" could not be deleted.").arg(errorPath), outcome);
        };
        ShowWrite::Delete(res->Path()).Send(window, reply);
    }
    return true;
}

bool QVResourceListBox::Event_HandleEditPaste()
{
    // Nothing is stored into a folder that has gone.
    if (HasFolderGone()) {
        platform::Ui::Current().Beep();
        return true;
    }
    std::unique_ptr<ResourceBundle> bundle = ResourceBundle::GetFromClipboard();
    if (!bundle)
        return false;
    for (const auto &entry : bundle->res) {
        if (entry)
            PasteOneResource(entry);
    }
    return true;
}

void QVResourceListBox::PasteOneResource(const std::shared_ptr<Resource> &res)
{
    if (PasteResource && PasteResource(res))
        return;
    // Only objects of this list's kind belong in its folder; others in a mixed bundle are left out.
    if (className.isEmpty() || res->ClassName() != className)
        return;

    // Only a number the list shows, and the user agreed to, may have its file replaced.
    const OverwriteQuestion::Answer answer = OverwriteQuestion::Paste(resourceName, res->IDString(), true)
                                                 .Ask(RowWithID(res->resID, QString(), 0) >= 0, window());
    if (answer == OverwriteQuestion::Answer::Declined)
        return;
    if (answer == OverwriteQuestion::Answer::AsNew) {
        int64_t number = HighestID(QString()) + 1;
        auto *cue = dynamic_cast<CueResource *>(res.get());
        if (cue && cue->type != CueResource::kPreset)
            number = (number + 99) / 100 * 100;
        res->resID = number;
    } else if (answer == OverwriteQuestion::Answer::Replace) {
        // A listing may have moved or removed the row while the question was up: find it again.
        // Gone, the object is filed as a new row below.
        if (auto record = rowData(RowWithID(res->resID, QString(), 0)))
            record->res = res;
    }
    const bool replaces = answer == OverwriteQuestion::Answer::Replace;
    AddResourceWithID(res->resID, res, QString(), 0, QDateTime());
    const int row = RowWithID(res->resID, QString(), 0);
    // The row shows the pasted object at once; it counts as stored only once the device says so.
    auto *store = new ObjectStore(fileRequests(), resourceName + u' ' + res->IDString(), this);
    store->row(rowData(row));
    store->tellsFailure = StoreFailed;
    // A file the list did not show kept the paste out: listed, it shows.
    store->failed = [this, pasted = std::weak_ptr(rowData(row))](const RequestOutcome &outcome) {
        if (const QVResourceListRowDataPtr record = pasted.lock())
            emit PasteNotStored(record);
        if (ObjectStore::FoundFileThere(outcome))
            RefreshListing(-1);
    };
    if (replaces) {
        store->StoreResource(res);
    } else {
        if (const QVResourceListRowDataPtr record = rowData(row); record && record->res == res)
            record->newRecord = true;
        store->StoreNewResource(res);
    }
    selectIDAfterRefresh = res->resID;
    // The page shows the pasted row as if the user had chosen it, and counts its rows again.
    if (selectedRow() == row) {
        emit UserChanged();
    } else {
        forceUserChanged = true;
        setSelectedRow(row);
        forceUserChanged = false;
    }
    emit RowsPasted();
}

bool QVResourceListBox::Event_KeyDown(const QString &key)
{
    const char16_t code = key.isEmpty() ? 0 : key.at(0).unicode();
    if (code == platform::Keys::Backspace || code == platform::Keys::Delete) {
        emit DeleteSelectedItems();
        return true;
    }
    return SuperListBox::Event_KeyDown(key);
}

bool QVResourceListBox::VerifyResourceCopy(int64_t targetID, const QString &sourceName, const QString &targetName,
                                           const QString &category)
{
    return CopyGuard(targetID, sourceName, targetName, category).has_value();
}

bool QVResourceListBox::VerifyResourceMove(const std::shared_ptr<Resource> &res, const QString &oldName,
                                           const QString &newName, const QString &category)
{
    return RenumberGuard(res, oldName, newName, category).has_value();
}

// The guards below put the question of the write to the number it goes to, asked only where a row of the
// list shows that number (OverwriteQuestion); none: the user declined.
std::optional<ShowWrite::Taken> QVResourceListBox::CopyGuard(int64_t targetID, const QString &sourceName,
                                                             const QString &targetName, const QString &category)
{
    return ListGuardOf(OverwriteQuestion::Copy(sourceName, targetName).Ask(RowWithID(targetID, category, 0) >= 0,
                                                                        window()));
}

std::optional<ShowWrite::Taken> QVResourceListBox::RenumberGuard(const std::shared_ptr<Resource> &res,
                                                                 const QString &oldName, const QString &newName,
                                                                 const QString &category)
{
    if (!res || res->newResID < 0 || res->newResID == res->resID)
        return ShowWrite::Taken::Replace;
    // The row the record would replace is one of its own kind (a station's contact, not its button).
    const bool listed = RowWithID(res->newResID, category, res->resType) >= 0;
    return ListGuardOf(OverwriteQuestion::Renumber(oldName, newName).Ask(listed, window()));
}

std::optional<ShowWrite::Taken> QVResourceListBox::NewRecordGuard(const QVResourceListRowDataPtr &record,
                                                                  const QString &name, const QString &category)
{
    if (!record || !record->res)
        return ShowWrite::Taken::Refuse;
    const bool listed = OtherRowWithID(record->res->resID, record, category) >= 0;
    return ListGuardOf(OverwriteQuestion::Save(name).Ask(listed, window()));
}

int QVResourceListBox::OtherRowWithID(int64_t number, const QVResourceListRowDataPtr &except,
                                      const QString &category)
{
    for (int row = 0; row < ListCount(); ++row)
        if (rowData(row) != except && RowWithIDAt(row, number, category, 0))
            return row;
    return -1;
}

QVResourceListRowDataPtr QVResourceListBox::RenumberRecord(const QVResourceListRowDataPtr &record, int64_t target,
                                                           QVResourceListRowDataPtr *renumbered)
{
    // Another row under the number: a record new to the list may share its number with one listed.
    const int targetRow = OtherRowWithID(target, record, {});
    QVResourceListRowDataPtr targetRecord = targetRow >= 0 ? rowData(targetRow) : nullptr;
    record->res->resID = target;
    record->res->newResID = -1;
    if (!targetRecord) {
        record->resID = target;
        if (renumbered)
            *renumbered = record;
        return record;
    }
    targetRecord->res = record->res;
    targetRecord->resCopy = record->resCopy;
    targetRecord->dirty = false;
    targetRecord->loading = false;
    record->res.reset();
    record->resCopy.reset();
    return targetRecord;
}

bool QVResourceListBox::IsSelectedRecord(const QVResourceListRowDataPtr &record)
{
    const int row = selectedRow();
    return record && row >= 0 && rowData(row) == record;
}

int QVResourceListBox::RowOfRecord(const QVResourceListRowDataPtr &record)
{
    for (int row = 0; record && row < ListCount(); ++row)
        if (&RecordAt(row) == record.get())
            return row;
    return -1;
}

void QVResourceListBox::MarkUnreadable(const QVResourceListRowDataPtr &record, QObject *context,
                                       const RequestOutcome &outcome)
{
    record->dirty = false;
    record->loading = false;
    const QString failure = QStringLiteral("%1 could not be read.").arg(mListing->RowTitle(record));
    const bool told = record->readFailureTold || mUnreadableTold;
    record->readFailureTold = mUnreadableTold = true;
    if (told)
        qCWarning(lcUi).noquote() << failure << DescribeOutcome(outcome);
    else
        DeferredNotice::TellFailure(context, failure, outcome);
    if (const int row = RowOfRecord(record); row >= 0)
        InvalidateCell(row, -1);
}
