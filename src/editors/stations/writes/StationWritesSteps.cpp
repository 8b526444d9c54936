#include <algorithm>
#include <QPointer>
#include <QWidget>

#include "core/Logging.h"
#include "core/StringExtensions.h"
#include "device/DeviceCodes.h"
#include "device/DeviceErrorText.h"
#include "device/FileQueueItem.h"
#include "device/RequestReply.h"
#include "device/ShowFileRequests.h"
#include "editors/stations/StationNavigation.h"
#include "editors/stations/writes/StationWrites.h"
#include "editors/stations/writes/StationWritesHost.h"
#include "panels/PageDevice.h"
#include "panels/PageWindow.h"
#include "model/PageResource.h"
#include "model/Resource.h"
#include "model/StationResource.h"
#include "model/TriggerResource.h"
#include "panels/FolderListing.h"
#include "panels/GoneFolders.h"
#include "panels/ObjectStore.h"
#include "panels/QVPageMenu.h"
#include "panels/QVResourceListBox.h"
#include "panels/QVStationMenu.h"
#include "panels/RecordRowStates.h"
#include "panels/StoreReadBack.h"
#include "platform/Ui.h"
#include "support/DeferredNotice.h"

// What follows a write: the row stored, or left with its edit and told, naming what failed; the
// numbers put back where a folder's move was refused; and the writes of a station's pages, buttons
// and folders beside its Apply.

// ---------------------------------------------------------------- naming what failed

namespace {

// "Station 2 "Foyer" could not be stored (its layout)."; the part only where it is not the whole.
QString NotDoneSentence(const QString &what, const QString &done, const QString &part)
{
    const QString detail = part.isEmpty() || part == what ? QString() : QStringLiteral(" (%1)").arg(part);
    return what + QStringLiteral(" could not be ") + done + detail + u'.';
}

} // namespace

StationRecord StationWrites::RecordOfShown(StationRecord::Kind kind, const StationsShown &shown, int64_t number)
{
    StationRecord record;
    record.kind = kind;
    record.number = number;
    record.station = shown.stationID;
    record.stationName = shown.station ? shown.station->name() : QString();
    return record;
}

StationRecord StationWrites::RecordOf(const Resource &res, int64_t number, const StationsShown &shown)
{
    // A paged station's buttons are its pages'.
    const int64_t page = shown.station && shown.station->hasPages() ? shown.pageID : -1;
    return StationRecord::Of(res, number, shown.stationID, shown.station ? shown.station->name() : QString(), page);
}

QString StationWrites::FailureTitle(const StationFileQueue::Failure &failure)
{
    if (failure.record.kind == StationRecord::Kind::None)
        return u'"' + failure.path + u'"';
    return StationRecordTitle(failure.record);
}

QString StationWrites::FirstFailureTitle() const
{
    const QList<StationFileQueue::Failure> &failures = mFileQueue->Failures();
    return failures.isEmpty() ? QString() : StationSentenceStart(FailureTitle(failures.first()));
}

void StationWrites::TellNotDone(const RequestOutcome &outcome, const QString &what, const QString &done,
                                const QString &part, const QString &path)
{
    const QString told = ChangeFailureText(outcome, NotDoneSentence(what, done, part), {what, done});
    // A write refused for want of its station's or page's folder is told once the folder is looked
    // for: one found gone is told as that.
    const QString written = path.section(u',', -1);
    if (GoneFolders *record = Gone(); record && record->TellUnlessGone(mOver, GoneFolders::FolderOf(written), told, outcome))
        return;
    // A folder moved onto one that is there: the card's, kept.
    if (ObjectStore::FoundFileThere(outcome) && written.endsWith(u'/')) {
        DeferredNotice::Tell(mOver, told,
                             QStringLiteral("A folder of that name is there already, one the page did not show: it "
                                            "was kept, and nothing was moved."));
        return;
    }
    // The writes refused for a file not whole are all a record's, laid over the card.
    DeferredNotice::TellFailure(mOver, told, ObjectStore::InWords(outcome, true, mDevice.deviceStatus()));
}

