#include <vector>

#include "controls/SuperSpriteButton.h"
#include "core/Logging.h"
#include "core/StringExtensions.h"
#include "editors/stations/StationsEditorPanel.h"
#include "editors/stations/writes/StationWrites.h"
#include "model/PageResource.h"
#include "model/StationResource.h"
#include "model/TriggerResource.h"
#include "panels/GoneFolders.h"
#include "panels/QVPageMenu.h"
#include "panels/QVResourceListBox.h"
#include "panels/QVStationMenu.h"
#include "panels/RecordRowStates.h"

// The pages of a station: whether the one shown can be deleted, and the page "+" made shown once it
// is stored.

namespace {

// The page is of the station shown now.
bool StationsPagesOfShown(const StationsEditorPanel &page, const PageResource &pageRecord)
{
    return StringExtensions::PathDir(StringExtensions::PathStripTrailingSlash(pageRecord.directory)) ==
           page.StationPath();
}

} // namespace

void StationsEditorPanel::UpdatePageDeleteEnable()
{
    if (mPageMenu->PageCount() > 1) {
        mPageDeleteButton->setEnabled(true);
        return;
    }
    // A touch-screen station keeps at least one page.
    const auto station = CurrentStation();
    mPageDeleteButton->setEnabled(station && station->driverID() != 4);
}

void StationsEditorPanel::NewPageCompletionCallback(const QVariant &userData)
{
    const auto pageRecord = std::dynamic_pointer_cast<PageResource>(userData.value<std::shared_ptr<Resource>>());
    if (!pageRecord)
        return;
    if (!mWrites->Queue().Failures().isEmpty()) {
        // Not on the device as a whole: no row pretends it is.
        if (!mWrites->TellFolderTaken(mWrites->FirstFailureTitle(), QStringLiteral("stored")))
            mWrites->TellFirstFailure(mWrites->FirstFailureTitle(), QStringLiteral("stored"));
        // Another client's page under its number: listed, the menu shows it.
        if (mWrites->FirstFailureFoundFileThere() && StationsPagesOfShown(*this, *pageRecord))
            mPageMenu->RefreshListing(-1);
        return;
    }
    // A page made where one went is a new page, the card's: nothing of the one that went stays.
    if (GoneFolders *record = GoneFolders::Of(showFiles()); record && record->IsGone(pageRecord->directory)) {
        record->Made(pageRecord->directory);
        for (int row = mNavigationList->ListCount() - 1; row >= 0; --row)
            if (const QVResourceListRowDataPtr made = mNavigationList->rowData(row);
                made && made->res && GoneFolders::Holds(pageRecord->directory, made->res->Path()))
                mNavigationList->RemoveRow(row);
        std::erase_if(mGoneEdits, [&](const QVResourceListRowDataPtr &edit) {
            return edit->res && GoneFolders::Holds(pageRecord->directory, edit->res->Path());
        });
    }
    // Nothing of an earlier page under its number is left in it.
    std::erase_if(mLeftEdits, [&](const QVResourceListRowDataPtr &record) {
        return !record->res || GoneFolders::Holds(pageRecord->directory, record->res->Path());
    });
    // The station may have been left meanwhile: the page joins its menu only while it is shown.
    if (!StationsPagesOfShown(*this, *pageRecord))
        return;
    const int64_t number = pageRecord->resID;
    mPageMenu->AddResourceWithID(number, pageRecord, QString(), 0, QDateTime());
    if (const QVPageMenu::RowData record = mPageMenu->rowData(mPageMenu->RowWithID(number))) {
        record->resCopy = RecordRowStates::SavedCopy(pageRecord);
        record->category = QStringLiteral("p%1").arg(number);
        record->dirty = false;
        record->loading = false;
    }
    mPageMenu->RefreshRowWithResource(pageRecord, false);
    mPageMenu->SelectRowWithID(number);
    ChangeNavigationToPage(number);
    // Its places hold the blank buttons just stored: empty from the start, with nothing more to read.
    for (int row = 0; row < mNavigationList->ListCount(); ++row) {
        const QVResourceListRowDataPtr record = mNavigationList->rowData(row);
        const auto *button = record ? dynamic_cast<const TriggerResource *>(record->res.get()) : nullptr;
        if (!button || button->resType != 0 || record->res->directory != pageRecord->directory || record->unstored)
            continue;
        record->res->valid = true;
        record->resCopy = RecordRowStates::SavedCopy(record->res);
        record->withoutFile = false;
        record->dirty = false;
        record->loading = false;
        mNavigationList->RefreshRow(row, false);
    }
    // Its settings are shown.
    const int settings = mNavigationList->FindRowByName(QStringLiteral("Page Settings"));
    if (settings >= 0)
        mNavigationList->setSelectedRow(settings);
    PageCopyToFields(QVariant::fromValue(std::shared_ptr<Resource>(pageRecord)), false);
    mLastRowData = mPageMenu->SelectedRowData();
    UpdatePageDeleteEnable();
}
