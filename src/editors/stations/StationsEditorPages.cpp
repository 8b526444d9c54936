#include <vector>

#include "controls/SuperSpriteButton.h"
#include "core/Logging.h"
#include "core/StringExtensions.h"
#include "device/FileQueueItem.h"
#include "editors/stations/StationsEditorPanel.h"
#include "editors/stations/writes/StationFolderTexts.h"
#include "editors/stations/writes/StationWrites.h"
#include "model/PageResource.h"
#include "model/StationResource.h"
#include "model/TriggerResource.h"
#include "panels/GoneFolders.h"
#include "panels/QVPageMenu.h"
#include "panels/QVResourceListBox.h"
#include "panels/QVStationMenu.h"
#include "panels/RecordRowStates.h"
#include "platform/Ui.h"

// The pages of a station: a page added or deleted, and a station turned paged or back.

namespace {

std::shared_ptr<QByteArray> StationsPagesBytes(const QByteArray &bytes)
{
    return std::make_shared<QByteArray>(bytes);
}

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

void StationsEditorPanel::DoNewPage()
{
    const auto station = CurrentStation();
    // Nothing is made in a station that has gone.
    if (!station || IsGone(StationPath())) {
        platform::Ui::Current().Beep();
        return;
    }
    const int64_t number = std::max<int64_t>(1, mPageMenu->HighestID() + 1);
    const QString folder = StringExtensions::PathDir(station->Path());
    const QString pageFolder = folder + QStringLiteral("p%1/").arg(number);
    auto pageRecord = std::make_shared<PageResource>(number);
    pageRecord->name = QStringLiteral("Untitled");
    pageRecord->directory = pageFolder;

    const StationRecord page = mWrites->RecordOf(*pageRecord, number);
    mWrites->Add(FileQueueItem::CreateDirectory(pageFolder, nullptr), page);
    // A page another client made under that number meanwhile is kept, and nothing is written into it.
    mWrites->Add(FileQueueItem::StoreNewResource(pageRecord, {}, nullptr), page);
    StationRecord inPage = page.With(StationRecord::Kind::Button);
    inPage.page = number;
    for (int64_t button = 1; button <= station->buttons(); ++button) {
        auto trigger = std::make_shared<TriggerResource>(button);
        trigger->resType = 0;
        trigger->directory = pageFolder;
        mWrites->AddUnlessFailed(FileQueueItem::StoreResource(trigger, nullptr), inPage.With(inPage.kind, button));
    }
    // The station's own viewport stays: nothing here stores the station.
    const QByteArray layout = StationFolderTexts::BlankLayout(*station);
    if (!layout.isEmpty())
        mWrites->AddUnlessFailed(FileQueueItem::StoreFile(folder + QStringLiteral("html/%1.layout").arg(number),
                                                          StationsPagesBytes(layout), nullptr),
                                 inPage.With(StationRecord::Kind::Layout));
    mWrites->QueueReload();
    mWrites->Step(
        [this, pageRecord] { NewPageCompletionCallback(QVariant::fromValue(std::shared_ptr<Resource>(pageRecord))); });
    mWrites->OpenProgress(QStringLiteral("Adding new Page\u2026"));
    mWrites->Start();
}

void StationsEditorPanel::NewPageCompletionCallback(const QVariant &userData)
{
    const auto pageRecord = std::dynamic_pointer_cast<PageResource>(userData.value<std::shared_ptr<Resource>>());
    if (!pageRecord)
        return;
    if (!mWrites->Queue().Failures().isEmpty()) {
        // Not on the device as a whole: no row pretends it is.
        mWrites->TellFirstFailure(mWrites->FirstFailureTitle(), QStringLiteral("stored"));
        // Another client's page under its number: listed, the menu shows it.
        if (mWrites->FirstFailureFoundFileThere() && StationsPagesOfShown(*this, *pageRecord))
            mPageMenu->RefreshListing(-1);
        return;
    }
    // A page made where one went is a new page, the card's: nothing of the one that went stays.
    if (GoneFolders *record = Gone(); record && record->IsGone(pageRecord->directory)) {
        record->Made(pageRecord->directory);
        for (int row = mNavigationList->ListCount() - 1; row >= 0; --row)
            if (const QVResourceListRowDataPtr made = mNavigationList->rowData(row);
                made && made->res && GoneFolders::Holds(pageRecord->directory, made->res->Path()))
                mNavigationList->RemoveRow(row);
        std::erase_if(mGoneEdits, [&](const QVResourceListRowDataPtr &edit) {
            return edit->res && GoneFolders::Holds(pageRecord->directory, edit->res->Path());
        });
    }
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
    // Its settings are shown.
    const int settings = mNavigationList->FindRowByName(QStringLiteral("Page Settings"));
    if (settings >= 0)
        mNavigationList->setSelectedRow(settings);
    PageCopyToFields(QVariant::fromValue(std::shared_ptr<Resource>(pageRecord)), false);
    mLastRowData = mPageMenu->SelectedRowData();
    UpdatePageDeleteEnable();
}