bool StationWrites::TellFirstFailure(const QString &what, const QString &done, bool withPart)
{
    if (mFileQueue->Failures().isEmpty())
        return false;
    const StationFileQueue::Failure &first = mFileQueue->Failures().first();
    TellNotDone(first.outcome, what, done, withPart ? FailureTitle(first) : QString(), first.path);
    return true;
}

bool StationWrites::FirstFailureFoundFileThere() const
{
    const QList<StationFileQueue::Failure> &failures = mFileQueue->Failures();
    return !failures.isEmpty() && ObjectStore::FoundFileThere(failures.first().outcome);
}

bool StationWrites::TellFolderTaken(const QString &what, const QString &done, bool withPart)
{
    const QList<StationFileQueue::Failure> &failures = mFileQueue->Failures();
    if (failures.isEmpty())
        return false;
    const StationFileQueue::Failure &first = failures.first();
    const QString taken = StationNumberTaken(first.record.kind, first.record.number);
    if (taken.isEmpty() || !ObjectStore::FoundFileThere(first.outcome) || !first.path.endsWith(u'/'))
        return false;
    DeferredNotice::Tell(mOver, NotDoneSentence(what, done, withPart ? FailureTitle(first) : QString()), taken);
    return true;
}

// ---------------------------------------------------------------- after a record's files

void StationWrites::DoApplyCallback(const QVResourceListRowDataPtr &rowData, const StationRecord &stored, bool wasNew)
{
    std::erase_if(mApplying, [&](const auto &applying) { return applying.expired() || applying.lock() == rowData; });
    const QList<StationFileQueue::Failure> failures = mFileQueue->Failures();
    // Only the new station's own store ends its wait: another's leaves it waiting for its Save.
    if (wasNew && rowData && rowData->res)
        mPage.NewStationWaits(rowData->res->resID, false);
    if (!mFileQueue->AllStored()) {
        // Not all of it reached the device: the row stays edited, and the user hears of it once.
        const StationFileQueue::Failure &first = failures.first();
        if (!wasNew || !TellFolderTaken(FirstFailureTitle(), QStringLiteral("stored")))
            TellNotDone(first.outcome, FirstFailureTitle(), QStringLiteral("stored"), {}, first.path);
        // A station that was never stored stays new: saved again, it is made again from its folders.
        if (wasNew && rowData && rowData->res)
            mPage.NewStationWaits(rowData->res->resID, true);
        // Refused for a folder or file there already, or for a file the store would have cut short,
        // and told: not sent again unasked while it stays as it was.
        if (ObjectStore::KeptAsRefused(first.outcome) && rowData && rowData->res) {
            rowData->refusedSent = rowData->res->StringValue();
            rowData->refusedNumber = rowData->res->newResID != -1 ? rowData->res->newResID : rowData->res->resID;
            rowData->declined = false;
        }
        // A record holds an edit to apply until it is stored or reverted, wherever its row is.
        if (rowData && rowData->res)
            mPage.RecordStoreEnded(rowData, false, false);
        // A record the device left unanswered may be stored: what the device holds decides, once it
        // answers again. Only with nothing after it held back is the change whole then.
        if (first.outcome.unanswered() && rowData && rowData->res && first.path == rowData->res->Path()) {
            // Found under its number before anything is read back, the record is the station's own.
            rowData->sentUnanswered = rowData->res->StringValue();
            ReadBackRecord(rowData, stored, wasNew, failures.size() == 1 && mFileQueue->PassedOver() == 0);
        }
        return;
    }
    if (!failures.isEmpty()) {
        // Stored under its new number; the file under the old one stayed, and the list shows both.
        const StationFileQueue::Failure &first = failures.first();
        DeferredNotice::TellFailure(mOver,
                                    QStringLiteral("%1 was stored under its new number, but its old file \"%2\" "
                                                   "could not be deleted: it is listed under both numbers.")
                                        .arg(FirstFailureTitle(), first.path),
                                    first.outcome);
        Step([this] { mPage.BuildNavigationListCallback(); });
        ProcessFileQueue();
    }
    if (!rowData || !rowData->res)
        return;
    // A record of the list stored under a number that was free keeps its row, which takes the number
    // and its place in number order.
    const bool renumbered = rowData->resID != rowData->res->resID;
    rowData->sentUnanswered.clear();
    rowData->refusedSent.clear();
    rowData->refusedNumber = -1;
    rowData->declined = false;
    rowData->newRecord = false;
    rowData->withoutFile = false;
    if (rowData->storing == 0)
        rowData->unstored = false;
    // What is stored is a record of its kind, whatever the file held before.
    rowData->res->valid = true;
    rowData->resCopy = RecordRowStates::SavedCopy(rowData->res);
    mPage.RecordStoreEnded(rowData, true, renumbered);
}

