#include <algorithm>
#include <QLabel>

#include "base/Numbers.h"
#include "base/Text.h"
#include "controls/ListControlFillerBar.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperSpriteButton.h"
#include "core/Logging.h"
#include "core/StringExtensions.h"
#include "device/DeviceCodes.h"
#include "device/DeviceErrorText.h"
#include "device/RequestOutcome.h"
#include "device/RequestReply.h"
#include "device/ShowFileRequests.h"
#include "device/ShowWrite.h"
#include "editors/stations/StationNavigation.h"
#include "editors/stations/StationsEditorPanel.h"
#include "editors/stations/layout/LayoutEditorPanel.h"
#include "editors/stations/writes/StationRecord.h"
#include "editors/stations/writes/StationWrites.h"
#include "model/OutputResource.h"
#include "model/PageResource.h"
#include "model/PortResource.h"
#include "model/StationResource.h"
#include "model/TriggerResource.h"
#include "panels/GoneFolders.h"
#include "panels/ObjectStore.h"
#include "panels/ListRetry.h"
#include "panels/ListingNotice.h"
#include "panels/QVPageMenu.h"
#include "panels/QVResourceListBox.h"
#include "panels/QVStationMenu.h"
#include "panels/RecordListController.h"
#include "panels/RecordRowStates.h"
#include "platform/Ui.h"
#include "support/DeferredNotice.h"

// Storing: a new station, a deleted one, records put into the list, and the page's file listener.


void StationsEditorPanel::DoNewStation()
{
    // What a station that has gone held is stored nowhere: the new one comes at once.
    if (touched() && !IsGone(mViewPath)) {
        DoApply(CurrentRowData(), true);
        return;
    }
    // One new station at a time: the one left waiting for its Save is shown again.
    if (mNewResource >= 0 && mStationMenu->RowWithID(mNewResource, QString(), 0) >= 0) {
        qCInfo(lcUi) << "new station" << mNewResource << "still waits to be saved; it is shown again";
        mStationMenu->itemIndex(mNewResource);
        const QVResourceListRowDataPtr before = mLastRowData;
        ShowStation(mNewResource);
        FollowChosenRecord(before);
        return;
    }
    // With no station chosen (a show without stations) Cancel goes back to the empty page.
    mRevertStationID = CurrentStationID();
    const int64_t number = std::max<int64_t>(1, mStationMenu->HighestID() + 1);
    auto station = std::make_shared<StationResource>(number);
    // Fixed texts without a NUL character: always taken.
    LibConfig::SetCertain(station->name(QStringLiteral("Untitled Station")), QStringLiteral("name"));
    station->driverID(1);
    station->station(number);
    station->hubID(0);
    LibConfig::SetCertain(station->style(QStringLiteral("Marlowen")), QStringLiteral("style"));
    station->buttons(8);
    station->webAccess(true);
    station->valid = true;
    mStationMenu->AddResourceWithID(number, station, QString::number(number), 0, QDateTime());
    if (const QVResourceListRowDataPtr record = mStationMenu->rowData(mStationMenu->RowWithID(number, QString(), 0))) {
        record->dirty = false;
        record->newRecord = true;
    }
    mNewResource = number;
    // Chosen first: Save and Cancel are the new station's once it is the one shown.
    mStationMenu->itemIndex(number);
    touched(true);
    ShowStation(number);
    qCInfo(lcUi) << "new station" << number << "shown, not yet saved";
}

void StationsEditorPanel::MoveNewStationOffListedNumber()
{
    if (mNewResource < 0)
        return;
    int madeRow = -1;
    bool listed = false;
    for (int row = 0; row < mStationMenu->ListCount(); ++row) {
        const QVResourceListRowDataPtr record = mStationMenu->rowData(row);
        if (!record || record->resID != mNewResource)
            continue;
        if (record->newRecord && madeRow < 0)
            madeRow = row;
        else
            listed = true;
    }
    const QVResourceListRowDataPtr made = mStationMenu->rowData(madeRow);
    if (!listed || !made || !made->res)
        return;
    const int64_t taken = mNewResource;
    const int64_t free = mStationMenu->HighestID() + 1;
    qCInfo(lcUi) << "the card lists station" << taken << "now: the new station waits under" << free;
    const bool shown = CurrentStation() == made->res;
    made->resID = free;
    made->category = QString::number(free);
    made->res->resID = free;
    made->res->directory = QStringLiteral("stations/%1/").arg(free);
    // The number it was made under stays typed, for the user to change; one typed since stays.
    if (made->res->newResID < 0)
        made->res->newResID = taken;
    mNewResource = free;
    mStationMenu->SetRowTag(madeRow, free);
    mStationMenu->SortByRowTag();
    if (!shown)
        return;
    mStationMenu->itemIndex(free);
    FollowStationFolder(made->res->directory);
    if (mStationPanel)
        PageCopyToFields(QVariant::fromValue(made->res), true);
    // From false, so that Save and Cancel follow the station shown.
    touched(false);
    touched(true);
}

