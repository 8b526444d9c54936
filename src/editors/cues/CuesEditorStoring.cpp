// Editing and storing: the record of a row reaching the tabs, the touched state, Apply and Revert,
// and what follows the device's acknowledgements of the page's own file requests.
#include <QPalette>
#include <utility>

#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "controls/TabBevelButton.h"
#include "core/Logging.h"
#include "core/StringConversions.h"
#include "core/StringExtensions.h"
#include "editors/cues/CueCapturePanel.h"
#include "editors/cues/CueContentsPanel.h"
#include "editors/cues/CuePropertiesPanel.h"
#include "device/RequestOutcome.h"
#include "editors/cues/CuesEditorPanel.h"
#include "model/CueResource.h"
#include "model/ZoneResource.h"
#include "panels/CueZonePanel.h"
#include "panels/ObjectStore.h"
#include "panels/QVResourceListBox.h"
#include "panels/RecordListController.h"
#include "panels/RecordRowStates.h"
#include "platform/Ui.h"
#include "platform/WindowControls.h"
#include "support/DeferredNotice.h"


namespace {

void CuesStoringTintTab(TabBevelButton *tab, const QColor &colour)
{
    if (!tab)
        return;
    QPalette palette = tab->palette();
    palette.setColor(QPalette::ButtonText, colour);
    tab->setPalette(palette);
}

} // namespace

QString CuesEditorPanel::RecordName(int64_t id) const
{
    if (mCueIdiom)
        return QStringLiteral("Cue ") + StringConversions::CueNumberFromID(int32_t(id));
    return QStringLiteral("Preset ") + QString::number(id);
}

void CuesEditorPanel::ClearWindowFocus()
{
    // A field being typed in gives up its text before the record is stored or shown again.
    platform::WindowControls::ClearFocus(this);
}

// ---------------------------------------------------------------- showing a record

void CuesEditorPanel::CopyToFields(const std::shared_ptr<Resource> &record, bool refresh)
{
    mViewPath = record ? record->Path() : QString();
    for (int index = kGeneralTab; index <= kCaptureTab; ++index)
        CuesStoringTintTab(Tab(index), QColor(0, 0, 0));
    mCue = std::dynamic_pointer_cast<CueResource>(record);
    if (mCue)
        mCue->newResource = mPending.Number() >= 0;
    const QVariant shown = QVariant::fromValue(record);
    if (mPropertiesPanel)
        mPropertiesPanel->CopyToFields(shown, refresh);
    if (mContentsPanel)
        mContentsPanel->CopyToFields(shown, refresh);
    if (mCapturePanel) {
        mCapturePanel->CopyToFields(shown, refresh);
        mCapturePanel->ChangeTouchedState(touched(), mPending.Number() >= 0);
    }
    LayoutPanels();
}

void CuesEditorPanel::CopyFromFields(const std::shared_ptr<Resource> &record)
{
    // The tabs write into the record as the user edits: nothing is left in the fields.
    Q_UNUSED(record)
}

void CuesEditorPanel::ClearRecordFields()
{
    mViewPath.clear();
    mCue = nullptr;
    for (int index = kGeneralTab; index <= kCaptureTab; ++index)
        CuesStoringTintTab(Tab(index), QColor(136, 136, 136));
    if (mPropertiesPanel)
        mPropertiesPanel->ClearFields();
    if (mContentsPanel)
        mContentsPanel->ClearFields();
    if (mCapturePanel)
        mCapturePanel->ClearFields();
    DeleteButton()->setEnabled(false);
    ApplyButton()->setEnabled(false);
    RevertButton()->setEnabled(false);
    touched(false);
    LayoutPanels();
}

// ---------------------------------------------------------------- edits and the buttons

void CuesEditorPanel::DataChangedHandler(QWidget *sender, const std::shared_ptr<Resource> &record, bool refresh)
{
    Q_UNUSED(sender)
    QVResourceListBox *list = ObjectList();
    if (const QVResourceListRowDataPtr data = list->rowData(list->ListIndex())) {
        if (record && data->res == record) {
            touched(!record->IsEqualTo(data->resCopy));
            if (refresh)
                CopyToFields(record, true);
            list->RefreshRowWithResource(record, false);
        } else {
            // Never expected: the tab edits the selected row's record and no other.
            qCWarning(lcUi).noquote() << QStringLiteral("Resource does not match displayed resource %1, %2, %3")
                                             .arg(data->resID)
                                             .arg(data->res ? data->res->resID : -1)
                                             .arg(record ? record->resID : -1);
        }
    }
    LayoutPanels();
}