void StationWrites::ReadBackRecord(const QVResourceListRowDataPtr &rowData, const StationRecord &stored, bool wasNew,
                                   bool whole)
{
    const std::shared_ptr<Resource> res = rowData->res;
    const QByteArray sent = res->StringValue();
    QPointer<StationWrites> self(this);
    const QString what = StationRecordTitle(stored);
    StoreReadBack::Start(mOver, mWindow.showFiles(), mDevice.deviceStatus(), what, res->Path(), sent, -1,
                         [self, rowData, res, wasNew, whole, what](const StoreReadBack::Held &held) {
        // Gone, applied again or reverted since: what came after decides.
        if (!self || rowData->res != res || self->mFileQueue->Busy())
            return;
        StationWritesHost &page = self->mPage;
        StoreReadBack::Tell(self->mOver, what, held, whole);
        const bool stored = held.landed && whole;
        // Stored after all, or Revert goes back to what the device holds. A record stored without the
        // files that follow it stays pending, so that Apply writes them.
        if (held.found && (stored || (!held.landed && !wasNew))) {
            std::shared_ptr<Resource> onDevice = RecordRowStates::SavedCopy(res);
            onDevice->StringValue(held.bytes);
            rowData->resCopy = onDevice;
        }
        if (stored) {
            if (wasNew)
                page.NewStationWaits(res->resID, false);
            res->valid = true;
            rowData->unstored = false;
            self->ReloadStations();
        }
        page.ShowRecord(res, {.refresh = false, .touchedFromCopy = true});
    });
}

// ---------------------------------------------------------------- numbers put back

bool StationWrites::FolderMoveRefused(const StationRecord &moved) const
{
    const QList<StationFileQueue::Failure> &failures = mFileQueue->Failures();
    return FirstFailureFoundFileThere() && failures.first().record == moved;
}

void StationWrites::ReadIntoPlace(const QVResourceListRowDataPtr &record)
{
    const std::shared_ptr<Resource> res = record->res;
    if (!res || !mWindow.showFiles())
        return;
    const std::shared_ptr<Resource> theirs = RecordRowStates::BlankPlace(*res);
    auto *reply = RequestReply::ForObject(this, QStringLiteral("the read of ") + res->Path());
    reply->objectArrived = [this, record, res, theirs](const QVariant &) {
        // Reverted, applied again or gone since: what came after decides.
        if (record->res != res || record->storing > 0)
            return;
        if (theirs->valid) {
            LayEditsOver(*res, *RecordRowStates::BlankPlace(*res), *theirs);
            // A record of its kind now: the user's fields over the other client's.
            res->valid = true;
        } else {
            qCWarning(lcUi) << "the file of" << res->Path() << "holds no record; the edits of its place stay whole";
        }
        record->resCopy = RecordRowStates::SavedCopy(theirs);
        record->withoutFile = false;
        record->dirty = false;
        record->loading = false;
        // What the row holds now was not sent: it goes only when the user applies it.
        record->refusedSent = res->StringValue();
        record->refusedNumber = res->newResID != -1 ? res->newResID : res->resID;
        record->declined = false;
        mPage.ShowRecord(res, {.edits = true});
    };
    reply->failed = [path = res->Path()](const RequestOutcome &outcome, const QString &) {
        // The place keeps the edits, still to apply; its next choice reads it again.
        qCWarning(lcUi).noquote() << "the file another client gave" << path << "could not be read:"
                                  << DescribeOutcome(outcome);
    };
    mWindow.showFiles()->RequestLoadResource(theirs, reply);
}

// ---------------------------------------------------------------- buttons of a touch-screen page