void StationsEditorPanel::DeleteSelectedStation()
{
    const auto station = CurrentStation();
    if (!station) {
        platform::Ui::Current().Beep();
        return;
    }
    if (!(platform::Ui::Current().AsyncModifiers() & Qt::AltModifier)) {
        platform::MessageDialog dialog;
        dialog.icon = platform::MessageDialog::Icon::Stop;
        dialog.message = QStringLiteral("Do you want to delete the Station \"%1\"?").arg(station->name());
        dialog.explanation = QStringLiteral("This operation cannot be undone.");
        dialog.actionText = QStringLiteral("Delete");
        dialog.cancelText = QStringLiteral("Cancel");
        if (platform::Ui::Current().ShowMessage(dialog, window()) != platform::MessageAnswer::Action)
            return;
    }
    if (station->resID == mNewResource) {
        // Never stored: there is no folder to delete.
        RevertButton_Action();
        return;
    }
    mWrites->DeleteStation(station);
}

// ---------------------------------------------------------------- buttons of a variable-button station

void StationsEditorPanel::AddResourceItem(const std::shared_ptr<Resource> &res, const QString &category)
{
    if (!res)
        return;
    const bool button = std::dynamic_pointer_cast<TriggerResource>(res) && res->resType == 0;
    res->directory = button ? PagePath() : StationPath();
    int row = mNavigationList->RowWithResourceItem(res, category);
    if (row < 0) {
        const int64_t section = StationNavigation::SectionOf(*res, NavigationSections());
        if (section < 0) {
            qCWarning(lcUi) << "no section of the navigation list takes" << res->Path();
            return;
        }
        // Before the first row of its section whose number is not lower, or at the section's end.
        int at = StationNavigation::SectionEnd(*mNavigationList, section);
        for (int r = 0; r < mNavigationList->ListCount(); ++r) {
            int s = -1;
            int item = -1;
            mNavigationList->GetSectionAndItemFromRow(r, s, item);
            if (s == section && item >= 0 && mNavigationList->rowData(r)->resID >= res->resID) {
                at = r;
                break;
            }
        }
        row = StationNavigation::InsertRow(*mNavigationList, at, res, category);
    }
    const QVResourceListRowDataPtr record = mNavigationList->rowData(row);
    record->res = res;
    record->resID = res->resID;
    record->category = category;
    record->resCopy = RecordRowStates::SavedCopy(res);
    record->visited = true;
    record->dirty = false;
    record->loading = false;
    if (button)
        mHighestButtonID = std::max(mHighestButtonID, res->resID);
}

// ---------------------------------------------------------------- showing the page and list controls

void StationsEditorPanel::DisplayPagesUI(bool show)
{
    for (QWidget *control : {static_cast<QWidget *>(mPageLabel), static_cast<QWidget *>(mPageMenu),
                             static_cast<QWidget *>(mPageAddButton), static_cast<QWidget *>(mPageDeleteButton)})
        control->setVisible(show);
    if (show) {
        mFirstPagesRefresh = true;
        UpdatePageDeleteEnable();
    }
    const int top = show ? mPageMenu->y() + 32 : mPageMenu->y();
    const int bottom = IsVariableButtonStation() ? mResourceAddButton->y() + 1
                                                  : mResourceAddButton->y() + mResourceAddButton->height();
    mNavigationList->setGeometry(mNavigationList->x(), top, mNavigationList->width(), bottom - top);
}

