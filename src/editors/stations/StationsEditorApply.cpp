#include "core/Logging.h"
#include "editors/stations/StationsEditorPanel.h"
#include "editors/stations/forms/StationObjectPanel.h"
#include "editors/stations/forms/StationPropertiesPanel.h"
#include "editors/stations/forms/TriggerPropertiesPanel.h"
#include "editors/stations/layout/LayoutEditorPanel.h"
#include "editors/stations/writes/StationWrites.h"
#include "model/PageResource.h"
#include "model/Resource.h"
#include "model/StationResource.h"
#include "panels/QVPageMenu.h"
#include "panels/QVResourceListBox.h"
#include "panels/RecordRowStates.h"

// Apply as the page has it: the shown panel's edits taken into the record, which the writes store;
// and what the page shows of a station once its writes have ended.

void StationsEditorPanel::DoApply(const QVResourceListRowDataPtr &rowData, bool newStationAfter)
{
    // Nothing is stored into a station or page that has gone from the card: the user was told. What
    // lies beside it is stored as ever.
    if (const QString path = rowData && rowData->res ? rowData->res->Path() : mViewPath; IsGone(path)) {
        qCInfo(lcUi) << "nothing is stored into" << path << "which has gone from the card";
        return;
    }
    if (!rowData) {
        // Only the layout editor has no row: it stores its page itself.
        if (mLayoutPanel)
            mLayoutPanel->DoApply();
        return;
    }
    // Refused: the edits stay in the row, for an Apply the user confirms later. A station's or a
    // page's settings go over what the card holds when they are stored: nothing newer is replaced.
    const bool laidOver = std::dynamic_pointer_cast<StationResource>(rowData->res) ||
                          std::dynamic_pointer_cast<PageResource>(rowData->res);
    if (DeviceMayHoldNewer(rowData) && rowData->res && !laidOver) {
        if (!mWrites->ConfirmApplyOverUnread(*rowData->res))
            return;
        mUnreadRecord.reset();
    }
    // The colours previewed on the device become the ones a later Revert returns to.
    if (mStationPanel)
        mStationPanel->DoApply();
    else if (mTriggerPanel)
        mTriggerPanel->DoApply();
    const std::shared_ptr<Resource> res = rowData->res;
    if (!res)
        return;
    StationObjectPanel *shown = ShownObjectPanel();
    if (shown && shown->record == res)
        shown->CopyFromFields(QVariant::fromValue(res));
    if (std::dynamic_pointer_cast<StationResource>(res))
        mWrites->ApplyStation(rowData, newStationAfter);
    else
        mWrites->ApplyRecord(rowData, newStationAfter);
}

void StationsEditorPanel::KeepDeclinedEdits(const QVResourceListRowDataPtr &rowData, bool neverStored, bool refresh,
                                            bool asked)
{
    const bool edits = RecordRowStates::KeepDeclined(*rowData, *rowData->res, neverStored, asked);
    PageCopyToFields(QVariant::fromValue(rowData->res), refresh);
    // From false, so that the buttons follow even where the page counted the edits already.
    touched(false);
    touched(edits);
    ClearFieldFocus();
}

void StationsEditorPanel::ClearFieldFocus()
{
    if (QWidget *focus = window() ? window()->focusWidget() : nullptr)
        focus->clearFocus();
}

void StationsEditorPanel::FollowStationFolder(const QString &folder)
{
    // The pages shown are the station's wherever its folder goes: their menu and records follow it.
    const QString from = mPageMenu->path;
    if (from == folder)
        return;
    mPageMenu->path = folder;
    for (int64_t row = 0; row < mPageMenu->PageCount(); ++row) {
        const QVPageMenu::RowData record = mPageMenu->rowData(row);
        if (!record || !record->res)
            continue;
        record->res->directory = folder + QStringLiteral("p%1/").arg(record->resID);
        if (record->resCopy)
            record->resCopy->directory = record->res->directory;
    }
    if (!from.isEmpty() && mShownFolder.startsWith(from))
        mShownFolder = folder + mShownFolder.mid(from.size());
}

void StationsEditorPanel::BuildNavigationListCallback()
{
    BuildNavigationList(CurrentStation(), true);
    EnableResourceButtons();
    if (!mCheckingRows)
        CheckForDirtyRows();
}

void StationsEditorPanel::RefreshPagesCallback()
{
    const auto station = CurrentStation();
    const bool paged = station && station->hasPages();
    DisplayPagesUI(paged);
    if (paged) {
        mPageMenu->path = StationPath();
        mPageMenu->RefreshListing(-1);
    } else {
        mPageMenu->RemoveAllRows();
    }
    if (mStationPanel && station)
        PageCopyToFields(QVariant::fromValue(std::shared_ptr<Resource>(station)), true);
    BuildNavigationList(station, true);
    EnableResourceButtons();
    if (!mCheckingRows)
        CheckForDirtyRows();
}

void StationsEditorPanel::ShowNavigationRow(int row)
{
    mNavigationList->setSelectedRow(row);
    // Shown at once: a record being read is filled in place, and shown again when it arrives.
    const QVResourceListRowDataPtr record = mNavigationList->rowData(row);
    if (record && record->res)
        PageCopyToFields(QVariant::fromValue(record->res), false);
    mLastRowData = record;
}
