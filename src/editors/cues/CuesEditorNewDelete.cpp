// New, deleted and duplicated records: a new cue or preset lives only in the page until Save or Cancel; a
// delete goes to the device once confirmed, and the list follows the device's acknowledgement.
#include "editors/cues/CuePropertiesPanel.h"
#include "editors/cues/CuesEditorPanel.h"
#include "model/CueResource.h"
#include "panels/QVResourceListBox.h"
#include "panels/RecordListController.h"
#include "platform/Ui.h"


void CuesEditorPanel::DoNewCue()
{
    QVResourceListBox *list = ObjectList();
    if (folderGone()) {
        platform::Ui::Current().Beep();
        return;
    }
    if (touched())
        StoreUnasked(list->selectedRow());
    // A new record is filled in from its General tab, where Save and Cancel belong to it; the zone's
    // settings would hold them for the zone instead.
    ShowGeneralTab();

    const int64_t highest = list->HighestID(QString());
    // The next whole cue number above the highest (3.5 and 3 both lead to 4), or the next preset.
    const int64_t number = mCueIdiom ? (highest < 0 ? 1 : highest / 100 + 1) * 100 : std::max<int64_t>(highest + 1, 1);

    auto record = std::make_shared<CueResource>(number);
    record->valid = true;
    record->name = mCueIdiom ? QStringLiteral("Untitled Cue") : QStringLiteral("Untitled Preset");
    if (!mCueIdiom)
        record->type = CueResource::kPreset;

    // Pending before the row exists: no load is ever asked for a record the device does not have.
    mPending.Hold(number, record);
    list->AddResourceWithID(number, record, QString(), 0, QDateTime());
    if (const QVResourceListRowDataPtr row = list->rowData(list->RowWithResource(record)))
        row->newRecord = true;
    UpdateListCaption();
    list->SelectRowWithID(number);
    touched(true);
    if (!mTouchedOverride)
        UpdateTouched(true);
    list->selectIDAfterRefresh = number;
    CopyToFields(record, false);
    if (mPropertiesPanel)
        mPropertiesPanel->FocusPanel();
}

bool CuesEditorPanel::ForgetNeverStored(const std::shared_ptr<Resource> &record)
{
    QVResourceListBox *list = ObjectList();
    const int row = list ? list->RowWithResource(record) : -1;
    if (!IsNewRecord(record) && !(list && list->NeverStored(row)))
        return false;
    // There is no file to delete. The list may have changed since the row was chosen.
    if (IsNewRecord(record))
        mPending.Drop();
    if (row >= 0)
        list->RemoveRow(row);
    if (mCue == record)
        ClearRecordFields();
    UpdateListCaption();
    return true;
}

void CuesEditorPanel::DeleteSelectedCue()
{
    QVResourceListBox *list = ObjectList();
    if (folderGone()) {
        platform::Ui::Current().Beep();
        return;
    }
    const QVResourceListRowDataPtr data = list->rowData(list->selectedRow());
    if (!data || !data->res)
        return;
    const QString name = RecordName(data->res->resID);

    const auto cue = std::dynamic_pointer_cast<CueResource>(data->res);
    if (!RecordListController::ConfirmDelete(this, QStringLiteral("Do you want to delete ") + name +
                                                       QStringLiteral(" (") + (cue ? cue->name : QString()) +
                                                       QStringLiteral(")?")))
        return;
    // Replies that came while the question was up may have read the row afresh, or found its file
    // gone: a record no longer listed has nothing left to delete.
    const std::shared_ptr<Resource> record = data->res;
    if (list->RowOfRecord(data) < 0 || !record)
        return;
    if (ForgetNeverStored(record))
        return;
    // The row stays until the device acknowledges the delete.
    mStorer->Delete(record);
}

void CuesEditorPanel::DuplicateShowDialog()
{
    if (folderGone()) {
        platform::Ui::Current().Beep();
        return;
    }
    // The device copies the file itself: the row need not have been read.
    mRecords->ShowDuplicateDialog(mCueIdiom ? QStringLiteral("Cue") : QStringLiteral("Preset"), mCueIdiom ? 100 : 1,
                                  false, [this](int64_t source, int64_t copy) { mStorer->Duplicate(source, copy); });
}