void StationsEditorPanel::EnableResourceButtons()
{
    const bool variable = IsVariableButtonStation();
    mResourceAddButton->setVisible(variable);
    mResourceDeleteButton->setVisible(variable);
    UpdateFailureCaption();
    const int bottom = variable ? mResourceAddButton->y() + 1 : mResourceAddButton->y() + mResourceAddButton->height();
    mNavigationList->setGeometry(mNavigationList->x(), mNavigationList->y(), mNavigationList->width(),
                                bottom - mNavigationList->y());
    const QVResourceListRowDataPtr shown = CurrentRowData();
    mResourceDeleteButton->setEnabled(shown && std::dynamic_pointer_cast<TriggerResource>(shown->res) &&
                                     shown->res->resType == 0);
}

void StationsEditorPanel::StationFolderDeleted(const QString &path)
{
    // The station's folder has gone: so does its row, and station 0 is shown, or the first the menu
    // lists in a show without one; never a number the menu does not offer. What it held still to
    // apply goes with it.
    std::erase_if(mLeftEdits, [&](const QVResourceListRowDataPtr &record) {
        return !record->res || StationNavigation::SamePath(path, record->res->Path().section(u'/', 0, 1) + u'/');
    });
    int64_t shown = -1;
    for (int row = mStationMenu->ListCount() - 1; row >= 0; --row) {
        const QVResourceListRowDataPtr record = mStationMenu->rowData(row);
        if (record && record->res && StationNavigation::SamePath(path, record->res->directory))
            mStationMenu->DeleteRow(row);
        else if (record && (shown != 0 || record->resID == 0))
            shown = record->resID;
    }
    if (shown < 0) {
        ShowNoStation();
    } else {
        mStationMenu->itemIndex(shown);
        ShowStation(shown);
    }
    mWrites->ReloadStations();
}

// ---------------------------------------------------------------- the lists' reads

void StationsEditorPanel::RowNotRead(const RequestOutcome &outcome, const QString &path)
{
    qCWarning(lcUi).noquote() << "could not read" << path << DescribeOutcome(outcome);
    // A load of the chain: that row is not asked for again, and the others still load.
    const auto unreadable = [&](const QVResourceListRowDataPtr &record) {
        if (!record || !record->res || !record->dirty || !StationNavigation::SamePath(path, record->res->Path()))
            return false;
        record->dirty = false;
        record->loading = false;
        return true;
    };
    bool found = false;
    for (int row = 0; row < mStationMenu->ListCount() && !found; ++row) {
        const QVResourceListRowDataPtr record = mStationMenu->rowData(row);
        if (unreadable(record)) {
            found = true;
            // Told once for a run of reads, and once until it is read: read again and failing again,
            // it is only logged.
            const bool told = record->readFailureTold || mReadFailureTold;
            record->readFailureTold = mReadFailureTold = true;
            // A read the window refused for the show gone or a password not given is its to tell.
            if (!told && !DeferredNotice::ToldByWindow(outcome))
                DeferredNotice::Tell(this,
                                     QStringLiteral("Station %1 is missing its configuration data.").arg(record->resID),
                                     QString());
        }
    }
    for (int row = 0; row < mPageMenu->PageCount() && !found; ++row)
        found = unreadable(mPageMenu->rowData(row));
    for (int row = 0; row < mNavigationList->ListCount() && !found; ++row) {
        const QVResourceListRowDataPtr record = mNavigationList->rowData(row);
        if (unreadable(record)) {
            found = true;
            mNavigationList->InvalidateCell(row, -1);
        }
    }
    CheckForDirtyRows();
}

