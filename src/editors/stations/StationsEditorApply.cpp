#include <algorithm>

#include "core/Logging.h"
#include "editors/stations/StationNavigation.h"
#include "editors/stations/StationsEditorPanel.h"
#include "editors/stations/forms/StationObjectPanel.h"
#include "editors/stations/forms/StationPropertiesPanel.h"
#include "editors/stations/forms/TriggerPropertiesPanel.h"
#include "editors/stations/layout/LayoutEditorPanel.h"
#include "editors/stations/writes/StationWrites.h"
#include "model/PageResource.h"
#include "model/Resource.h"
#include "model/StationResource.h"
#include "panels/GoneFolders.h"
#include "panels/QVPageMenu.h"
#include "panels/QVResourceListBox.h"
#include "panels/QVStationMenu.h"
#include "panels/RecordRowStates.h"
#include "platform/WindowControls.h"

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
    if (std::dynamic_pointer_cast<StationResource>(res)) {
        mWrites->ApplyStation(rowData, newStationAfter, WritesShown());
    } else if (mWrites->ApplyRecord(rowData, newStationAfter, WritesShown())) {
        // On its way: what is shown holds no edit of the page's any more.
        touched(false);
        platform::WindowControls::ClearFocus(this);
    }
}

void StationsEditorPanel::KeepDeclinedEdits(const QVResourceListRowDataPtr &rowData, bool neverStored, bool refresh,
                                            bool asked)
{
    const bool edits = RecordRowStates::KeepDeclined(*rowData, *rowData->res, neverStored, asked);
    PageCopyToFields(QVariant::fromValue(rowData->res), refresh);
    // From false, so that the buttons follow even where the page counted the edits already.
    touched(false);
    touched(edits);
    platform::WindowControls::ClearFocus(this);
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
    // A list built for the pages and counts the station has still stands: its rows are the card's.
    if (!station || StationNavigation::ShapeOf(*station) != mListShape)
        BuildNavigationList(station, true);
    EnableResourceButtons();
    if (!mCheckingRows)
        CheckForDirtyRows();
}

StationsShown StationsEditorPanel::WritesShown() const
{
    StationsShown shown;
    shown.stations = mStationMenu;
    shown.pages = mPageMenu;
    shown.list = mNavigationList;
    shown.station = CurrentStation();
    shown.stationID = CurrentStationID();
    shown.page = CurrentPage();
    shown.pageID = CurrentPageID();
    shown.stationRow = mStationMenu->SelectedRowData();
    shown.stationPath = StationPath();
    shown.pagePath = PagePath();
    for (int64_t row = 0; row < mPageMenu->PageCount(); ++row)
        if (const QVPageMenu::RowData record = mPageMenu->rowData(row))
            shown.pageNumbers.push_back(record->resID);
    shown.newStation = mNewResource;
    shown.variableButtons = IsVariableButtonStation();
    shown.buttonAddRefusal = ButtonAddRefusal();
    return shown;
}

// ---------------------------------------------------------------- what the writes report

void StationsEditorPanel::RecordStoreEnded(const QVResourceListRowDataPtr &row, bool stored, bool renumbered)
{
    const std::shared_ptr<Resource> res = row->res;
    const bool station = std::dynamic_pointer_cast<StationResource>(res) != nullptr;
    const bool pageRecord = std::dynamic_pointer_cast<PageResource>(res) != nullptr;
    const bool shown = row == CurrentRowData();
    if (!stored) {
        // An edit to apply until it is stored or reverted: in its row or its menu's, or kept for the
        // page or station its row left meanwhile, until that is shown again. One of a station or page
        // that has gone goes with it.
        const bool gone = IsGone(res->Path());
        if (mNavigationList->RowOfRecord(row) >= 0) {
            row->unstored = true;
        } else if (station || pageRecord) {
            row->unstored = !gone;
            // A page whose station was left while its store went has no row in the page menu now:
            // the edit waits with the others left, to be put back when its station's pages are listed.
            const int64_t listed = pageRecord ? mPageMenu->RowWithID(res->resID) : -1;
            if (pageRecord && !gone && (listed < 0 || mPageMenu->rowData(listed) != row) &&
                std::find(mLeftEdits.begin(), mLeftEdits.end(), row) == mLeftEdits.end())
                mLeftEdits.push_back(row);
        } else if (!gone && !GoneFolders::Holds(mShownFolder, res->Path())) {
            row->unstored = true;
            if (std::find(mLeftEdits.begin(), mLeftEdits.end(), row) == mLeftEdits.end())
                mLeftEdits.push_back(row);
        }
        if (shown) {
            touched(false);
            touched(true);
        }
        // A new station refused for a folder or record the menu did not show: listed, it gets its row.
        if (station && res->resID == mNewResource && !row->refusedSent.isEmpty())
            mStationMenu->RefreshListing(-1);
        return;
    }
    // A record of the list stored under a number that was free keeps its row, which takes the number
    // and its place in number order.
    const bool moved = renumbered && mNavigationList->RowWithResource(res) >= 0;
    if (moved) {
        row->resID = res->resID;
        StationNavigation::PlaceInNumberOrder(*mNavigationList, row);
    }
    // Its row is drawn again, wherever it is.
    mStationMenu->RefreshRowWithResource(res, false);
    mPageMenu->RefreshRowWithResource(res, false);
    mNavigationList->RefreshRowWithResource(res, false);
    // Shown under its new number: a page's moved with its folder when it was queued. A station or
    // page stored is shown as stored (a new station offered pages).
    if (shown && moved)
        PageCopyToFields(QVariant::fromValue(res), false);
    else if (shown && (station || pageRecord))
        PageCopyToFields(QVariant::fromValue(res), true);
    if (shown && touched())
        touched(false);
    else
        Event_TouchedChanged(touched());
    platform::WindowControls::ClearFocus(this);
}

