#include <QPointer>
#include <algorithm>
#include <optional>

#include "base/Text.h"
#include "controls/SuperPushButton.h"
#include "core/Logging.h"
#include "core/StringExtensions.h"
#include "device/DeviceCodes.h"
#include "device/DeviceErrorText.h"
#include "device/FileQueueItem.h"
#include "device/RequestReply.h"
#include "device/ShowFileRequests.h"
#include "editors/stations/StationFileQueue.h"
#include "editors/stations/StationFolderTexts.h"
#include "editors/stations/StationObjectPanel.h"
#include "editors/stations/StationPropertiesPanel.h"
#include "editors/stations/StationsEditorPanel.h"
#include "editors/stations/TriggerPropertiesPanel.h"
#include "editors/stations/layout/LayoutEditorPanel.h"
#include "model/OutputResource.h"
#include "model/PageResource.h"
#include "model/PortResource.h"
#include "model/Resource.h"
#include "model/StationResource.h"
#include "model/TriggerResource.h"
#include "panels/GoneFolders.h"
#include "panels/NumberedRecordStorer.h"
#include "panels/ObjectStore.h"
#include "panels/QVPageMenu.h"
#include "panels/QVResourceListBox.h"
#include "panels/QVStationMenu.h"
#include "panels/RecordListController.h"
#include "panels/RecordRowStates.h"
#include "panels/RecordTitle.h"
#include "panels/StoreReadBack.h"
#include "platform/Ui.h"
#include "support/DeferredNotice.h"

// Apply: the edit is checked, its files go on the file queue, and steps of the page's own after them
// mark the row stored, rebuild the list and have the device reload its stations.

using StationFolderTexts::FolderSettings;

namespace {

QString StationsApplyKindWord(const Resource &res)
{
    if (const auto *trigger = dynamic_cast<const TriggerResource *>(&res))
        return trigger->resType == 0 ? QStringLiteral("Button") : QStringLiteral("Contact");
    if (dynamic_cast<const OutputResource *>(&res))
        return QStringLiteral("Output");
    if (dynamic_cast<const PortResource *>(&res))
        return QStringLiteral("Port");
    if (dynamic_cast<const PageResource *>(&res))
        return QStringLiteral("Page");
    return QStringLiteral("Record");
}

std::shared_ptr<QByteArray> StationsApplyBytes(const QByteArray &bytes)
{
    return std::make_shared<QByteArray>(bytes);
}

QString StationsApplyFolder(QString path)
{
    while (path.endsWith(u'/'))
        path.chop(1);
    return path;
}

} // namespace

void StationsEditorPanel::QueueStep(std::function<void(StationsEditorPanel &)> step)
{
    QPointer<StationsEditorPanel> page(this);
    AddQueue(FileQueueItem::Callback(
        [page, step = std::move(step)](const QVariant &) {
            if (page)
                step(*page);
        },
        QVariant()));
}

void StationsEditorPanel::QueueReload()
{
    QPointer<StationsEditorPanel> page(this);
    mFileQueue->AppendReload(FileQueueItem::Callback(
                                 [page](const QVariant &) {
                                     if (page)
                                         page->ReloadStationsCallback();
                                 },
                                 QVariant()),
                             deviceCommands(), QStringLiteral("LOAD STATIONS"));
}

void StationsEditorPanel::ClearFieldFocus()
{
    if (QWidget *focus = window() ? window()->focusWidget() : nullptr)
        focus->clearFocus();
}

void StationsEditorPanel::SetDefaultStationParams(StationResource &station)
{
    struct Viewport {
        const char *style;
        int64_t width;
        int64_t height;
        int64_t scaleMode;
    };
    static const Viewport kViewports[] = {
        {"Tessel", 640, 400, 4}, {"Custom", 1024, 768, 2}, {"Marlowen", 228, 356, 2}, {"Tavel", 228, 356, 2}};
    for (const Viewport &viewport : kViewports) {
        if (platform::SameText(station.style(), QString::fromLatin1(viewport.style))) {
            station.viewportWidth(viewport.width);
            station.viewportHeight(viewport.height);
            station.viewportScaleMode(viewport.scaleMode);
            return;
        }
    }
}

bool StationsEditorPanel::NewStationInstanceIsPaged(const StationResource &station)
{
    return platform::SameText(station.style(), QStringLiteral("Tessel")) ||
           platform::SameText(station.style(), QStringLiteral("Custom"));
}

bool StationsEditorPanel::VerifyResourceChange(const FolderSettings &before, const FolderSettings &after)
{
    struct Count {
        int64_t before;
        int64_t after;
        const char *noun;
    };
    const Count counts[] = {{before.buttons, after.buttons, "button"},
                            {before.contacts, after.contacts, "contact"},
                            {before.outputs, after.outputs, "output"},
                            {before.ports, after.ports, "port"}};
    QString removed;
    for (const Count &count : counts) {
        // A variable-button station (-1) keeps its button files whatever its count says.
        if (count.after >= count.before || count.after < 0)
            continue;
        const int64_t gone = count.before - count.after;
        if (!removed.isEmpty())
            removed += QStringLiteral(" and");
        removed += QStringLiteral(" %1 %2").arg(gone).arg(QString::fromLatin1(count.noun));
        if (gone != 1)
            removed += u's';
    }
    if (removed.isEmpty())
        return true;
    platform::MessageDialog dialog;
    dialog.icon = platform::MessageDialog::Icon::Caution;
    dialog.message =
        QStringLiteral("Are you sure you want to change station properties? Doing so will remove") + removed + u'.';
    dialog.actionText = QStringLiteral("Yes");
    dialog.cancelText = QStringLiteral("No");
    dialog.cancelIsDefault = true;
    return platform::Ui::Current().ShowMessage(dialog, window()) == platform::MessageAnswer::Action;
}