void StationWrites::QueueNewButton(const std::shared_ptr<Resource> &button, const StationsShown &shown,
                                   bool listAfter, bool choose)
{
    // Its number comes from the buttons last listed: a button another client stored under it since is
    // kept, told, and listed.
    AddQueue(FileQueueItem::StoreNewResource(button, {}, nullptr), RecordOf(*button, button->resID, shown));
    Step([this, listAfter, choose, button] {
        const bool failed = TellFirstFailure(FirstFailureTitle(), QStringLiteral("stored"));
        // The listing shows what the device holds.
        if (failed || listAfter)
            EnumerateButtonResourcesCallback();
        else if (choose)
            mPage.ShowRecord(button, {.refresh = false, .choose = true});
    });
}

void StationWrites::DeleteButton(const std::shared_ptr<Resource> &button, const StationsShown &shown)
{
    const StationRecord deleted = RecordOf(*button, button->resID, shown);
    AddQueue(FileQueueItem::DeleteItem(button->Path(), nullptr), deleted);
    Step([this, deleted] {
        TellFirstFailure(StationRecordTitle(deleted), QStringLiteral("deleted"));
        EnumerateButtonResourcesCallback();
    });
    QueueReload();
    ProcessFileQueue();
}

std::shared_ptr<TriggerResource> StationWrites::BlankButton(int64_t number, const QString &folder)
{
    auto button = std::make_shared<TriggerResource>(-1);
    button->resID = number;
    button->resType = 0;
    button->directory = folder;
    return button;
}

void StationWrites::TellButtonNotAdded(const QString &why, int64_t station)
{
    DeferredNotice::Tell(mOver, QStringLiteral("No button can be added to Station %1.").arg(station), why);
}

void StationWrites::AddButtonResourceHandler(int64_t number, const StationsShown &shown)
{
    if (!shown.variableButtons || number <= 0) {
        qCWarning(lcUi) << "Trying to add button to fixed button station";
        return;
    }
    // Without a page chosen the button would go into the station's own folder, where no page finds it.
    if (!shown.buttonAddRefusal.isEmpty()) {
        TellButtonNotAdded(shown.buttonAddRefusal, shown.stationID);
        return;
    }
    QueueNewButton(BlankButton(number, shown.pagePath), shown, true);
    QueueReload();
    ProcessFileQueue();
}

void StationWrites::DeleteButtonResourceHandler(int64_t number, const StationsShown &shown)
{
    if (!shown.variableButtons || number <= 0) {
        qCWarning(lcUi) << "Trying to delete button from fixed button station";
        return;
    }
    DeleteButton(BlankButton(number, shown.pagePath), shown);
}

void StationWrites::EnumerateButtonResourcesCallback()
{
    // The page's folder is listed again: the button rows follow its files.
    mPage.BuildNavigationListCallback();
}

// ---------------------------------------------------------------- the pages of a station

void StationWrites::DoNewPage(const StationsShown &shown)
{
    const auto station = shown.station;
    // Nothing is made in a station that has gone.
    if (!station || IsGone(shown.stationPath)) {
        platform::Ui::Current().Beep();
        return;
    }
    int64_t highest = 0;
    for (const int64_t listed : shown.pageNumbers)
        highest = std::max(highest, listed);
    const int64_t number = highest + 1;
    const QString folder = StringExtensions::PathDir(station->Path());
    const QString pageFolder = folder + QStringLiteral("p%1/").arg(number);
    auto pageRecord = std::make_shared<PageResource>(number);
    pageRecord->name = QStringLiteral("Untitled");
    pageRecord->directory = pageFolder;

    const StationRecord page = RecordOf(*pageRecord, number, shown);
    // A page another client made under that number meanwhile is kept, and nothing is written into it.
    AddQueue(FileQueueItem::CreateNewDirectory(pageFolder, nullptr), page);
    AddUnlessFailed(FileQueueItem::StoreNewResource(pageRecord, {}, nullptr), page);
    StationRecord inPage = page.With(StationRecord::Kind::Button);
    inPage.page = number;
    for (int64_t button = 1; button <= station->buttons(); ++button) {
        auto trigger = std::make_shared<TriggerResource>(button);
        trigger->resType = 0;
        trigger->directory = pageFolder;
        AddUnlessFailed(FileQueueItem::StoreResource(trigger, nullptr), inPage.With(inPage.kind, button));
    }
    // The station's own viewport stays: nothing here stores the station. A layout another client left
    // under the page's number is kept, as the page's.
    const QByteArray layout = StationFolderTexts::BlankLayout(*station);
    if (!layout.isEmpty()) {
        const QString path = folder + QStringLiteral("html/%1.layout").arg(number);
        AddUnlessFailed(FileQueueItem::Write(ShowWrite::StoreFile(path, layout).OnTaken(ShowWrite::Taken::Keep),
                                             QStringLiteral("Store ") + path, nullptr),
                        inPage.With(StationRecord::Kind::Layout));
    }
    QueueReload();
    Step([this, pageRecord] {
        mPage.NewPageCompletionCallback(QVariant::fromValue(std::shared_ptr<Resource>(pageRecord)));
    });
    OpenFileProgressModal(QStringLiteral("Adding new Page\u2026"));
    ProcessFileQueue();
}