void CuesEditorPanel::UpdateTouched(bool isTouched)
{
    QVResourceListBox *list = ObjectList();
    const QVResourceListRowDataPtr data = list->rowData(list->selectedRow());
    const bool hasCopy = data && data->resCopy;
    const bool isNew = mPending.Number() >= 0;
    mRecords->ShowTouched(isTouched, isNew, hasCopy);
    // Nothing is stored into a folder that has gone.
    const bool gone = folderGone();
    if (gone)
        ApplyButton()->setEnabled(false);
    mNewButton->setEnabled(!gone);
    if (mCapturePanel)
        mCapturePanel->ChangeTouchedState(isTouched, isNew);
}

void CuesEditorPanel::OverrideTouchedHandler(CueZonePanel *sender, bool isTouched, bool release)
{
    Q_UNUSED(sender)
    if (release) {
        mTouchedOverride = false;
        UpdateTouched(mTouchedCache);
        return;
    }
    mTouchedOverride = true;
    ApplyButton()->setText(QStringLiteral("Apply"));
    RevertButton()->setText(QStringLiteral("Revert"));
    ApplyButton()->setDefault(true);
    ApplyButton()->setEnabled(isTouched && !folderGone());
    RevertButton()->setEnabled(isTouched);
}

void CuesEditorPanel::ApplyButton_Action()
{
    if (folderGone())
        return;
    if (mTouchedOverride) {
        if (mZonePanel)
            mZonePanel->DoApply();
        return;
    }
    DoApply(ObjectList()->selectedRow());
}

void CuesEditorPanel::StorePendingEdits()
{
    // What a folder that has gone held unstored stays so: the closing asks about it.
    if (folderGone())
        return;
    if (mZonePanel && mZonePanel->touched())
        mZonePanel->DoApply();
    if (touched())
        StoreUnasked(ObjectList()->selectedRow());
}

void CuesEditorPanel::StoreUnasked(int row)
{
    QVResourceListBox *list = ObjectList();
    const QVResourceListRowDataPtr data = list->rowData(row);
    if (data && data->res && data->res == std::static_pointer_cast<Resource>(mCue))
        CopyFromFields(data->res);
    else if (data && data->res && mCue && touched())
        // The pane's edits are of another cue than the row's: they cannot go into its store.
        qCWarning(lcUi) << "the edits shown of cue" << mCue->Path() << "are not of the row stored," << data->res->Path();
    if (ObjectStore::RefusedAsIs(data))
        return;
    DoApply(row);
}

bool CuesEditorPanel::HasPendingEdits() const
{
    // A record whose store failed or was refused, shown or not, holds edits the device does not have.
    return touched() || (mZonePanel && mZonePanel->touched()) || (mObjectList && mObjectList->HoldsUnstoredRecord());
}

QStringList CuesEditorPanel::DeclinedRecords() const
{
    return mStorer->DeclinedTitles(mObjectList);
}

bool CuesEditorPanel::HasPendingEditsBesidesDeclined() const
{
    return (mZonePanel && mZonePanel->touched()) ||
           (mObjectList ? mObjectList->HoldsEditsBesidesDeclined(touched()) : touched());
}

QStringList CuesEditorPanel::UnstoredNames() const
{
    QStringList names = mStorer->UnstoredTitles(mObjectList, touched() && !mTouchedOverride);
    if (mZonePanel && mZonePanel->touched())
        names << QStringLiteral("the settings of the zone \"%1\"").arg(mZonePanel->zoneName());
    return names;
}

void CuesEditorPanel::RevertButton_Action()
{
    if (mTouchedOverride) {
        if (mZonePanel)
            mZonePanel->DoRevert();
        return;
    }
    QVResourceListBox *list = ObjectList();
    const int row = list->selectedRow();
    const QVResourceListRowDataPtr data = list->rowData(row);
    if (!data)
        return;
    if (mPending.Number() >= 0) {
        // Never stored: its row goes, whichever row shares its number, and nothing reaches the device.
        const int newRow = list->RowWithResource(mPending.Object());
        mPending.Drop();
        list->RemoveRow(newRow >= 0 ? newRow : row);
        ClearRecordFields();
        UpdateListCaption();
    } else {
        // A row never read has nothing to go back to.
        if (!RecordRowStates::Revert(*data))
            return;
        CopyToFields(data->res, false);
        touched(false);
        // The saved copy is what the card held when it was last read: the card is read again, and
        // what it holds now replaces it.
        if (showFiles())
            list->ReadFirst(data, &mRowReads);
    }
    touched(false);
    ClearWindowFocus();
    list->RefreshRow(row, false);
}

// ---------------------------------------------------------------- apply