// ---------------------------------------------------------------- entry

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
    // Refused: the edits stay in the row, for an Apply the user confirms later.
    if (!ConfirmApplyOverUnread(rowData))
        return;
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
        ApplyStation(rowData, newStationAfter);
        return;
    }
    int64_t movedFrom = -1;
    if (std::dynamic_pointer_cast<PageResource>(res) && !ApplyPageNumber(rowData, &movedFrom))
        return;
    ApplyRecord(rowData, newStationAfter, movedFrom);
}

// ---------------------------------------------------------------- a station

void StationsEditorPanel::KeepDeclinedEdits(const QVResourceListRowDataPtr &rowData, bool neverStored, bool refresh)
{
    const bool edits = RecordRowStates::KeepDeclined(*rowData, *rowData->res, neverStored);
    PageCopyToFields(QVariant::fromValue(rowData->res), refresh);
    // From false, so that the buttons follow even where the page counted the edits already.
    touched(false);
    touched(edits);
    ClearFieldFocus();
}

void StationsEditorPanel::RefuseStationChange(const QVResourceListRowDataPtr &rowData, int64_t numberBefore)
{
    const int64_t numberNow = rowData->resID;
    if (numberNow != numberBefore && mStationMenu->RenumberStation(numberNow, numberBefore)) {
        // The menu goes back to the number the device still has the folder under.
        rowData->res->directory = QStringLiteral("stations/%1/").arg(numberBefore);
        FollowStationFolder(rowData->res->directory);
        mStationMenu->SortByRowTag();
        mStationMenu->itemIndex(numberBefore);
    }
    if (rowData->resCopy) {
        rowData->res = SavedCopy(rowData->resCopy);
        rowData->res->directory = QStringLiteral("stations/%1/").arg(rowData->resID);
    }
    rowData->res->newResID = -1;
    PageCopyToFields(QVariant::fromValue(rowData->res), false);
    mStationMenu->RefreshRowWithResource(rowData->res, false);
    touched(!(rowData->resCopy && rowData->res->IsEqualTo(rowData->resCopy.get())));
    ClearFieldFocus();
    mFileQueue->DropWaiting();
}

void StationsEditorPanel::ApplyStation(const QVResourceListRowDataPtr &rowData, bool newStationAfter)
{
    const auto st = std::dynamic_pointer_cast<StationResource>(rowData->res);
    mNewSettings = FolderSettings::Of(*st);
    const bool isNew = mNewResource >= 0 && st->resID == mNewResource;
    if (isNew) {
        ApplyNewStation(rowData, newStationAfter);
        return;
    }
    const auto old = std::dynamic_pointer_cast<StationResource>(rowData->resCopy);
    const int64_t numberBefore = st->resID;
    bool renumbered = false;
    if (st->newResID >= 0 && st->newResID != st->resID) {
        const int64_t n = st->newResID;
        if (!mStationMenu->RenumberStation(st->resID, n)) {
            platform::Ui::Current().Message(this, QStringLiteral("Station %1 already exists.").arg(n));
            KeepDeclinedEdits(rowData, false, true);
            return;
        }
        AddQueue(FileQueueItem::MoveItem(QStringLiteral("stations/%1/").arg(numberBefore),
                                         QStringLiteral("stations/%1/").arg(n), ShowWrite::Taken::Refuse, nullptr));
        rowData->resID = n;
        st->resID = n;
        st->newResID = -1;
        st->directory = QStringLiteral("stations/%1/").arg(n);
        FollowStationFolder(st->directory);
        mStationMenu->SortByRowTag();
        mStationMenu->itemIndex(n);
        renumbered = true;
    }

    mOldSettings = old ? FolderSettings::Of(*old) : FolderSettings();
    if (old && old->driverID() == 1 && st->driverID() != 1) {
        platform::Ui::Current().Message(this,
            QStringLiteral("Changing an existing station into an Tessel station is not currently supported.\n\n"
                           "Please create a new Tessel station or delete and re-create this station as an Tessel "
                           "station instead."));
        RefuseStationChange(rowData, numberBefore);
        return;
    }
    if (old && old->driverID() != 1 && st->driverID() == 1) {
        platform::Ui::Current().Message(this,
            QStringLiteral("Changing an Tessel station into a non-Tessel station is not currently supported.\n\n"
                           "Please create a new station or delete and re-create this station instead."));
        RefuseStationChange(rowData, numberBefore);
        return;
    }
    if (!VerifyResourceChange(mOldSettings, mNewSettings)) {
        RefuseStationChange(rowData, numberBefore);
        return;
    }

    const QString folder = st->directory;
    QByteArray layout;
    if (st->driverID() == 1) {
        layout = StationFolderTexts::BlankLayout(*st);
        SetDefaultStationParams(*st);
    }
    // The station's folder follows its record: once the record (or the folder's move) has failed,
    // nothing more is written, so the folder never holds what the record does not say.
    const auto addUnlessFailed = [this](std::shared_ptr<FileQueueItem> item) {
        mFileQueue->AppendUnlessFailed(std::move(item));
    };
    addUnlessFailed(FileQueueItem::StoreResource(st, nullptr));
    FolderSettings stored = mOldSettings;
    if (st->hasPages()) {
        // Every page has buttons of its own, and the device reads a paged station's buttons from its
        // page folders only: a changed count changes each page's folder, never the station's own.
        stored.buttons = mNewSettings.buttons;
        for (const auto &item : StationFolderTexts::FolderChanges(stored, mNewSettings, *st, folder, folder))
            addUnlessFailed(item);
        for (int64_t row = 0; row < mPageMenu->PageCount(); ++row) {
            FolderSettings page = mNewSettings;
            page.buttons = mOldSettings.buttons;
            const QString pageFolder = folder + QStringLiteral("p%1/").arg(mPageMenu->rowData(row)->resID);
            for (const auto &item : StationFolderTexts::FolderChanges(page, mNewSettings, *st, folder, pageFolder))
                addUnlessFailed(item);
        }
    } else {
        for (const auto &item : StationFolderTexts::FolderChanges(stored, mNewSettings, *st, folder, folder))
            addUnlessFailed(item);
    }
    // A style without a blank layout still has its layout file, with no bytes.
    if (st->driverID() == 1) {
        if (st->hasPages()) {
            for (int64_t row = 0; row < mPageMenu->PageCount(); ++row)
                addUnlessFailed(FileQueueItem::StoreFile(
                    folder + QStringLiteral("html/%1.layout").arg(mPageMenu->rowData(row)->resID),
                    StationsApplyBytes(layout), nullptr));
        } else {
            addUnlessFailed(FileQueueItem::StoreFile(folder + QStringLiteral("html/0.layout"),
                                                     StationsApplyBytes(layout), nullptr));
        }
    }
    AddQueue(FileQueueItem::Callback([page = QPointer<StationsEditorPanel>(this)](const QVariant &data) {
        if (page)
            page->DoApplyCallback(data);
    }, QVariant::fromValue(rowData)));
    // The number goes back before the list is built again: its rows are the folder's the station
    // still has, not the other client's.
    if (renumbered) {
        const int64_t typed = st->resID;
        QueueStep([st, numberBefore, typed](StationsEditorPanel &page) {
            // Another client's station under the new number kept the folder where it was.
            if (page.FolderMoveRefused(QStringLiteral("stations/%1/").arg(typed))) {
                page.PutBackStationNumber(st, numberBefore, typed);
                return;
            }
            if (page.CurrentStation() == st)
                page.PageCopyToFields(QVariant::fromValue(std::shared_ptr<Resource>(st)), true);
        });
    }
    QueueStep([](StationsEditorPanel &page) { page.BuildNavigationListCallback(); });
    QueueReload();
    if (newStationAfter)
        QueueStep([](StationsEditorPanel &page) { page.NewStationAfterApply(); });
    OpenFileProgressModal(QStringLiteral("Updating Station\u2026"));
    ProcessFileQueue();
}