void StationWrites::MoveListedButtons(const QString &folder, const StationsShown &shown, bool unlessFailed)
{
    QVResourceListBox *list = shown.list;
    for (int row = 0; row < list->ListCount(); ++row) {
        const QVResourceListRowDataPtr record = list->rowData(row);
        const auto button = record ? std::dynamic_pointer_cast<TriggerResource>(record->res) : nullptr;
        if (!button || button->resType != 0)
            continue;
        auto move = FileQueueItem::MoveItem(button->Path(), folder + StringExtensions::PathLeaf(button->Path()),
                                            ShowWrite::Taken::Refuse, nullptr);
        // Named as the station's button, which it is on either side of the move.
        const StationRecord moved = RecordOfShown(StationRecord::Kind::Button, shown, button->resID);
        if (unlessFailed)
            AddUnlessFailed(std::move(move), moved);
        else
            AddQueue(std::move(move), moved);
    }
}

void StationWrites::UndirtyStation(const QVResourceListRowDataPtr &row, const std::shared_ptr<Resource> &station)
{
    if (row && station && row->res == station)
        row->resCopy = RecordRowStates::SavedCopy(station);
}

StationRecord StationWrites::StoreShownStationPaged(const StationsShown &shown, bool paged,
                                                    const std::shared_ptr<bool> &stored)
{
    const std::shared_ptr<StationResource> station = shown.station;
    const QVResourceListRowDataPtr row = shown.stationRow;
    const std::shared_ptr<Resource> read = row ? row->resCopy : nullptr;
    station->hasPages(paged);
    UndirtyStation(row, row ? row->res : nullptr);
    const StationRecord record = RecordOf(*station, station->resID, shown);
    const auto found = std::make_shared<RecordRowStates::CardRecord>();
    AddUnlessFailed(StoreSettings(station, read, found), record);
    Step([this, station, row, found, stored] {
        const bool went = mFileQueue->Failures().isEmpty();
        if (stored)
            *stored = went;
        if (went && found->laid)
            ShowLaidStation(station, row, true);
    });
    return record;
}

