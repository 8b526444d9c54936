#include <QPointer>
#include <vector>

#include "controls/SuperSpriteButton.h"
#include "core/Logging.h"
#include "core/StringExtensions.h"
#include "device/FileQueueItem.h"
#include "editors/stations/StationFileQueue.h"
#include "editors/stations/StationFolderTexts.h"
#include "editors/stations/StationsEditorPanel.h"
#include "model/PageResource.h"
#include "model/StationResource.h"
#include "model/TriggerResource.h"
#include "panels/GoneFolders.h"
#include "panels/QVPageMenu.h"
#include "panels/QVResourceListBox.h"
#include "panels/QVStationMenu.h"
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

void StationsEditorPanel::UndirtyStation()
{
    if (const QVResourceListRowDataPtr record = mStationMenu->SelectedRowData(); record && record->res)
        record->resCopy = SavedCopy(record->res);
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

    AddQueue(FileQueueItem::CreateDirectory(pageFolder, nullptr));
    // A page another client made under that number meanwhile is kept, and nothing is written into it.
    AddQueue(FileQueueItem::StoreNewResource(pageRecord, {}, nullptr));
    for (int64_t button = 1; button <= station->buttons(); ++button) {
        auto trigger = std::make_shared<TriggerResource>(button);
        trigger->resType = 0;
        trigger->directory = pageFolder;
        mFileQueue->AppendUnlessFailed(FileQueueItem::StoreResource(trigger, nullptr));
    }
    // The station's own viewport stays: nothing here stores the station.
    const QByteArray layout = StationFolderTexts::BlankLayout(*station);
    if (!layout.isEmpty())
        mFileQueue->AppendUnlessFailed(FileQueueItem::StoreFile(folder + QStringLiteral("html/%1.layout").arg(number),
                                                                StationsPagesBytes(layout), nullptr));
    QueueReload();
    AddQueue(FileQueueItem::Callback([page = QPointer<StationsEditorPanel>(this)](const QVariant &data) {
        if (page)
            page->NewPageCompletionCallback(data);
    }, QVariant::fromValue(std::shared_ptr<Resource>(pageRecord))));
    OpenFileProgressModal(QStringLiteral("Adding new Page\u2026"));
    ProcessFileQueue();
}