void StationsEditorPanel::ApplyNewStation(const QVResourceListRowDataPtr &rowData, bool newStationAfter)
{
    const auto st = std::dynamic_pointer_cast<StationResource>(rowData->res);
    if (st->newResID > 0 && st->newResID != st->resID) {
        // A number another station has would write into that station's folder.
        const int64_t n = st->newResID;
        if (!mStationMenu->RenumberStation(st->resID, n)) {
            platform::Ui::Current().Message(this, QStringLiteral("Station %1 already exists.").arg(n));
            KeepDeclinedEdits(rowData, true, true);
            return;
        }
        st->resID = n;
        mNewResource = n;
        mStationMenu->SortByRowTag();
        mStationMenu->itemIndex(n);
    }
    st->newResID = -1;
    rowData->resID = st->resID;
    rowData->category = QString::number(st->resID);
    st->directory = QStringLiteral("stations/%1/").arg(st->resID);
    const QString folder = st->directory;

    const QByteArray layout = StationFolderTexts::BlankLayout(*st);
    SetDefaultStationParams(*st);
    const bool paged = NewStationInstanceIsPaged(*st);
    const int64_t firstPage = paged ? 1 : 0;
    const QString buttonFolder = paged ? folder + QStringLiteral("p1/") : folder;
    std::shared_ptr<PageResource> page;
    if (paged) {
        st->hasPages(true);
        page = std::make_shared<PageResource>(1);
        page->name = QStringLiteral("Untitled");
        page->directory = buttonFolder;
    }
    if (st->driverID() == 4)
        st->buttons(-1);
    mOldSettings = FolderSettings();

    // Nothing is written past a step that failed: the folder never holds what its record does not say.
    const auto addUnlessFailed = [this](std::shared_ptr<FileQueueItem> item) {
        mFileQueue->AppendUnlessFailed(std::move(item));
    };
    addUnlessFailed(FileQueueItem::CreateDirectory(folder, nullptr));
    addUnlessFailed(FileQueueItem::CreateDirectory(folder + QStringLiteral("html/"), nullptr));
    // A station another client made under that number meanwhile is kept, and nothing is written into it.
    addUnlessFailed(FileQueueItem::StoreNewResource(st, rowData->sentUnanswered, nullptr));
    if (page) {
        addUnlessFailed(FileQueueItem::CreateDirectory(buttonFolder, nullptr));
        addUnlessFailed(FileQueueItem::StoreResource(page, nullptr));
    }
    addUnlessFailed(FileQueueItem::StoreFile(folder + QStringLiteral("html/%1.layout").arg(firstPage),
                                             StationsApplyBytes(layout), nullptr));
    FolderSettings stored = mOldSettings;
    for (const auto &item :
         StationFolderTexts::FolderChanges(stored, mNewSettings, *st, folder, buttonFolder))
        addUnlessFailed(item);
    AddQueue(FileQueueItem::Callback([self = QPointer<StationsEditorPanel>(this)](const QVariant &data) {
        if (self)
            self->DoApplyCallback(data);
    }, QVariant::fromValue(rowData)));
    if (paged) {
        QueueStep([st](StationsEditorPanel &self) {
            // The new station's first page is shown once it is stored.
            if (self.CurrentStation() != st)
                return;
            self.DisplayPagesUI(true);
            self.mPageMenu->path = st->directory;
            self.mPageMenu->selectIDAfterRefresh = 1;
            self.mPageMenu->RefreshListing(1);
        });
    }
    QueueStep([](StationsEditorPanel &self) { self.BuildNavigationListCallback(); });
    QueueReload();
    if (newStationAfter)
        QueueStep([](StationsEditorPanel &self) { self.NewStationAfterApply(); });
    OpenFileProgressModal(QStringLiteral("Creating new Station\u2026"));
    ProcessFileQueue();
}

// ---------------------------------------------------------------- a page's number