void StationWrites::AddPagesHandler(const StationsShown &shown)
{
    const auto station = shown.station;
    if (!station || station->hasPages() || IsGone(shown.stationPath)) {
        platform::Ui::Current().Beep();
        return;
    }
    const QString folder = shown.stationPath;
    const QString firstPage = folder + QStringLiteral("p1/");
    auto pageRecord = std::make_shared<PageResource>(1);
    pageRecord->name = QStringLiteral("Untitled");
    pageRecord->directory = firstPage;
    const StationRecord pageNamed = RecordOfShown(StationRecord::Kind::Page, shown, 1);
    // A page another client gave the station meanwhile is kept, and nothing more is written.
    AddQueue(FileQueueItem::CreateNewDirectory(firstPage, nullptr), pageNamed);
    AddUnlessFailed(FileQueueItem::StoreNewResource(pageRecord, {}, nullptr), pageNamed);
    const auto stationStored = std::make_shared<bool>(false);
    const StationRecord stationRecord = StoreShownStationPaged(shown, true, stationStored);
    MoveListedButtons(firstPage, shown, true);
    // The station had no pages: a layout under a page's number is left from earlier ones.
    AddUnlessFailed(FileQueueItem::MoveItemIfThere(folder + QStringLiteral("html/0.layout"),
                                                   folder + QStringLiteral("html/1.layout"),
                                                   ShowWrite::Taken::Replace, nullptr),
                    RecordOfShown(StationRecord::Kind::Layout, shown));
    Step([this, station, stationStored, pageNamed, firstPage, row = shown.stationRow,
          title = StationRecordTitle(stationRecord)] {
        const QString done = QStringLiteral("given pages");
        const QList<StationFileQueue::Failure> &failures = mFileQueue->Failures();
        if (!failures.isEmpty() && failures.first().record == pageNamed && FirstFailureFoundFileThere()) {
            // Another client's page folder: the user is told where it is, and what stands in the way.
            DeferredNotice::Tell(mOver, StationSentenceStart(title) + QStringLiteral(" could not be given pages."),
                                 QStringLiteral("Its folder holds a page folder, \"%1\", that another client made: "
                                                "it was kept, and the station stays without pages. Move or delete "
                                                "that folder to give the station pages.")
                                     .arg(firstPage));
        } else if (!TellFirstFailure(title, done, true)) {
            return;
        }
        if (*stationStored)
            return;
        // Not paged on the device: the station is read again, as the card holds it.
        station->hasPages(false);
        UndirtyStation(row, station);
        mPage.ShowRecord(station, {.refresh = false, .readAgain = true});
    });
    Step([this] { mPage.RefreshPagesCallback(); });
    QueueReload();
    OpenFileProgressModal(QStringLiteral("Adding Pages to Station\u2026"));
    ProcessFileQueue();
}

StationWrites::PageDeleted StationWrites::DeleteSelectedPage(const StationsShown &shown)
{
    const auto pageRecord = shown.page;
    const auto station = shown.station;
    if (!pageRecord || !station)
        return PageDeleted::None;
    QVPageMenu *pages = shown.pages;
    const int64_t number = pageRecord->resID;
    const bool last = pages->PageCount() < 2;
    if (!(platform::Ui::Current().AsyncModifiers() & Qt::AltModifier)) {
        platform::MessageDialog dialog;
        dialog.icon = platform::MessageDialog::Icon::Stop;
        dialog.message = QStringLiteral("Do you want to delete Page %1").arg(number) +
                         (pageRecord->name.isEmpty() ? QStringLiteral("?") : QStringLiteral(" (%1)?").arg(pageRecord->name));
        if (pages->PageCount() == 1)
            dialog.message += QStringLiteral(" Deleting this page will convert the station to \"non-paged\" mode.");
        dialog.explanation = QStringLiteral("This operation cannot be undone.");
        dialog.actionText = QStringLiteral("Delete");
        dialog.cancelText = QStringLiteral("Cancel");
        if (platform::Ui::Current().ShowMessage(dialog, mOver ? mOver->window() : nullptr) !=
            platform::MessageAnswer::Action)
            return PageDeleted::None;
    }
    const QString folder = shown.stationPath;
    const QString pageFolder = shown.pagePath;
    const StationRecord pageNamed = RecordOf(*pageRecord, number, shown);
    StationRecord layout = RecordOfShown(StationRecord::Kind::Layout, shown);
    layout.page = number;
    if (!last) {
        AddQueue(FileQueueItem::DeleteItem(pageFolder, nullptr), pageNamed);
        AddQueue(FileQueueItem::DeleteItem(StringExtensions::PathDir(station->Path()) +
                                               QStringLiteral("html/%1.layout").arg(number),
                                           nullptr),
                 layout);
        Step([this, title = StationRecordTitle(pageNamed)] {
            // The menu shows what the card still holds.
            if (TellFirstFailure(title, QStringLiteral("deleted"), true))
                mPage.RefreshPagesCallback();
        });
        QueueReload();
        ProcessFileQueue();
        pages->DeleteRow(pages->RowWithID(number));
        if (pages->PageCount() > 0)
            pages->SelectRowWithID(pages->rowData(0)->resID);
        return PageDeleted::Page;
    }
    // The last page: its buttons and layout go back to the station, which is unpaged again. Once
    // anything of that failed, the page folder stays, with whatever did not move out of it.
    MoveListedButtons(folder, shown, false);
    // The station was paged: a layout of its unpaged self is left from earlier.
    AddQueue(FileQueueItem::MoveItemIfThere(folder + QStringLiteral("html/%1.layout").arg(number),
                                            folder + QStringLiteral("html/0.layout"), ShowWrite::Taken::Replace,
                                            nullptr),
             layout);
    const StationRecord stationRecord = StoreShownStationPaged(shown, false);
    AddUnlessFailed(FileQueueItem::DeleteItem(pageFolder, nullptr), pageNamed);
    Step([this, station, row = shown.stationRow, title = StationRecordTitle(stationRecord)] {
        if (mFileQueue->Failures().isEmpty())
            return;
        // Still paged on the device.
        station->hasPages(true);
        UndirtyStation(row, station);
        TellFirstFailure(title, QStringLiteral("turned back to one without pages"), true);
    });
    Step([this] { mPage.RefreshPagesCallback(); });
    QueueReload();
    ProcessFileQueue();
    return PageDeleted::LastPage;
}