void StationsEditorPanel::ShowRecord(const std::shared_ptr<Resource> &res, const Showing &how)
{
    if (!res)
        return;
    mStationMenu->RefreshRowWithResource(res, false);
    mPageMenu->RefreshRowWithResource(res, false);
    mNavigationList->RefreshRowWithResource(res, false);
    QVResourceListRowDataPtr row;
    if (const int at = mStationMenu->RowWithResource(res); at >= 0)
        row = mStationMenu->rowData(at);
    else if (const int64_t page = mPageMenu->RowWithResource(res); page >= 0)
        row = mPageMenu->rowData(page);
    else if (const int listed = mNavigationList->RowWithResource(res); listed >= 0)
        row = mNavigationList->rowData(listed);
    if (how.choose) {
        // Chosen and shown at once: a record being read is filled in place, and shown again when it
        // arrives.
        if (const int listed = row ? mNavigationList->RowOfRecord(row) : -1; listed >= 0) {
            mNavigationList->setSelectedRow(listed);
            PageCopyToFields(QVariant::fromValue(res), false);
            mLastRowData = row;
            EnableResourceButtons();
        }
        if (!mCheckingRows)
            CheckForDirtyRows();
        return;
    }
    const bool shown = row && row == CurrentRowData();
    if (shown)
        PageCopyToFields(QVariant::fromValue(res), how.refresh);
    // A station with pages now, or without: its page controls follow it.
    if (const auto station = std::dynamic_pointer_cast<StationResource>(res);
        station && station == CurrentStation() && station->hasPages() == mPageMenu->isHidden())
        RefreshPagesCallback();
    if (shown && how.touchedFromCopy) {
        touched(!(row->resCopy && res->IsEqualTo(row->resCopy.get())));
        Event_TouchedChanged(touched());
        platform::WindowControls::ClearFocus(this);
    }
    if (shown && how.edits) {
        touched(false);
        touched(true);
    }
    if (how.readAgain && row)
        ReadShownRecordAgain(row);
}

void StationsEditorPanel::NumberPutBack(const std::shared_ptr<Resource> &record, int64_t numberBefore, int64_t typed)
{
    if (std::dynamic_pointer_cast<StationResource>(record)) {
        if (mStationMenu->RowWithResource(record) >= 0 && mStationMenu->RenumberStation(typed, numberBefore)) {
            record->directory = QStringLiteral("stations/%1/").arg(numberBefore);
            FollowStationFolder(record->directory);
            // The number typed stays typed, for the user to mend.
            record->newResID = typed;
            mStationMenu->SortByRowTag();
            mStationMenu->itemIndex(numberBefore);
        }
        if (CurrentStation() == record) {
            PageCopyToFields(QVariant::fromValue(record), true);
            touched(true);
        }
        mStationMenu->RefreshListing(-1);
        return;
    }
    const int64_t row = mPageMenu->RowWithResource(record);
    const bool shown = CurrentPage() == record;
    if (row >= 0 && mPageMenu->RowWithID(numberBefore) < 0) {
        record->resID = numberBefore;
        // The number typed stays typed, for the user to mend.
        record->newResID = typed;
        record->directory = StationPath() + QStringLiteral("p%1/").arg(numberBefore);
        if (const QVPageMenu::RowData data = mPageMenu->rowData(row)) {
            data->resID = numberBefore;
            data->category = QStringLiteral("p%1").arg(numberBefore);
        }
        if (shown) {
            mPageMenu->SetRowTag(mPageMenu->ListIndex(), numberBefore);
            mPageMenu->itemIndex(numberBefore);
        }
        mPageMenu->RefreshRowWithResource(record, false);
    }
    if (shown) {
        ChangeNavigationToPage(numberBefore);
        PageCopyToFields(QVariant::fromValue(record), true);
        touched(true);
    }
    mPageMenu->RefreshListing(-1);
}

void StationsEditorPanel::CreateNewStationCallback()
{
    // Only once the edits are stored: a failed apply leaves them pending, and asks again on the
    // next New.
    if (!touched())
        DoNewStation();
}

void StationsEditorPanel::NewStationWaits(int64_t number, bool waits)
{
    if (waits)
        mNewResource = number;
    else if (mNewResource == number)
        mNewResource = -1;
}