bool StationsEditorPanel::ApplyPageNumber(const QVResourceListRowDataPtr &rowData, int64_t *movedFrom)
{
    const auto pg = std::dynamic_pointer_cast<PageResource>(rowData->res);
    if (pg->newResID == -1 || pg->newResID == pg->resID) {
        pg->newResID = -1;
        return true;
    }
    const int64_t n = pg->newResID;
    QString refusal;
    if (mPageMenu->RowWithID(n) != -1)
        refusal = QStringLiteral("Page %1 already exists. Please choose a different page number from 1 to 999.").arg(n);
    else if (n < 1 || n > 999)
        refusal = QStringLiteral("That page number is invalid. Please use a page number from 1 to 999.");
    if (!refusal.isEmpty()) {
        platform::Ui::Current().Message(this, refusal);
        KeepDeclinedEdits(rowData, false, true);
        return false;
    }
    const QString station = StationPath();
    // A folder another client made under the new number is kept: the page keeps its own, and
    // nothing of it follows.
    AddQueue(
        FileQueueItem::MoveItem(PagePath(), station + QStringLiteral("p%1/").arg(n), ShowWrite::Taken::Refuse, nullptr));
    // A layout under a number no page has is left from an earlier page: the moved page's own replaces it.
    mFileQueue->AppendUnlessFailed(FileQueueItem::MoveItem(station + QStringLiteral("html/%1.layout").arg(pg->resID),
                                                           station + QStringLiteral("html/%1.layout").arg(n),
                                                           ShowWrite::Taken::Replace, nullptr));
    *movedFrom = pg->resID;
    pg->resID = n;
    pg->newResID = -1;
    pg->directory = station + QStringLiteral("p%1/").arg(n);
    rowData->resID = n;
    rowData->category = QStringLiteral("p%1").arg(n);
    mPageMenu->SetRowTag(mPageMenu->ListIndex(), n);
    mPageMenu->itemIndex(n);
    mPageMenu->RefreshRowWithResource(pg, false);
    // The list is the moved folder's once it has moved: listed before, it would find nothing there.
    // A refused move puts the number back, and the list with it.
    QueueStep([](StationsEditorPanel &page) {
        if (page.mFileQueue->Failures().isEmpty())
            page.BuildNavigationListCallback();
    });
    return true;
}

// ---------------------------------------------------------------- a record of the list, or a page

void StationsEditorPanel::ApplyRecord(QVResourceListRowDataPtr rowData, bool newStationAfter, int64_t movedFrom)
{
    const std::shared_ptr<Resource> res = rowData->res;
    const QString kind = StationsApplyKindWord(*res);
    const QString category = StationsCategory();
    const bool isPage = std::dynamic_pointer_cast<PageResource>(res) != nullptr;
    const bool renumbering = !isPage && res->newResID >= 0 && res->newResID != res->resID;
    // A place read as having no file, or a record the device never took: nothing of its own to move
    // or delete, and the file under its number, if one has come, is another client's.
    const bool withoutFile = !isPage && RecordRowStates::WithoutOwnFile(*rowData);
    const bool emptyPlace = withoutFile && !rowData->newRecord;
    const int64_t number = res->resID;
    const int64_t target = renumbering ? res->newResID : number;
    const std::optional<ShowWrite::Taken> taken =
        renumbering ? mNavigationList->RenumberGuard(res, kind + u' ' + QString::number(res->resID),
                                                     kind + u' ' + QString::number(res->newResID), category)
                    : ShowWrite::Taken::Replace;
    if (!taken) {
        KeepDeclinedEdits(rowData, withoutFile, false);
        mNavigationList->RefreshRowWithResource(res, false);
        return;
    }
    QString selectAfter;
    bool takenOver = false;
    if (renumbering) {
        // Both rows are found before either changes.
        const int newRow = mNavigationList->RowWithID(res->newResID, category, res->resType);
        const int oldRow = mNavigationList->RowWithID(res->resID, category, res->resType);
        QVResourceListRowDataPtr taker = newRow >= 0 ? mNavigationList->rowData(newRow) : nullptr;
        takenOver = taker && taker != rowData;
        if (takenOver) {
            taker->res = rowData->res;
            taker->resCopy = rowData->resCopy;
            taker->dirty = false;
            taker->loading = false;
            rowData->res = nullptr;
            rowData->resCopy = nullptr;
            selectAfter = QString::number(res->newResID) + u'/' + category;
            rowData = taker;
        }
        // The old number's row goes only where another row took the record over; under a free
        // number the edited row is the one that stays, and shows the new number once stored.
        if (takenOver && oldRow >= 0 && oldRow != newRow)
            mNavigationList->RemoveRow(oldRow);
    }
    // A number the list did not show is looked for first, and a file there is kept.
    std::shared_ptr<FileQueueItem> store = FileQueueItem::StoreResource(res, nullptr, *taken);
    if (withoutFile) {
        // A new file under the number it goes to, looked for first; only a row listed there that the
        // user agreed to replace has its file replaced.
        const bool replaces = renumbering && *taken == ShowWrite::Taken::Replace;
        res->resID = target;
        res->newResID = -1;
        store = replaces ? FileQueueItem::StoreResource(res, nullptr, ShowWrite::Taken::Replace)
                         : FileQueueItem::StoreNewResource(res, rowData->sentUnanswered, nullptr);
    }
    // A moved page's record goes into its new folder only once the move has gone through.
    if (movedFrom >= 0)
        mFileQueue->AppendUnlessFailed(std::move(store));
    else
        AddQueue(std::move(store));
    AddQueue(FileQueueItem::Callback([page = QPointer<StationsEditorPanel>(this)](const QVariant &data) {
        if (page)
            page->DoApplyCallback(data);
    }, QVariant::fromValue(rowData)));
    if (withoutFile && !takenOver) {
        QueueStep([rowData, res, number, target, emptyPlace](StationsEditorPanel &page) {
            page.NewFileNotStored(rowData, res, number, target, emptyPlace);
        });
    }
    if (movedFrom >= 0) {
        const int64_t typed = res->resID;
        QueueStep([res, movedFrom, typed](StationsEditorPanel &page) {
            if (page.FolderMoveRefused(page.StationPath() + QStringLiteral("p%1/").arg(typed)))
                page.PutBackPageNumber(res, movedFrom, typed);
        });
    } else if (renumbering) {
        // A file another client stored under the new number kept the record where it was: listed
        // again, the list shows it.
        QueueStep([](StationsEditorPanel &page) {
            if (!page.mFileQueue->Failures().isEmpty() &&
                ObjectStore::FoundFileThere(page.mFileQueue->Failures().first().outcome))
                page.BuildNavigationListCallback();
        });
    }
    QueueReload();
    if (!selectAfter.isEmpty()) {
        QueueStep([target, category, res](StationsEditorPanel &page) {
            const int row = page.mNavigationList->RowWithID(target, category, res->resType);
            if (row < 0)
                return;
            page.mNavigationList->setSelectedRow(row);
            page.PageCopyToFields(QVariant::fromValue(page.mNavigationList->rowData(row)->res), false);
            page.mLastRowData = page.mNavigationList->rowData(row);
        });
    }
    if (newStationAfter)
        QueueStep([](StationsEditorPanel &page) { page.NewStationAfterApply(); });
    touched(false);
    ProcessFileQueue();
    if (rowData->res)
        mNavigationList->RefreshRowWithResource(rowData->res, false);
    ClearFieldFocus();
}