void StationsEditorPanel::RowArrived(const std::shared_ptr<Resource> &res)
{
    if (!res)
        return;
    QVResourceListRowDataPtr record;
    if (const int row = mStationMenu->RowWithResource(res); row >= 0) {
        record = mStationMenu->rowData(row);
    } else if (const int64_t pageRow = mPageMenu->RowWithResource(res); pageRow >= 0) {
        record = mPageMenu->rowData(pageRow);
    } else if (const int navigationRow = mNavigationList->RowWithResource(res); navigationRow >= 0) {
        record = mNavigationList->rowData(navigationRow);
    }
    // A station object whose file held no record of its kind: told once, when it arrives.
    if (record && !res->valid && mNavigationList->RowWithResource(res) >= 0)
        DeferredNotice::Tell(this,
                             StationNavigation::TitleInItsFolder(*res, *mStationMenu) +
                                 QStringLiteral(" could not be read."),
                             QStringLiteral("Its file %1 is not a %2 record; it is left as it is.")
                                 .arg(res->Path(), StationKindWord(StationKindOf(*res)).toLower()));
    if (record) {
        record->resCopy = RecordRowStates::SavedCopy(res);
        record->dirty = false;
        record->loading = false;
        mStationMenu->RefreshRowWithResource(res, false);
        mPageMenu->RefreshRowWithResource(res, false);
        mNavigationList->RefreshRowWithResource(res, false);
        // A navigation row is drawn from its own record: only its row is drawn again. Another record
        // (a station's, a page's) draws the whole list again.
        mNavigationList->InvalidateCell(mNavigationList->RowWithResource(res), -1);
    }
    const auto station = std::dynamic_pointer_cast<StationResource>(res);
    if (record && station && station->resID == 0 && mFirstRefresh) {
        mFirstRefresh = false;
        mStationMenu->itemIndex(0);
        ShowStation(0);
        return;
    }
    if (record && station && station == CurrentStation())
        FollowStationShown(station);
    if (record && Shows(res))
        PageCopyToFields(QVariant::fromValue(res), true);
    CheckForDirtyRows();
}

void StationsEditorPanel::FollowStationShown(const std::shared_ptr<StationResource> &station)
{
    // The station's counts are known now: its list is built for them, unless it was built for the
    // same (the device back, every station read again), which would list its buttons once more.
    DisplayPagesUI(station->hasPages());
    if (StationNavigation::ShapeOf(*station) != mListShape)
        BuildNavigationList(station, true);
    if (station->hasPages() && mPageMenu->PageCount() == 0)
        mPageMenu->RefreshListing(-1);
    EnableResourceButtons();
}

void StationsEditorPanel::ReadShownRecordAgain(const QVResourceListRowDataPtr &record)
{
    if (!record || !record->res || record->unstored || !showFiles())
        return;
    if (mNavigationList->RowWithResource(record->res) >= 0) {
        // One read at a time: while a station or a page is read, the run reads this row next.
        if (mStationMenu->ReadUnderWay() || mPageMenu->ReadUnderWay())
            mNavigationList->PutFirst(record);
        else
            mNavigationList->ReadFirst(record, &mRowReads);
        return;
    }
    // A station or a page goes in the page's one run of reads, which asks for them before the
    // navigation rows: at once when none is on its way, else next.
    if (mCheckingRows || mNavigationList->ReadUnderWay()) {
        record->dirty = true;
        return;
    }
    if (mStationMenu->RowWithResource(record->res) >= 0)
        mStationMenu->ReadFirst(record, &mRowReads);
    else if (mPageMenu->RowWithResource(record->res) >= 0)
        mPageMenu->ReadFirst(record, &mRowReads);
}

void StationsEditorPanel::RowEditsKept(const QVResourceListRowDataPtr &record)
{
    mStationMenu->RefreshRowWithResource(record->res, false);
    mPageMenu->RefreshRowWithResource(record->res, false);
    mNavigationList->RefreshRowWithResource(record->res, false);
    // Another client's change came under the edits: the panel shows both, and Revert goes to the
    // file as it is now; the station's list follows the counts it has now.
    if (const auto station = std::dynamic_pointer_cast<StationResource>(record->res);
        station && station == CurrentStation())
        FollowStationShown(station);
    if (Shows(record->res)) {
        PageCopyToFields(QVariant::fromValue(record->res), true);
        touched(!(record->resCopy && record->res->IsEqualTo(record->resCopy.get())));
        EnableResourceButtons();
    }
    CheckForDirtyRows();
}

void StationsEditorPanel::NavigationRowGone(const QVResourceListRowDataPtr &record)
{
    // The row has left the list with its file; what the panel showed of it goes too.
    if (Shows(record->res) && mNavigationList->selectedRow() < 0) {
        PageClearFields();
        mLastRowData.reset();
    }
    EnableResourceButtons();
    CheckForDirtyRows();
}
