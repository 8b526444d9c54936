#include "editors/stations/StationNavigation.h"
#include "editors/stations/StationsEditorPanel.h"

#include "controls/SuperPopupMenu.h"
#include "core/Logging.h"
#include "editors/stations/layout/LayoutEditorPanel.h"
#include "editors/stations/writes/StationRecord.h"
#include "model/PageResource.h"
#include "model/StationResource.h"
#include "panels/GoneFolders.h"
#include "panels/ObjectStore.h"
#include "panels/QVPageMenu.h"
#include "panels/QVStationMenu.h"

// The station and page menus: their row texts, the ends of their listings and the user's choices.

QString StationsEditorPanel::StationMenu_GetRowText(const std::shared_ptr<Resource> &res) const
{
    return StationMenuText(res.get());
}

QString StationsEditorPanel::PageMenu_GetRowText(const std::shared_ptr<Resource> &res) const
{
    return PageMenuText(res.get());
}

void StationsEditorPanel::StationMenu_DirectoryUpdated()
{
    qCInfo(lcUi) << "station menu lists" << mStationMenu->ListCount() - int(mStationMenu->rowOffset()) << "stations";
    MoveNewStationOffListedNumber();
    UnchooseGoneShown();
    // A chain of loads under way takes up the new rows itself.
    if (!mCheckingRows)
        CheckForDirtyRows();
}

void StationsEditorPanel::PageMenu_DirectoryUpdated()
{
    if (mPageMenu->PageCount() < 1)
        return;
    // A page of the station left with an edit to apply, for another station, holds that edit again.
    for (const QVResourceListRowDataPtr &kept : mLeftEdits) {
        if (!std::dynamic_pointer_cast<PageResource>(kept->res) || !GoneFolders::Holds(mPageMenu->path, kept->res->Path()))
            continue;
        if (const int64_t row = mPageMenu->RowWithID(kept->res->resID); row >= 0 && mPageMenu->rowData(row) != kept) {
            mPageMenu->rowData(row, kept);
            mPageMenu->RefreshRowWithResource(kept->res, false);
        }
    }
    DisplayPagesUI(true);
    // A page gone while shown stays shown, chosen in no menu, until another is chosen.
    if (UnchooseGoneShown())
        return;
    // A station shown afresh has no page chosen yet: its first page is.
    if (mPageMenu->itemIndex() < 0 || mPageMenu->RowWithID(mPageMenu->itemIndex()) < 0) {
        const int64_t first = mPageMenu->PageNumberByIndex(0);
        mPageMenu->itemIndex(first);
        ChangeNavigationToPage(first);
    } else if (mButtonsAwaitPage) {
        // Chosen as the listing came (a new station's first page): the buttons come with it.
        ChangeNavigationToPage(mPageMenu->itemIndex());
    }
    if (!mCheckingRows)
        CheckForDirtyRows();
}

void StationsEditorPanel::StationMenu_UserChanged()
{
    const int64_t number = mStationMenu->itemIndex();
    if (number != -1 && mLayoutPanel && SaveLayoutBeforeChoice(*mStationMenu, mLayoutPanel->station()))
        return;
    if (number != -1) {
        const QVResourceListRowDataPtr before = mLastRowData;
        StoreShownBeforeChoice(*mStationMenu,
                               before && before->res ? StationFolderNumber(before->res->directory, 1) : -1);
        // Chosen, it is read again as any row chosen is, first of its rows: another client may have
        // changed it.
        StationNavigation::MarkSettingsToRead(mStationMenu->SelectedRowData(), GoneFolders::Of(showFiles()));
        ShowStation(number);
        FollowChosenRecord(before);
    }
    // A station or page found gone before is looked for again: the menu shows what the card holds.
    if (GoneFolders *record = GoneFolders::Of(showFiles()))
        record->LookAgainWithin(mStationMenu->path);
}

void StationsEditorPanel::PageMenu_UserChanged()
{
    const int64_t number = mPageMenu->itemIndex();
    if (number == -1 || (mLayoutPanel && SaveLayoutBeforeChoice(*mPageMenu, mLayoutPanel->page())))
        return;
    // The station's settings stay shown whatever page is chosen: only a page's own record is left.
    const QVResourceListRowDataPtr before = mLastRowData;
    const int64_t shownPage = before && before->res ? StationFolderNumber(before->res->directory, 2) : -1;
    if (shownPage >= 0)
        StoreShownBeforeChoice(*mPageMenu, shownPage);
    ChangeNavigationToPage(number);
    FollowChosenRecord(before);
}

void StationsEditorPanel::StoreShownBeforeChoice(SuperPopupMenu &menu, int64_t shown)
{
    const int64_t chosen = menu.itemIndex();
    // What a station or page that has gone held goes with it, as the user was told; the layout
    // editor stores its own page.
    if (!touched() || mLayoutPanel || shown < 0 || shown == chosen || !mLastRowData || !mLastRowData->res ||
        IsGone(mLastRowData->res->Path()) || ObjectStore::RefusedAsIs(mLastRowData))
        return;
    menu.itemIndex(shown);
    if (menu.itemIndex() != shown)
        return;
    DoApply(mLastRowData, false);
    menu.itemIndex(chosen);
}

bool StationsEditorPanel::SaveLayoutBeforeChoice(SuperPopupMenu &menu, int64_t shown)
{
    const int64_t chosen = menu.itemIndex();
    // A station or page that has gone takes its layout with it, as the user was told.
    if (!touched() || shown == chosen || IsGone(mViewPath))
        return false;
    menu.itemIndex(shown);
    if (menu.itemIndex() != shown)
        return false;
    mReselectRowAfterLayoutSave = false;
    mMenuAfterLayoutSave = &menu;
    mChoiceAfterLayoutSave = chosen;
    mLayoutPanel->DoApply();
    return true;
}

void StationsEditorPanel::FollowChosenRecord(const QVResourceListRowDataPtr &before)
{
    const QVResourceListRowDataPtr shown = CurrentRowData();
    if (mLayoutPanel || (shown && shown == before))
        return;
    mLastRowData = shown;
    // A new station waiting to be saved is all edit, Save and Cancel its own; any other record shows
    // what it holds that the device has not taken.
    if (NewStationShown()) {
        touched(false);
        touched(true);
    } else {
        ShowEditToApply(shown);
    }
}