void StationsEditorPanel::NewFileNotStored(const QVResourceListRowDataPtr &record, const std::shared_ptr<Resource> &res,
                                           int64_t number, int64_t target, bool emptyPlace)
{
    // Stored, or applied, reverted or replaced since: what came after decides.
    if (mFileQueue->AllStored() || record->res != res || mNavigationList->RowOfRecord(record) < 0)
        return;
    // Under its own number again, with the one typed for it still to apply.
    RecordRowStates::NotStored(*record, *res, number, target, nullptr);
    mNavigationList->RefreshRowWithResource(res, false);
    if (StationObjectPanel *panel = ShownObjectPanel(); panel && panel->record == res)
        PageCopyToFields(QVariant::fromValue(res), true);
    // A file another client gave the place since it was read is read into it, under the edits.
    if (emptyPlace && ObjectStore::FoundFileThere(mFileQueue->Failures().first().outcome))
        ReadIntoPlace(record);
}

void StationsEditorPanel::ReadIntoPlace(const QVResourceListRowDataPtr &record)
{
    const std::shared_ptr<Resource> res = record->res;
    if (!res || !showFiles())
        return;
    const std::shared_ptr<Resource> theirs = BlankPlace(*res);
    auto *reply = RequestReply::ForObject(this, QStringLiteral("the read of ") + res->Path());
    reply->objectArrived = [this, record, res, theirs](const QVariant &) {
        // Reverted, applied again or gone since: what came after decides.
        if (record->res != res || record->storing > 0 || mNavigationList->RowOfRecord(record) < 0)
            return;
        if (theirs->valid) {
            LayEditsOver(*res, *BlankPlace(*res), *theirs);
            // A record of its kind now: the user's fields over the other client's.
            res->valid = true;
        } else {
            qCWarning(lcUi) << "the file of" << res->Path() << "holds no record; the edits of its place stay whole";
        }
        record->resCopy = SavedCopy(theirs);
        record->withoutFile = false;
        record->dirty = false;
        record->loading = false;
        // What the row holds now was not sent: it goes only when the user applies it.
        record->refusedSent = res->StringValue();
        record->refusedNumber = res->newResID != -1 ? res->newResID : res->resID;
        mNavigationList->RefreshRowWithResource(res, false);
        if (StationObjectPanel *panel = ShownObjectPanel(); panel && panel->record == res) {
            PageCopyToFields(QVariant::fromValue(res), true);
            touched(false);
            touched(true);
        }
    };
    reply->failed = [path = res->Path()](const RequestOutcome &outcome, const QString &) {
        // The place keeps the edits, still to apply; its next choice reads it again.
        qCWarning(lcUi).noquote() << "the file another client gave" << path << "could not be read:"
                                  << DescribeOutcome(outcome);
    };
    showFiles()->RequestLoadResource(theirs, reply);
}

// ---------------------------------------------------------------- steps after the files

QString StationsEditorPanel::RecordTitleOf(const Resource &res, int64_t number) const
{
    const QString n = QString::number(number);
    if (const auto *station = dynamic_cast<const StationResource *>(&res))
        return RecordTitle(QStringLiteral("Station"), n, station->name());
    // Within the station and page of its folder: the one shown may be another by the time it is told.
    int64_t stationNumber = CurrentStationID();
    const auto shown = CurrentStation();
    int64_t pageNumber = shown && shown->hasPages() ? CurrentPageID() : -1;
    const QStringList parts = res.directory.split(u'/', Qt::SkipEmptyParts);
    bool numbered = false;
    if (const int64_t inFolder = parts.value(1).toLongLong(&numbered); parts.value(0) == QLatin1String("stations") && numbered) {
        stationNumber = inFolder;
        bool paged = false;
        const int64_t page = parts.value(2).mid(1).toLongLong(&paged);
        pageNumber = parts.value(2).startsWith(u'p') && paged ? page : -1;
    }
    const auto station = std::dynamic_pointer_cast<StationResource>(mStationMenu->GetResourceByID(stationNumber));
    QString within = station && !station->name().isEmpty() ? u'"' + station->name() + u'"'
                                                            : QStringLiteral("station %1").arg(stationNumber);
    // A paged station's buttons are its pages'.
    const auto *trigger = dynamic_cast<const TriggerResource *>(&res);
    if (trigger && trigger->resType == 0 && pageNumber >= 0)
        within = QStringLiteral("page %1 of ").arg(pageNumber) + within;
    return RecordTitle(StationsApplyKindWord(res), n, {}, within);
}

QString StationsEditorPanel::FailureTitle(const std::shared_ptr<Resource> &res, const QString &path) const
{
    if (res) {
        // Named under the number it was to go to.
        const int64_t number = res->newResID != -1 ? res->newResID : res->resID;
        const std::shared_ptr<Resource> at = SavedCopy(res);
        at->resID = number;
        // A station or a page is its folder too: the folder's move is its store.
        const bool folder = std::dynamic_pointer_cast<StationResource>(res) || std::dynamic_pointer_cast<PageResource>(res);
        // A move's failure names where it came from and where it went.
        for (const QString &part : path.split(u','))
            if (NumberedRecordStorer::SamePath(part, at->Path()) ||
                (folder &&
                 NumberedRecordStorer::SamePath(StationsApplyFolder(part), StationsApplyFolder(res->directory))))
                return RecordTitleOf(*res, number);
    }
    // A file the change writes beside the record (a layout, a web access file).
    QString title = FileTitle(path);
    if (!title.isEmpty())
        title[0] = title[0].toUpper();
    return title;
}