void StationsEditorPanel::NewPageCompletionCallback(const QVariant &userData)
{
    const auto pageRecord = std::dynamic_pointer_cast<PageResource>(userData.value<std::shared_ptr<Resource>>());
    if (!pageRecord)
        return;
    if (!mFileQueue->Failures().isEmpty()) {
        // Not on the device as a whole: no row pretends it is.
        TellFirstFailure(FailureTitle(pageRecord, mFileQueue->Failures().first().path), QStringLiteral("stored"));
        // Another client's page under its number: listed, the menu shows it.
        if (FirstFailureFoundFileThere() && StationsPagesOfShown(*this, *pageRecord))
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
    // Nothing of an earlier page under its number is left in it.
    DropLeftEditsUnder(pageRecord->directory);
    // The station may have been left meanwhile: the page joins its menu only while it is shown.
    if (!StationsPagesOfShown(*this, *pageRecord))
        return;
    const int64_t number = pageRecord->resID;
    mPageMenu->AddResourceWithID(number, pageRecord, QString(), 0, QDateTime());
    if (const QVPageMenu::RowData record = mPageMenu->rowData(mPageMenu->RowWithID(number))) {
        record->resCopy = SavedCopy(pageRecord);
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
        record->resCopy = SavedCopy(record->res);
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

void StationsEditorPanel::AddPagesHandler()
{
    const auto station = CurrentStation();
    if (!station || station->hasPages() || IsGone(StationPath())) {
        platform::Ui::Current().Beep();
        return;
    }
    const QString folder = StationPath();
    const QString firstPage = folder + QStringLiteral("p1/");
    auto pageRecord = std::make_shared<PageResource>(1);
    pageRecord->name = QStringLiteral("Untitled");
    pageRecord->directory = firstPage;
    AddQueue(FileQueueItem::CreateDirectory(firstPage, nullptr));
    // A page another client gave the station meanwhile is kept, and nothing more is written.
    mFileQueue->AppendUnlessFailed(FileQueueItem::StoreNewResource(pageRecord, {}, nullptr));
    station->hasPages(true);
    UndirtyStation();
    mFileQueue->AppendUnlessFailed(FileQueueItem::StoreResource(station, nullptr));
    const auto stationStored = std::make_shared<bool>(false);
    QueueStep([stationStored](StationsEditorPanel &page) { *stationStored = page.mFileQueue->Failures().isEmpty(); });
    for (int row = 0; row < mNavigationList->ListCount(); ++row) {
        const QVResourceListRowDataPtr record = mNavigationList->rowData(row);
        const auto button = record ? std::dynamic_pointer_cast<TriggerResource>(record->res) : nullptr;
        if (!button || button->resType != 0)
            continue;
        mFileQueue->AppendUnlessFailed(FileQueueItem::MoveItem(
            button->Path(), firstPage + StringExtensions::PathLeaf(button->Path()), ShowWrite::Taken::Refuse, nullptr));
    }
    // The station had no pages: a layout under a page's number is left from earlier ones.
    mFileQueue->AppendUnlessFailed(FileQueueItem::MoveItem(folder + QStringLiteral("html/0.layout"),
                                                           folder + QStringLiteral("html/1.layout"),
                                                           ShowWrite::Taken::Replace, nullptr));
    QueueStep([station, stationStored, title = RecordTitleOf(*station, station->resID)](StationsEditorPanel &page) {
        if (!page.TellFirstFailure(title, QStringLiteral("given pages"), true) || *stationStored)
            return;
        // Not paged on the device: the station is read again, as the card holds it.
        station->hasPages(false);
        if (page.CurrentStation() == station) {
            page.UndirtyStation();
            page.ReadShownRecordAgain(page.mStationMenu->SelectedRowData());
        }
    });
    QueueStep([](StationsEditorPanel &page) { page.RefreshPagesCallback(); });
    QueueReload();
    OpenFileProgressModal(QStringLiteral("Adding Pages to Station\u2026"));
    ProcessFileQueue();
}

void StationsEditorPanel::DeleteSelectedPage()
{
    const auto pageRecord = CurrentPage();
    const auto station = CurrentStation();
    if (!pageRecord || !station)
        return;
    const int64_t number = pageRecord->resID;
    const bool last = mPageMenu->PageCount() < 2;
    if (!(platform::Ui::Current().AsyncModifiers() & Qt::AltModifier)) {
        platform::MessageDialog dialog;
        dialog.icon = platform::MessageDialog::Icon::Stop;
        dialog.message = QStringLiteral("Do you want to delete Page %1").arg(number) +
                         (pageRecord->name.isEmpty() ? QStringLiteral("?") : QStringLiteral(" (%1)?").arg(pageRecord->name));
        if (mPageMenu->PageCount() == 1)
            dialog.message += QStringLiteral(" Deleting this page will convert the station to \"non-paged\" mode.");
        dialog.explanation = QStringLiteral("This operation cannot be undone.");
        dialog.actionText = QStringLiteral("Delete");
        dialog.cancelText = QStringLiteral("Cancel");
        if (platform::Ui::Current().ShowMessage(dialog, window()) != platform::MessageAnswer::Action)
            return;
    }
    const QString folder = StationPath();
    const QString pageFolder = PagePath();
    // What the page held still to apply goes with it: the user chose to delete it.
    DropLeftEditsUnder(pageFolder);
    if (!last) {
        AddQueue(FileQueueItem::DeleteItem(pageFolder, nullptr));
        AddQueue(FileQueueItem::DeleteItem(StringExtensions::PathDir(station->Path()) +
                                               QStringLiteral("html/%1.layout").arg(number),
                                           nullptr));
        QueueStep([title = FileTitle(pageFolder)](StationsEditorPanel &page) {
            // The menu shows what the card still holds.
            if (page.TellFirstFailure(title, QStringLiteral("deleted"), true))
                page.mPageMenu->RefreshListing(-1);
        });
        QueueReload();
        ProcessFileQueue();
        mPageMenu->DeleteRow(mPageMenu->RowWithID(number));
        if (mPageMenu->PageCount() > 0)
            mPageMenu->SelectRowWithID(mPageMenu->rowData(0)->resID);
        ChangeNavigationToPage(CurrentPageID());
        UpdatePageDeleteEnable();
        return;
    }
    // The last page: its buttons and layout go back to the station, which is unpaged again. Once
    // anything of that failed, the page folder stays, with whatever did not move out of it.
    for (int row = 0; row < mNavigationList->ListCount(); ++row) {
        const QVResourceListRowDataPtr record = mNavigationList->rowData(row);
        const auto button = record ? std::dynamic_pointer_cast<TriggerResource>(record->res) : nullptr;
        if (!button || button->resType != 0)
            continue;
        AddQueue(FileQueueItem::MoveItem(button->Path(), folder + StringExtensions::PathLeaf(button->Path()),
                                         ShowWrite::Taken::Refuse, nullptr));
    }
    // The station was paged: a layout of its unpaged self is left from earlier.
    AddQueue(FileQueueItem::MoveItem(folder + QStringLiteral("html/%1.layout").arg(number),
                                     folder + QStringLiteral("html/0.layout"), ShowWrite::Taken::Replace, nullptr));
    station->hasPages(false);
    UndirtyStation();
    mFileQueue->AppendUnlessFailed(FileQueueItem::StoreResource(station, nullptr));
    mFileQueue->AppendUnlessFailed(FileQueueItem::DeleteItem(pageFolder, nullptr));
    QueueStep([station, title = RecordTitleOf(*station, station->resID)](StationsEditorPanel &page) {
        if (page.mFileQueue->Failures().isEmpty())
            return;
        // Still paged on the device.
        station->hasPages(true);
        if (page.CurrentStation() == station)
            page.UndirtyStation();
        page.TellFirstFailure(title, QStringLiteral("turned back to one without pages"), true);
    });
    QueueStep([](StationsEditorPanel &page) { page.RefreshPagesCallback(); });
    QueueReload();
    ProcessFileQueue();
    UpdatePageDeleteEnable();
}