// ---------------------------------------------------------------- a station's folders

void StationWrites::DeleteStation(const std::shared_ptr<StationResource> &station)
{
    const QString folder = QStringLiteral("stations/%1/").arg(station->resID);
    auto *reply = RequestReply::ForChange(this, QStringLiteral("the deletion of ") + folder, DeviceCodes::Ack::Deleted);
    reply->acknowledged = [this](const QString &path) { mPage.StationFolderDeleted(path); };
    reply->failed = [this, title = StationRecordTitle(StationRecord::Of(*station, station->resID, station->resID,
                                                                         station->name()))](
                        const RequestOutcome &outcome, const QString &path) {
        qCWarning(lcUi).noquote() << QStringLiteral("Received error %1 for %2").arg(outcome.code()).arg(path);
        TellNotDone(outcome, title, QStringLiteral("deleted"));
    };
    ShowWrite::Delete(folder).Send(mWindow.showFiles(), reply);
}

void StationWrites::CheckStationWebFolder(const std::shared_ptr<StationResource> &station, int64_t newStation)
{
    const int64_t number = station ? station->resID : -1;
    // A new station waiting to be saved has no folder yet.
    if (number <= 0 || number == newStation || !mWindow.showFiles())
        return;
    const QString folder = QStringLiteral("stations/%1/html/").arg(number);
    auto *reply = RequestReply::ForObject(this, QStringLiteral("the probe of ") + folder);
    // The web folder is there: nothing to repair.
    reply->objectArrived = [](const QVariant &) {};
    reply->failed = [this, station](const RequestOutcome &outcome, const QString &path) {
        qCWarning(lcUi).noquote() << QStringLiteral("Received error %1 for %2").arg(outcome.code()).arg(path);
        RepairStationWebFolder(station, outcome, path);
    };
    mWindow.showFiles()->RequestLoadFile(folder, reply);
}

void StationWrites::RepairStationWebFolder(const std::shared_ptr<StationResource> &station,
                                           const RequestOutcome &outcome, const QString &path)
{
    // Only a folder that is not there is made, and only for the station probed, whichever station
    // is shown by now.
    const int64_t stationID = station ? station->resID : -1;
    if (!outcome.refusedWith(DeviceCodes::NotFound) || stationID <= 0)
        return;
    const QString folder = QStringLiteral("stations/%1/").arg(stationID);
    const QPointer<StationWrites> self(this);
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
        const StationRecord named = StationRecord::Of(*station, stationID, stationID, station->name());
        self->AddQueue(FileQueueItem::CreateDirectory(folder + QStringLiteral("html/"), nullptr),
                       named.With(StationRecord::Kind::WebFolder));
        // The station record is not stored here: it keeps its viewport, and stays as loaded. A layout
        // another client gave the folder since it was found missing is kept: the folder is whole.
        const QString layoutPath = folder + QStringLiteral("html/0.layout");
        ShowWrite layout = ShowWrite::StoreFile(layoutPath, StationFolderTexts::BlankLayout(*station));
        layout.OnTaken(ShowWrite::Taken::Keep);
        self->AddQueue(FileQueueItem::Write(layout, QStringLiteral("Store ") + layoutPath, nullptr),
                       named.With(StationRecord::Kind::Layout));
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