void CuesEditorPanel::DoApply(int row)
{
    if (folderGone()) {
        // Told when the folder went: the edits stay here, stored nowhere.
        if (const QVResourceListRowDataPtr data = ObjectList()->rowData(row); data && data->res && touched())
            data->unstored = true;
        qCInfo(lcUi) << "nothing is stored into" << mObjectList->path << "which has gone from the card";
        return;
    }
    mStorer->Apply(row);
}

// ---------------------------------------------------------------- the device's answers

void CuesEditorPanel::RowArrived(const std::shared_ptr<Resource> &object)
{
    QVResourceListBox *list = ObjectList();
    if (!list || !object)
        return;
    const int row = list->RowWithResource(object);
    if (row < 0) {
        // A read an edit overtook belongs to no row: the edit stays, and the chain goes on.
        RequestNextRecord();
        return;
    }
    const QVResourceListRowDataPtr record = list->rowData(row);
    record->res = object;
    record->resCopy = object->Clone();
    record->dirty = false;
    record->loading = false;
    if (row == list->selectedRow())
        CopyToFields(object, false);
    list->ShowReadRow(list->rowData(row) == record ? row : list->RowWithResource(object));
    RequestNextRecord();
}

void CuesEditorPanel::RowEditsKept(const QVResourceListRowDataPtr &record)
{
    QVResourceListBox *list = ObjectList();
    if (!list)
        return;
    list->RefreshRowWithResource(record->res, false);
    if (!list->IsSelectedRecord(record) || std::static_pointer_cast<Resource>(mCue) != record->res)
        return;
    // Another client's change came under the edits: the tabs show both, and Revert goes to the file
    // as it is now.
    CopyToFields(record->res, true);
    touched(!record->res->IsEqualTo(record->resCopy));
    if (!mTouchedOverride)
        UpdateTouched(touched());
}

void CuesEditorPanel::RowGone(const QVResourceListRowDataPtr &record)
{
    QVResourceListBox *list = ObjectList();
    if (!list)
        return;
    // The row has left the list with its file; what the tabs showed of it goes too.
    if (record->res && std::static_pointer_cast<Resource>(mCue) == record->res && list->selectedRow() < 0)
        ClearRecordFields();
    UpdateListCaption();
}

void CuesEditorPanel::RequestNextRecord()
{
    if (!ObjectList()->RequestNextDirtyRow(&mRowReads))
        mLoadFailureTold = false;
}

void CuesEditorPanel::ReadFailed(const RequestOutcome &outcome, const QString &path)
{
    // A record that could not be read: its row shows it unreadable, and the rows after it still
    // load. The user hears of it once for each run of loads.
    QVResourceListBox *list = ObjectList();
    for (int row = 0; row < list->ListCount(); ++row) {
        const QVResourceListRowDataPtr record = list->rowData(row);
        if (!record || !record->res || record->res->Path() != path)
            continue;
        if (record->unstored || ObjectList_IsResourceUnsaved(record->res))
            return; // edits the device does not have yet: nothing to read over
        const bool wasLoading = record->dirty || record->loading;
        record->dirty = false;
        record->loading = false;
        list->RefreshRow(row, false);
        // A row told of before, read again and failing again, reaches the log only.
        const QString failure = QStringLiteral("%1 could not be read.").arg(RecordName(record->resID));
        if (!mLoadFailureTold && !mFolderMoving && !record->readFailureTold) {
            mLoadFailureTold = true;
            DeferredNotice::TellFailure(this, failure, outcome);
        } else {
            qCWarning(lcUi).noquote() << failure << DescribeOutcome(outcome);
        }
        record->readFailureTold = true;
        if (wasLoading)
            RequestNextRecord();
        return;
    }
    qCWarning(lcUi).noquote() << "could not read" << path << DescribeOutcome(outcome);
}

void CuesEditorPanel::MarkShownZoneDirty()
{
    if (ZoneListLink *zoneList = zoneListLink(); zoneList && !mCueIdiom)
        zoneList->MarkZoneDirty(mStackName);
}

void CuesEditorPanel::ListAgain()
{
    // The folder on its way to another name lists nothing more here.
    if (QVResourceListBox *list = ObjectList(); list && !mFolderMoving)
        list->RefreshListing(-1);
}

void CuesEditorPanel::RecordDeleted(const QString &path)
{
    if (NumberedRecordStorer::SamePath(path, mViewPath))
        ClearRecordFields();
}

void CuesEditorPanel::RecordCopied(int64_t newNumber)
{
    QVResourceListBox *list = ObjectList();
    if (!list)
        return;
    // The copy is a new record: it shows as one, on its General tab.
    ShowGeneralTab();
    list->selectIDAfterRefresh = newNumber;
    ListAgain();
}