QString StationsEditorPanel::FileTitle(const QString &path) const
{
    const QString quoted = u'"' + path + u'"';
    // A move's failure names where it came from and where it went: the file is what it moved.
    QStringList parts = StationsApplyFolder(path.section(u',', 0, 0)).split(u'/', Qt::SkipEmptyParts);
    bool numbered = false;
    const int64_t number = parts.size() >= 2 && parts.first() == QLatin1String("stations")
                               ? parts[1].toLongLong(&numbered) : -1;
    if (!numbered)
        return quoted;
    const auto station = std::dynamic_pointer_cast<StationResource>(mStationMenu->GetResourceByID(number));
    const QString name = station ? station->name() : QString();
    const QString within = name.isEmpty() ? QStringLiteral("station %1").arg(number) : u'"' + name + u'"';
    parts = parts.mid(2);
    if (parts.isEmpty() || parts == QStringList{QStringLiteral("station.cfg")})
        return RecordTitle(QStringLiteral("Station"), QString::number(number), name);
    QString holder = within;
    if (parts.first().startsWith(u'p')) {
        bool paged = false;
        const int64_t page = parts.first().mid(1).toLongLong(&paged);
        if (paged) {
            parts.removeFirst();
            if (parts.isEmpty() || (parts.size() == 1 && parts.first().endsWith(QLatin1String(".page"))))
                return RecordTitle(QStringLiteral("Page"), QString::number(page), {}, within);
            holder = QStringLiteral("page %1 of ").arg(page) + within;
        }
    }
    if (parts == QStringList{QStringLiteral("html")})
        return QStringLiteral("the web folder of ") + within;
    if (parts == QStringList{QStringLiteral("html"), QStringLiteral(".htaccess")})
        return QStringLiteral("the web access settings of ") + within;
    if (parts == QStringList{QStringLiteral("htpasswd")})
        return QStringLiteral("the web access password of ") + within;
    const QString leaf = parts.size() == 1 || (parts.size() == 2 && parts.first() == QLatin1String("html"))
                             ? parts.last() : QString();
    const qsizetype dot = leaf.indexOf(u'.');
    bool counted = false;
    const int64_t item = dot > 0 ? leaf.left(dot).toLongLong(&counted) : -1;
    if (!counted)
        return quoted;
    const QString extension = leaf.mid(dot + 1);
    // A paged station's layouts are its pages'; an unpaged one's is 0.layout.
    if (parts.size() == 2) {
        if (extension != QLatin1String("layout"))
            return quoted;
        return QStringLiteral("the layout of ") + (item > 0 ? QStringLiteral("page %1 of ").arg(item) : QString()) +
               within;
    }
    static const std::pair<const char *, const char *> kKinds[] = {
        {"button", "Button"}, {"contact", "Contact"}, {"output", "Output"}, {"port", "Port"}};
    for (const auto &[file, kind] : kKinds)
        if (extension == QLatin1String(file))
            return RecordTitle(QString::fromLatin1(kind), QString::number(item), {}, holder);
    return quoted;
}

void StationsEditorPanel::TellNotDone(const RequestOutcome &outcome, const QString &what, const QString &done,
                                      const QString &part, const QString &path)
{
    const QString detail = part.isEmpty() || part == what ? QString() : QStringLiteral(" (%1)").arg(part);
    const QString told =
        ChangeFailureText(outcome, what + QStringLiteral(" could not be ") + done + detail + u'.', {what, done});
    // A write refused for want of its station's or page's folder is told once the folder is looked
    // for: one found gone is told as that.
    const QString written = path.section(u',', -1);
    if (GoneFolders *record = Gone(); record && record->TellUnlessGone(this, GoneFolders::FolderOf(written), told, outcome))
        return;
    // A folder moved onto one that is there: the card's, kept.
    if (ObjectStore::FoundFileThere(outcome) && written.endsWith(u'/')) {
        DeferredNotice::Tell(this, told,
                             QStringLiteral("A folder of that name is there already, one the page did not show: it "
                                            "was kept, and nothing was moved."));
        return;
    }
    DeferredNotice::TellFailure(this, told, outcome);
}

bool StationsEditorPanel::TellFirstFailure(const QString &what, const QString &done, bool withPart)
{
    if (mFileQueue->Failures().isEmpty())
        return false;
    const StationFileQueue::Failure &first = mFileQueue->Failures().first();
    TellNotDone(first.outcome, what, done, withPart ? FileTitle(first.path) : QString(), first.path);
    return true;
}

bool StationsEditorPanel::FirstFailureFoundFileThere() const
{
    const QList<StationFileQueue::Failure> &failures = mFileQueue->Failures();
    return !failures.isEmpty() && ObjectStore::FoundFileThere(failures.first().outcome);
}

bool StationsEditorPanel::FolderMoveRefused(const QString &movedTo) const
{
    const QList<StationFileQueue::Failure> &failures = mFileQueue->Failures();
    return !failures.isEmpty() && ObjectStore::FoundFileThere(failures.first().outcome) &&
           failures.first().path.contains(movedTo);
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

void StationsEditorPanel::PutBackStationNumber(const std::shared_ptr<Resource> &station, int64_t numberBefore,
                                               int64_t typed)
{
    const int row = mStationMenu->RowWithResource(station);
    if (row >= 0 && mStationMenu->RenumberStation(typed, numberBefore)) {
        station->directory = QStringLiteral("stations/%1/").arg(numberBefore);
        FollowStationFolder(station->directory);
        // The number typed stays typed, for the user to mend.
        station->newResID = typed;
        mStationMenu->SortByRowTag();
        mStationMenu->itemIndex(numberBefore);
    }
    if (CurrentStation() == station) {
        PageCopyToFields(QVariant::fromValue(station), true);
        touched(true);
    }
    mStationMenu->RefreshListing(-1);
}

void StationsEditorPanel::PutBackPageNumber(const std::shared_ptr<Resource> &pageRecord, int64_t numberBefore,
                                            int64_t typed)
{
    const int64_t row = mPageMenu->RowWithResource(pageRecord);
    const bool shown = CurrentPage() == pageRecord;
    if (row >= 0 && mPageMenu->RowWithID(numberBefore) < 0) {
        pageRecord->resID = numberBefore;
        // The number typed stays typed, for the user to mend.
        pageRecord->newResID = typed;
        pageRecord->directory = StationPath() + QStringLiteral("p%1/").arg(numberBefore);
        if (const QVPageMenu::RowData record = mPageMenu->rowData(row)) {
            record->resID = numberBefore;
            record->category = QStringLiteral("p%1").arg(numberBefore);
        }
        if (shown) {
            mPageMenu->SetRowTag(mPageMenu->ListIndex(), numberBefore);
            mPageMenu->itemIndex(numberBefore);
        }
        mPageMenu->RefreshRowWithResource(pageRecord, false);
    }
    if (shown) {
        ChangeNavigationToPage(numberBefore);
        PageCopyToFields(QVariant::fromValue(pageRecord), true);
        touched(true);
    }
    mPageMenu->RefreshListing(-1);
}

void StationsEditorPanel::DoApplyCallback(const QVariant &userData)
{
    const auto rowData = userData.value<QVResourceListRowDataPtr>();
    const QList<StationFileQueue::Failure> failures = mFileQueue->Failures();
    // Only the new station's own store ends its wait: another's leaves it waiting for its Save.
    const bool wasNew = mNewResource >= 0 && rowData && rowData->res && rowData->res->resID == mNewResource &&
                        std::dynamic_pointer_cast<StationResource>(rowData->res);
    if (wasNew)
        mNewResource = -1;
    if (!mFileQueue->AllStored()) {
        // Not all of it reached the device: the row stays edited, and the user hears of it once.
        const StationFileQueue::Failure &first = failures.first();
        TellNotDone(first.outcome, FailureTitle(rowData ? rowData->res : nullptr, first.path), QStringLiteral("stored"), {},
                    first.path);
        // A station that was never stored stays new: saved again, it is made again from its folders.
        if (wasNew && rowData && std::dynamic_pointer_cast<StationResource>(rowData->res))
            mNewResource = rowData->res->resID;
        // Refused for a folder or file there already, and told: not sent again unasked while it stays
        // as it was.
        if (ObjectStore::FoundFileThere(first.outcome)) {
            if (rowData && rowData->res) {
                rowData->refusedSent = rowData->res->StringValue();
                rowData->refusedNumber = rowData->res->newResID != -1 ? rowData->res->newResID : rowData->res->resID;
            }
            // A new station's folder or record the list did not show: listed, it gets its row.
            if (wasNew)
                mStationMenu->RefreshListing(-1);
        }
        // A record of the list holds an edit to apply until it is stored or reverted, also one whose
        // row the list left meanwhile for another page or station.
        if (rowData && rowData->res && mNavigationList->RowOfRecord(rowData) >= 0) {
            rowData->unstored = true;
        } else if (rowData && rowData->res && !std::dynamic_pointer_cast<StationResource>(rowData->res) &&
                   !std::dynamic_pointer_cast<PageResource>(rowData->res) &&
                   !GoneFolders::Holds(mShownFolder, rowData->res->Path()) && !IsGone(rowData->res->Path())) {
            rowData->unstored = true;
            if (std::find(mLeftEdits.begin(), mLeftEdits.end(), rowData) == mLeftEdits.end())
                mLeftEdits.push_back(rowData);
        }
        if (rowData && rowData->res && rowData == CurrentRowData()) {
            touched(false);
            touched(true);
        }
        // A record the device left unanswered may be stored: what the device holds decides, once it
        // answers again. Only with nothing after it held back is the change whole then.
        if (first.outcome.unanswered() && rowData && rowData->res && first.path == rowData->res->Path()) {
            // Found under its number before anything is read back, the record is the station's own.
            rowData->sentUnanswered = rowData->res->StringValue();
            ReadBackRecord(rowData, wasNew, failures.size() == 1 && mFileQueue->PassedOver() == 0);
        }
        return;
    }
    if (!failures.isEmpty()) {
        // Stored under its new number; the file under the old one stayed, and the list shows both.
        const StationFileQueue::Failure &first = failures.first();
        DeferredNotice::TellFailure(this,
                                    QStringLiteral("%1 was stored under its new number, but its old file \"%2\" "
                                                   "could not be deleted: it is listed under both numbers.")
                                        .arg(FailureTitle(rowData ? rowData->res : nullptr, first.storedAs), first.path),
                                    first.outcome);
        QueueStep([](StationsEditorPanel &page) { page.BuildNavigationListCallback(); });
        ProcessFileQueue();
    }
    // A record of the list stored under a number that was free keeps its row, which takes the number.
    const bool renumbered = rowData && rowData->res && mNavigationList->RowWithResource(rowData->res) >= 0
        && rowData->resID != rowData->res->resID;
    if (renumbered)
        rowData->resID = rowData->res->resID;
    if (rowData && rowData->res) {
        rowData->sentUnanswered.clear();
        rowData->refusedSent.clear();
        rowData->refusedNumber = -1;
        rowData->newRecord = false;
        rowData->withoutFile = false;
        if (rowData->storing == 0)
            rowData->unstored = false;
        // What is stored is a record of its kind, whatever the file held before.
        rowData->res->valid = true;
        rowData->resCopy = SavedCopy(rowData->res);
        if (std::dynamic_pointer_cast<StationResource>(rowData->res))
            mStationMenu->RefreshRowWithResource(rowData->res, false);
        else if (std::dynamic_pointer_cast<PageResource>(rowData->res))
            mPageMenu->RefreshRowWithResource(rowData->res, false);
        else
            mNavigationList->RefreshRowWithResource(rowData->res, false);
        if (renumbered && rowData == CurrentRowData())
            PageCopyToFields(QVariant::fromValue(rowData->res), false);
    }
    if (touched())
        touched(false);
    else if (wasNew)
        Event_TouchedChanged(false);
    ClearFieldFocus();
}

void StationsEditorPanel::ReadBackRecord(const QVResourceListRowDataPtr &rowData, bool wasNew, bool whole)
{
    const std::shared_ptr<Resource> res = rowData->res;
    const QByteArray sent = res->StringValue();
    QPointer<StationsEditorPanel> self(this);
    const QString what = RecordTitleOf(*res, res->resID);
    StoreReadBack::Start(this, showFiles(), deviceStatus(), what, res->Path(), sent, -1,
                         [self, rowData, res, wasNew, whole, what](const StoreReadBack::Held &held) {
        // Gone, applied again or reverted since: what came after decides.
        if (!self || rowData->res != res || self->mFileQueue->Busy())
            return;
        StoreReadBack::Tell(self, what, held, whole);
        const bool shown = rowData == self->CurrentRowData();
        const bool stored = held.landed && whole;
        // Stored after all, or Revert goes back to what the device holds. A record stored without the
        // files that follow it stays pending, so that Apply writes them.
        if (held.found && (stored || (!held.landed && !wasNew))) {
            std::shared_ptr<Resource> onDevice = SavedCopy(res);
            onDevice->StringValue(held.bytes);
            rowData->resCopy = onDevice;
        }
        if (stored) {
            if (wasNew && self->mNewResource == res->resID)
                self->mNewResource = -1;
            res->valid = true;
            rowData->unstored = false;
            self->ReloadStations();
        }
        if (std::dynamic_pointer_cast<StationResource>(res))
            self->mStationMenu->RefreshRowWithResource(res, false);
        if (shown) {
            self->touched(!(rowData->resCopy && res->IsEqualTo(rowData->resCopy.get())));
            self->Event_TouchedChanged(self->touched());
        }
    });
}

void StationsEditorPanel::NewStationAfterApply()
{
    // Only once the edits are stored: a failed apply leaves them pending, and asks again on the
    // next New.
    if (!touched())
        DoNewStation();
}

void StationsEditorPanel::BuildNavigationListCallback()
{
    BuildNavigationList(CurrentStation(), true);
    EnableResourceButtons();
    if (!mCheckingRows)
        CheckForDirtyRows();
}

void StationsEditorPanel::ReloadStationsCallback()
{
    // What failed has been told; the device keeps the stations it runs until the files are whole.
    if (!mFileQueue->AllStored()) {
        qCInfo(lcUi) << "the stations are not reloaded: a file of the change was not stored";
        return;
    }
    ReloadStations();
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

// ---------------------------------------------------------------- the web folder of a station shown

void StationsEditorPanel::CheckStationWebFolder(int64_t number)
{
    // A new station waiting to be saved has no folder yet.
    if (number <= 0 || number == mNewResource || !showFiles())
        return;
    const QString folder = QStringLiteral("stations/%1/html/").arg(number);
    auto *reply = RequestReply::ForObject(this, QStringLiteral("the probe of ") + folder);
    // The web folder is there: nothing to repair.
    reply->objectArrived = [](const QVariant &) {};
    reply->failed = [this, number](const RequestOutcome &outcome, const QString &path) {
        qCWarning(lcUi).noquote() << QStringLiteral("Received error %1 for %2").arg(outcome.code()).arg(path);
        RepairStationWebFolder(number, outcome, path);
    };
    showFiles()->RequestLoadFile(folder, reply);
}

void StationsEditorPanel::RepairStationWebFolder(int64_t stationID, const RequestOutcome &outcome,
                                                 const QString &path)
{
    // Only a folder that is not there is made, and only for the station probed, whichever station
    // is shown by now.
    if (!outcome.refusedWith(DeviceCodes::NotFound) || stationID <= 0)
        return;
    const auto station = std::dynamic_pointer_cast<StationResource>(mStationMenu->GetResourceByID(stationID));
    if (!station)
        return;
    const QString folder = QStringLiteral("stations/%1/").arg(stationID);
    const QPointer<StationsEditorPanel> self(this);
    const auto repair = [self, stationID, outcome, path, folder, station] {
        // Showing a station may probe its folder more than once before the first repair has run:
        // make it once.
        if (!self || self->IsGone(folder))
            return;
        if (!self->mFileQueue->Busy())
            self->mWebFolderRepairs.clear();
        if (self->mWebFolderRepairs.contains(stationID))
            return;
        self->mWebFolderRepairs.insert(stationID);
        qCInfo(lcUi).noquote() << QStringLiteral("Received error %1 for %2").arg(outcome.code()).arg(path)
                               << "  > Queueing create html and layout";
        const bool idle = !self->mFileQueue->Busy();
        self->AddQueue(FileQueueItem::CreateDirectory(folder + QStringLiteral("html/"), nullptr));
        // The station record is not stored here: it keeps its viewport, and stays as loaded. A layout
        // another client gave the folder since it was found missing is kept: the folder is whole.
        const QString layoutPath = folder + QStringLiteral("html/0.layout");
        ShowWrite layout = ShowWrite::StoreFile(layoutPath, StationFolderTexts::BlankLayout(*station));
        layout.OnTaken(ShowWrite::Taken::Keep);
        self->AddQueue(FileQueueItem::Write(layout, QStringLiteral("Store ") + layoutPath, nullptr));
        if (idle) {
            self->OpenFileProgressModal(QStringLiteral("Updating Station\u2026"));
            self->ProcessFileQueue();
        }
    };
    // Made only for a station the card still lists: one moved away has its folder there.
    GoneFolders *record = Gone();
    if (!record) {
        repair();
        return;
    }
    record->Look(folder, this, [repair](const GoneFolders::Result &result) {
        if (result.found != GoneFolders::Found::Gone)
            repair();
    });
}
