#include "editors/stations/writes/StationWrites.h"

#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <optional>

#include "core/Logging.h"
#include "core/StringExtensions.h"
#include "device/FileQueueItem.h"
#include "device/ShowFileRequests.h"
#include "editors/stations/writes/StationWritesHost.h"
#include "model/PageResource.h"
#include "model/Resource.h"
#include "model/SettingsUnits.h"
#include "model/StationResource.h"
#include "panels/GoneFolders.h"
#include "panels/ObjectStore.h"
#include "panels/PageDevice.h"
#include "panels/PageWindow.h"
#include "panels/QVPageMenu.h"
#include "panels/QVResourceListBox.h"
#include "panels/QVStationMenu.h"
#include "panels/RecordRowStates.h"
#include "platform/Ui.h"
#include "support/DeferredNotice.h"

// Apply: the edit is checked, its files go on the file queue, and steps after them mark the row
// stored, rebuild the list and have the device reload its stations.

using StationFolderTexts::FolderSettings;

namespace {

std::shared_ptr<QByteArray> StationWritesBytes(const QByteArray &bytes)
{
    return std::make_shared<QByteArray>(bytes);
}

} // namespace

StationWrites::StationWrites(StationWritesHost &page, const PageDevice &device, const PageWindow &window, QWidget *over)
    : QObject(over), mPage(page), mDevice(device), mWindow(window), mOver(over),
      mFileQueue(new StationFileQueue([this]() -> ShowFileRequests * { return mWindow.showFiles(); }, this))
{
}

StationWrites::~StationWrites()
{
    // Its progress window goes with the page.
    delete mFileQueue;
}

void StationWrites::AddQueue(std::shared_ptr<FileQueueItem> item, const StationRecord &record)
{
    mFileQueue->Append(std::move(item), record);
}

void StationWrites::AddUnlessFailed(std::shared_ptr<FileQueueItem> item, const StationRecord &record)
{
    mFileQueue->AppendUnlessFailed(std::move(item), record);
}

std::shared_ptr<FileQueueItem> StationWrites::OwnStep(std::function<void()> step)
{
    return FileQueueItem::Callback(
        [self = QPointer<StationWrites>(this), step = std::move(step)](const QVariant &) {
            if (self)
                step();
        },
        QVariant());
}

void StationWrites::Step(std::function<void()> step)
{
    AddQueue(OwnStep(std::move(step)));
}

void StationWrites::StepDeciding(const QString &what, std::function<void()> step)
{
    mFileQueue->AppendDeciding(OwnStep(std::move(step)), what);
}

void StationWrites::StepApplied(const QVResourceListRowDataPtr &rowData, const StationRecord &stored, bool isNew)
{
    if (rowData)
        mApplying.push_back(rowData);
    Step([this, rowData, stored, isNew] { DoApplyCallback(rowData, stored, isNew); });
}

bool StationWrites::Applying(const QVResourceListRowDataPtr &record) const
{
    return record && mFileQueue->Busy() &&
           std::any_of(mApplying.begin(), mApplying.end(), [&](const auto &applying) { return applying.lock() == record; });
}

void StationWrites::QueueReload()
{
    mFileQueue->AppendReload(OwnStep([this] { ReloadStationsCallback(); }), mDevice.deviceCommands(),
                             QStringLiteral("LOAD STATIONS"));
}

void StationWrites::OpenFileProgressModal(const QString &caption)
{
    mFileQueue->OpenProgress(caption, mOver);
}

void StationWrites::ProcessFileQueue()
{
    mFileQueue->Start();
}

void StationWrites::ReloadStations()
{
    QObject *window = mWindow.windowObject();
    SendReload(mDevice.deviceCommands(), QStringLiteral("LOAD STATIONS"), window ? window : mOver.data());
}

void StationWrites::ReloadStationsCallback()
{
    // What failed has been told; the device keeps the stations it runs until the files are whole.
    if (!mFileQueue->AllStored()) {
        qCInfo(lcUi) << "the stations are not reloaded: a file of the change was not stored";
        return;
    }
    ReloadStations();
}

GoneFolders *StationWrites::Gone() const
{
    return GoneFolders::Of(mWindow.showFiles());
}

bool StationWrites::IsGone(const QString &path) const
{
    const GoneFolders *record = Gone();
    return record && !path.isEmpty() && record->IsGone(path);
}

bool StationWrites::VerifyResourceChange(const FolderSettings &before, const FolderSettings &after, size_t pages)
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
        // A paged station's buttons are each page's: the count alone would say a part of what goes.
        if (&count == &counts[0] && pages > 1)
            removed += QStringLiteral(" from each of its %1 pages").arg(pages);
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
    return platform::Ui::Current().ShowMessage(dialog, mOver ? mOver->window() : nullptr) ==
           platform::MessageAnswer::Action;
}

// ---------------------------------------------------------------- a station

void StationWrites::RefuseStationChange(const QVResourceListRowDataPtr &rowData, int64_t numberBefore,
                                        const StationsShown &shown)
{
    QVStationMenu *stations = shown.stations;
    const int64_t numberNow = rowData->resID;
    if (numberNow != numberBefore && stations->RenumberStation(numberNow, numberBefore)) {
        // The menu goes back to the number the device still has the folder under.
        rowData->res->directory = QStringLiteral("stations/%1/").arg(numberBefore);
        mPage.FollowStationFolder(rowData->res->directory);
        stations->SortByRowTag();
        stations->itemIndex(numberBefore);
    }
    if (rowData->resCopy) {
        rowData->res = RecordRowStates::SavedCopy(rowData->resCopy);
        rowData->res->directory = QStringLiteral("stations/%1/").arg(rowData->resID);
    }
    rowData->res->newResID = -1;
    mPage.ShowRecord(rowData->res, {.refresh = false, .touchedFromCopy = true});
    mFileQueue->DropWaiting();
}

bool StationWrites::ApplyStation(const QVResourceListRowDataPtr &rowData, bool newStationAfter,
                                 const StationsShown &shown)
{
    const auto st = std::dynamic_pointer_cast<StationResource>(rowData->res);
    if (shown.newStation >= 0 && st->resID == shown.newStation)
        return ApplyNewStation(rowData, newStationAfter, shown);
    QVStationMenu *stations = shown.stations;
    const auto old = std::dynamic_pointer_cast<StationResource>(rowData->resCopy);
    const int64_t numberBefore = st->resID;
    bool renumbered = false;
    if (st->newResID >= 0 && st->newResID != st->resID) {
        const int64_t n = st->newResID;
        if (!stations->RenumberStation(st->resID, n)) {
            platform::Ui::Current().Message(mOver, StationNumberTaken(StationRecord::Kind::Station, n));
            mPage.KeepDeclinedEdits(rowData, false, true, false);
            return false;
        }
        AddQueue(FileQueueItem::MoveItem(QStringLiteral("stations/%1/").arg(numberBefore),
                                         QStringLiteral("stations/%1/").arg(n), ShowWrite::Taken::Refuse, nullptr),
                 StationRecord::Of(*st, n, n, st->name()));
        rowData->resID = n;
        st->resID = n;
        st->newResID = -1;
        st->directory = QStringLiteral("stations/%1/").arg(n);
        mPage.FollowStationFolder(st->directory);
        stations->SortByRowTag();
        stations->itemIndex(n);
        renumbered = true;
    }

    if (old && old->driverID() == 1 && st->driverID() != 1) {
        platform::Ui::Current().Message(mOver,
            QStringLiteral("Changing an existing station into an Tessel station is not currently supported.\n\n"
                           "Please create a new Tessel station or delete and re-create this station as an Tessel "
                           "station instead."));
        RefuseStationChange(rowData, numberBefore, shown);
        return false;
    }
    if (old && old->driverID() != 1 && st->driverID() == 1) {
        platform::Ui::Current().Message(mOver,
            QStringLiteral("Changing an Tessel station into a non-Tessel station is not currently supported.\n\n"
                           "Please create a new station or delete and re-create this station instead."));
        RefuseStationChange(rowData, numberBefore, shown);
        return false;
    }
    // Its pages as the menu lists them (a choice that follows the store shows another station).
    const std::vector<int64_t> pages = shown.stationID == st->resID ? shown.pageNumbers : std::vector<int64_t>();
    if (!VerifyResourceChange(old ? FolderSettings::Of(*old) : FolderSettings(), FolderSettings::Of(*st),
                              pages.size())) {
        RefuseStationChange(rowData, numberBefore, shown);
        return false;
    }

    // The viewport stays as read, or as the card holds it: only a type chosen (the form does it) and a
    // new station set the style's own.
    const StationRecord station = StationRecord::Of(*st, st->resID, st->resID, st->name());
    // The station's folder follows its record: once the record (or the folder's move) has failed,
    // nothing more is written, so the folder never holds what the record does not say. The record
    // goes over the station as the card holds it when it is stored, and the folder is brought from
    // that station to the one stored: nothing is written or deleted for what the user left alone.
    const auto found = std::make_shared<RecordRowStates::CardRecord>();
    AddUnlessFailed(StoreSettings(st, rowData->resCopy, found), station);
    // What the files that follow are decided by, as it is now: the station as read and as the user made
    // it, and its pages.
    QueuedStation queued{.read = old ? std::dynamic_pointer_cast<const StationResource>(RecordRowStates::SavedCopy(old))
                                     : std::make_shared<const StationResource>(),
                         .mine = std::dynamic_pointer_cast<const StationResource>(RecordRowStates::SavedCopy(st)),
                         .pages = pages};
    StepDeciding(QStringLiteral("the files of %1 that follow its settings").arg(st->directory),
                 [this, st, found, queued, rowData] {
                     if (found->laid)
                         ShowLaidStation(st, rowData, false);
                     const auto card = std::dynamic_pointer_cast<StationResource>(found->held);
                     mFileQueue->PutNextUnlessFailed(StationFolderItems(*st, card ? *card : *queued.read, queued));
                 });
    StepApplied(rowData, station);
    // The number goes back before the list is built again: its rows are the folder's the station
    // still has, not the other client's.
    if (renumbered) {
        const int64_t typed = st->resID;
        Step([this, st, numberBefore, typed, station] {
            // Another client's station under the new number kept the folder where it was.
            if (FolderMoveRefused(station)) {
                mPage.NumberPutBack(st, numberBefore, typed);
                return;
            }
            mPage.ShowRecord(st, {});
        });
    }
    EndStationApply(newStationAfter, QStringLiteral("Updating Station\u2026"));
    return true;
}

std::shared_ptr<FileQueueItem> StationWrites::StoreSettings(const std::shared_ptr<Resource> &res,
                                                            const std::shared_ptr<Resource> &read,
                                                            const std::shared_ptr<RecordRowStates::CardRecord> &found)
{
    ShowWrite store = ShowWrite::StoreResource(res);
    store.Over(RecordRowStates::OverTheCard(res, read ? RecordRowStates::SavedCopy(read) : nullptr,
                                            [found](const RecordRowStates::CardRecord &card) { *found = card; }));
    return FileQueueItem::Write(store, QStringLiteral("Store resource ") + StringExtensions::PathLeaf(res->Path()),
                                nullptr);
}

ShowWrite::LayOver StationWrites::OverTheCard(const std::shared_ptr<Resource> &res, const std::shared_ptr<Resource> &read)
{
    // Laid over another's, the record is shown so at once, wherever its row is.
    return RecordRowStates::OverTheCard(res, RecordRowStates::SavedCopy(read),
                                        [self = QPointer<StationWrites>(this), res](const RecordRowStates::CardRecord &card) {
                                            if (self && card.laid)
                                                self->mPage.ShowRecord(res, {});
                                        });
}

void StationWrites::ShowLaidStation(const std::shared_ptr<StationResource> &st, const QVResourceListRowDataPtr &row,
                                    bool saved)
{
    // What is stored is what Revert goes back to, where the store stands for the station as it was.
    if (saved && row && row->res == st)
        row->resCopy = RecordRowStates::SavedCopy(st);
    // Another's station with pages, or without: the page shows it as it is now.
    mPage.ShowRecord(st, {});
}

StationWrites::FolderItems StationWrites::StationFolderItems(const StationResource &st, const StationResource &card,
                                                             const QueuedStation &queued)
{
    const FolderSettings wanted = FolderSettings::Of(st);
    const FolderSettings read = FolderSettings::Of(*queued.read);
    const FolderSettings held = FolderSettings::Of(card);
    // Only what the user changed is written, as the settings file's table says which files follow
    // which settings: a setting the user left alone is the card's, and so are its files. A web access
    // the user changed goes from what was read, so that an earlier store of it that did not reach
    // every file is made whole. A count the user changed (or a type chosen) goes from the fewer of
    // what was read and what the card holds: records are added from there (one there is kept) or
    // removed down to the user's, never beyond what the user saw, so another client's records stay.
    const auto follows = [&](SettingsUnits::Files files) {
        return SettingsUnits::Follows(st.FileName(), files, *queued.read->config(), *queued.mine->config());
    };
    FolderSettings from = wanted;
    if (follows(SettingsUnits::Files::WebAccess)) {
        from.webAccess = read.webAccess;
        from.userName = read.userName;
        from.password = read.password;
    }
    const auto count = [&](SettingsUnits::Files files, int64_t asRead, int64_t onCard, int64_t want) {
        return follows(files) ? std::min(asRead, onCard) : want;
    };
    from.buttons = count(SettingsUnits::Files::Buttons, read.buttons, held.buttons, wanted.buttons);
    from.contacts = count(SettingsUnits::Files::Contacts, read.contacts, held.contacts, wanted.contacts);
    from.outputs = count(SettingsUnits::Files::Outputs, read.outputs, held.outputs, wanted.outputs);
    from.ports = count(SettingsUnits::Files::Ports, read.ports, held.ports, wanted.ports);

    FolderItems items;
    const auto add = [&items](const std::vector<StationFolderTexts::FolderChange> &changes) {
        for (const StationFolderTexts::FolderChange &change : changes)
            items.emplace_back(change.item, change.record);
    };
    const QString folder = st.directory;
    FolderSettings stored = from;
    if (st.hasPages()) {
        // Every page has buttons of its own, and the device reads a paged station's buttons from its
        // page folders only: a changed count changes each page's folder, never the station's own.
        stored.buttons = wanted.buttons;
        add(StationFolderTexts::FolderChanges(stored, wanted, st, folder, folder));
        for (const int64_t number : queued.pages) {
            FolderSettings page = wanted;
            page.buttons = from.buttons;
            const QString pageFolder = folder + QStringLiteral("p%1/").arg(number);
            add(StationFolderTexts::FolderChanges(page, wanted, st, folder, pageFolder, number));
        }
    } else {
        add(StationFolderTexts::FolderChanges(stored, wanted, st, folder, folder));
    }
    // A button station's layouts are made from its style, buttons and colour: written only where the
    // user changed one of those, each read first. A template (of the station as read, or as the card
    // holds it) is replaced at once and a layout the card lacks is made; one drawn or changed since
    // is replaced only once the user agrees, asked once for all of them.
    if (st.driverID() == 1 && follows(SettingsUnits::Files::Layouts)) {
        const QByteArray blank = StationFolderTexts::BlankLayout(st);
        const QByteArray asRead = StationFolderTexts::BlankLayout(*queued.read);
        const QByteArray cards = StationFolderTexts::BlankLayout(card);
        const StationRecord station = StationRecord::Of(st, st.resID, st.resID, st.name());
        const auto drawn = std::make_shared<std::vector<DrawnLayout>>();
        // page: -1 for the station's own layout, "0.layout".
        const auto store = [&](int64_t page) {
            StationRecord named = station.With(StationRecord::Kind::Layout);
            named.page = page;
            const QString path = folder + QStringLiteral("html/%1.layout").arg(std::max<int64_t>(page, 0));
            ShowWrite write = ShowWrite::StoreFile(path, blank);
            write.Over([blank, asRead, cards, drawn, page, path](bool there, const QByteArray &found) {
                ShowWrite::Laid laid;
                laid.data = blank;
                if (there && found == blank) {
                    laid.then = ShowWrite::Laid::Then::Nothing;
                } else if (there && found != asRead && found != cards) {
                    drawn->push_back({page, path});
                    laid.then = ShowWrite::Laid::Then::Nothing;
                }
                return laid;
            });
            items.emplace_back(FileQueueItem::Write(write, QStringLiteral("Store ") + path, nullptr), named);
        };
        if (st.hasPages()) {
            for (const int64_t number : queued.pages)
                store(number);
        } else {
            store(-1);
        }
        items.emplace_back(OwnStep([this, drawn, station, blank] {
                               if (!drawn->empty())
                                   AskBeforeReplacingLayouts(station, *drawn, blank);
                           }),
                           StationRecord());
    }
    return items;
}

bool StationWrites::ApplyNewStation(const QVResourceListRowDataPtr &rowData, bool newStationAfter,
                                    const StationsShown &shown)
{
    const auto st = std::dynamic_pointer_cast<StationResource>(rowData->res);
    QVStationMenu *stations = shown.stations;
    if (st->newResID > 0 && st->newResID != st->resID) {
        // A number another station has would write into that station's folder.
        const int64_t n = st->newResID;
        if (!stations->RenumberStation(st->resID, n)) {
            platform::Ui::Current().Message(mOver, StationNumberTaken(StationRecord::Kind::Station, n));
            mPage.KeepDeclinedEdits(rowData, true, true, false);
            return false;
        }
        st->resID = n;
        mPage.NewStationWaits(n, true);
        stations->SortByRowTag();
        stations->itemIndex(n);
    }
    st->newResID = -1;
    rowData->resID = st->resID;
    rowData->category = QString::number(st->resID);
    st->directory = QStringLiteral("stations/%1/").arg(st->resID);
    const QString folder = st->directory;

    const QByteArray layout = StationFolderTexts::BlankLayout(*st);
    st->SetDefaultStationParams();
    const bool paged = st->NewStationInstanceIsPaged();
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

    const StationRecord station = StationRecord::Of(*st, st->resID, st->resID, st->name());
    StationRecord firstLayout = station.With(StationRecord::Kind::Layout);
    firstLayout.page = paged ? firstPage : -1;
    // Nothing is written past a step that failed: the folder never holds what its record does not say.
    // A folder there already is another client's station, kept with nothing written into it, unless
    // an earlier Save of this very station made it.
    const bool ownFolder = OwnNewFolder(folder, st);
    AddUnlessFailed(ownFolder ? FileQueueItem::CreateDirectory(folder, nullptr)
                              : FileQueueItem::CreateNewDirectory(folder, nullptr),
                    station);
    if (!ownFolder) {
        Step([this, folder, station, made = std::weak_ptr<Resource>(st)] {
            const QList<StationFileQueue::Failure> &failures = mFileQueue->Failures();
            // Made, or sent with no answer: the next Save goes on in it.
            if (failures.isEmpty() || (failures.size() == 1 && failures.first().record == station &&
                                       failures.first().outcome.unanswered()))
                mNewFolders.insert(folder, made);
        });
    }
    AddUnlessFailed(FileQueueItem::CreateDirectory(folder + QStringLiteral("html/"), nullptr),
                    station.With(StationRecord::Kind::WebFolder));
    // A station another client made under that number meanwhile is kept, and nothing is written into it.
    AddUnlessFailed(FileQueueItem::StoreNewResource(st, rowData->sentUnanswered, nullptr), station);
    if (page) {
        const StationRecord firstPageRecord = station.With(StationRecord::Kind::Page, 1);
        AddUnlessFailed(FileQueueItem::CreateDirectory(buttonFolder, nullptr), firstPageRecord);
        AddUnlessFailed(FileQueueItem::StoreResource(page, nullptr), firstPageRecord);
    }
    AddUnlessFailed(FileQueueItem::StoreFile(folder + QStringLiteral("html/%1.layout").arg(firstPage),
                                             StationWritesBytes(layout), nullptr),
                    firstLayout);
    FolderSettings stored;
    for (const StationFolderTexts::FolderChange &change : StationFolderTexts::FolderChanges(
             stored, FolderSettings::Of(*st), *st, folder, buttonFolder, paged ? 1 : -1))
        AddUnlessFailed(change.item, change.record);
    StepApplied(rowData, station, true);
    if (paged) {
        Step([this, st] {
            // The new station's first page is shown once it is stored; one not stored has none.
            if (mFileQueue->Failures().isEmpty())
                mPage.ShowRecord(st, {});
        });
    }
    EndStationApply(newStationAfter, QStringLiteral("Creating new Station\u2026"));
    return true;
}

bool StationWrites::OwnNewFolder(const QString &folder, const std::shared_ptr<Resource> &station) const
{
    const auto made = mNewFolders.constFind(folder);
    return made != mNewFolders.cend() && made->lock() == station;
}

void StationWrites::EndStationApply(bool newStationAfter, const QString &caption)
{
    Step([this] { mPage.BuildNavigationListCallback(); });
    QueueReload();
    if (newStationAfter)
        Step([this] { mPage.CreateNewStationCallback(); });
    OpenFileProgressModal(caption);
    ProcessFileQueue();
}

// ---------------------------------------------------------------- a page's number

bool StationWrites::ApplyPageNumber(const QVResourceListRowDataPtr &rowData, const StationsShown &shown,
                                    int64_t *movedFrom)
{
    const auto pg = std::dynamic_pointer_cast<PageResource>(rowData->res);
    if (pg->newResID == -1 || pg->newResID == pg->resID) {
        pg->newResID = -1;
        return true;
    }
    QVPageMenu *pages = shown.pages;
    const int64_t n = pg->newResID;
    QString refusal;
    if (pages->RowWithID(n) != -1)
        refusal = StationNumberTaken(StationRecord::Kind::Page, n) +
                  QStringLiteral(" Please choose a different page number from 1 to 999.");
    else if (n < 1 || n > 999)
        refusal = QStringLiteral("That page number is invalid. Please use a page number from 1 to 999.");
    if (!refusal.isEmpty()) {
        platform::Ui::Current().Message(mOver, refusal);
        mPage.KeepDeclinedEdits(rowData, false, true, false);
        return false;
    }
    const QString station = shown.stationPath;
    StationRecord oldLayout = RecordOfShown(StationRecord::Kind::Layout, shown);
    oldLayout.page = pg->resID;
    // The page's rows are listed and read in its new folder only once the folder has moved there:
    // asked sooner, the card would answer that the page has gone.
    const auto failedBefore = std::make_shared<qsizetype>(0);
    Step([this, failedBefore] { *failedBefore = mFileQueue->Failures().size(); });
    // A folder another client made under the new number is kept: the page keeps its own, and
    // nothing of it follows.
    AddQueue(FileQueueItem::MoveItem(shown.pagePath, station + QStringLiteral("p%1/").arg(n),
                                     ShowWrite::Taken::Refuse, nullptr),
             RecordOf(*pg, n, shown));
    Step([this, failedBefore] {
        if (mFileQueue->Failures().size() == *failedBefore)
            mPage.BuildNavigationListCallback();
    });
    // A layout under a number no page has is left from an earlier page: the moved page's own replaces it.
    AddUnlessFailed(FileQueueItem::MoveItemIfThere(station + QStringLiteral("html/%1.layout").arg(pg->resID),
                                                   station + QStringLiteral("html/%1.layout").arg(n),
                                                   ShowWrite::Taken::Replace, nullptr),
                    oldLayout);
    *movedFrom = pg->resID;
    pg->resID = n;
    pg->newResID = -1;
    pg->directory = station + QStringLiteral("p%1/").arg(n);
    rowData->resID = n;
    rowData->category = QStringLiteral("p%1").arg(n);
    pages->MoveRowToNumber(pages->RowWithResource(pg), n);
    return true;
}

// ---------------------------------------------------------------- a record of the list, or a page

bool StationWrites::ApplyRecord(const QVResourceListRowDataPtr &applied, bool newStationAfter,
                                const StationsShown &shown)
{
    QVResourceListRowDataPtr rowData = applied;
    const std::shared_ptr<Resource> res = rowData->res;
    const bool isPage = std::dynamic_pointer_cast<PageResource>(res) != nullptr;
    int64_t movedFrom = -1;
    if (isPage && !ApplyPageNumber(rowData, shown, &movedFrom))
        return false;
    QVResourceListBox *list = shown.list;
    const QString kind = StationKindWord(StationKindOf(*res));
    const QString category = QString::number(shown.stationID);
    const bool renumbering = !isPage && res->newResID >= 0 && res->newResID != res->resID;
    // A place read as having no file, or a record the device never took: nothing of its own to move
    // or delete, and the file under its number, if one has come, is another client's.
    const bool withoutFile = !isPage && RecordRowStates::WithoutOwnFile(*rowData);
    const bool emptyPlace = withoutFile && !rowData->newRecord;
    const int64_t number = res->resID;
    const int64_t target = renumbering ? res->newResID : number;
    const auto named = [&kind](int64_t numbered) { return kind + u' ' + QString::number(numbered); };
    // A record the device never took goes under its own number, which another row may list by now
    // (another client's file, listed since it was refused): asked about as any page asks.
    const bool overOther = withoutFile && !emptyPlace && !renumbering;
    const std::optional<ShowWrite::Taken> taken =
        renumbering ? list->RenumberGuard(res, named(res->resID), named(res->newResID), category)
        : overOther ? list->NewRecordGuard(rowData, named(number), category)
                    : ShowWrite::Taken::Replace;
    if (!taken) {
        mPage.KeepDeclinedEdits(rowData, withoutFile, false, true);
        list->RefreshRowWithResource(res, false);
        return false;
    }
    // The user agreed to replace the file another row lists under the number.
    const bool replacesOther = overOther && *taken == ShowWrite::Taken::Replace;
    bool selectAfter = false;
    bool takenOver = false;
    if (renumbering || replacesOther) {
        // Both rows are found before either changes.
        const int newRow = replacesOther ? list->OtherRowWithID(number, rowData, category)
                                         : list->RowWithID(res->newResID, category, res->resType);
        const int oldRow = replacesOther ? list->RowOfRecord(rowData) : list->RowWithID(res->resID, category, res->resType);
        QVResourceListRowDataPtr taker = newRow >= 0 ? list->rowData(newRow) : nullptr;
        takenOver = taker && taker != rowData;
        if (takenOver) {
            taker->res = rowData->res;
            taker->resCopy = rowData->resCopy;
            taker->dirty = false;
            taker->loading = false;
            rowData->res = nullptr;
            rowData->resCopy = nullptr;
            selectAfter = true;
            rowData = taker;
        }
        // The old number's row goes only where another row took the record over; under a free
        // number the edited row is the one that stays, and shows the new number once stored.
        if (takenOver && oldRow >= 0 && oldRow != newRow)
            list->RemoveRow(oldRow);
    }
    const StationRecord stored = RecordOf(*res, target, shown);
    // A record read goes over its file as the card holds it when the store reads it (under its old
    // number, for a renumber), against the record as the page read it, taken now: a field another
    // client changed since, and the user did not, stays as the card has it. A number the list did not
    // show is looked for first, and a file there is kept. A file read as no record of its kind, which
    // the user was told is left as it is, is replaced whole by the record the user made of it.
    std::shared_ptr<FileQueueItem> store =
        rowData->resCopy && res->valid ? FileQueueItem::StoreResourceOver(res, OverTheCard(res, rowData->resCopy), nullptr, *taken)
                         : FileQueueItem::StoreResource(res, nullptr, *taken);
    // A page's settings go over what the card holds when they are stored.
    if (isPage)
        store = StoreSettings(res, rowData->resCopy, std::make_shared<RecordRowStates::CardRecord>());
    if (withoutFile) {
        // A new file under the number it goes to, looked for first; only a row listed there that the
        // user agreed to replace has its file replaced.
        const bool replaces = (renumbering || replacesOther) && *taken == ShowWrite::Taken::Replace;
        res->resID = target;
        res->newResID = -1;
        store = replaces ? FileQueueItem::StoreResource(res, nullptr, ShowWrite::Taken::Replace)
                         : FileQueueItem::StoreNewResource(res, rowData->sentUnanswered, nullptr);
    }
    // A moved page's record goes into its new folder only once the move has gone through.
    if (movedFrom >= 0)
        AddUnlessFailed(std::move(store), stored);
    else
        AddQueue(std::move(store), stored);
    StepApplied(rowData, stored);
    if (withoutFile && !takenOver) {
        Step([this, rowData, res, number, target, emptyPlace] {
            NewFileNotStored(rowData, res, number, target, emptyPlace);
        });
    }
    if (movedFrom >= 0) {
        const int64_t typed = res->resID;
        Step([this, res, movedFrom, typed, stored] {
            if (FolderMoveRefused(stored))
                mPage.NumberPutBack(res, movedFrom, typed);
        });
    } else if (renumbering) {
        // A file another client stored under the new number kept the record where it was: listed
        // again, the list shows it.
        Step([this] {
            if (FirstFailureFoundFileThere())
                mPage.BuildNavigationListCallback();
        });
    }
    QueueReload();
    // The row that took the record over is the one chosen.
    if (selectAfter)
        Step([this, res] { mPage.ShowRecord(res, {.refresh = false, .choose = true}); });
    if (newStationAfter)
        Step([this] { mPage.CreateNewStationCallback(); });
    ProcessFileQueue();
    if (rowData->res)
        list->RefreshRowWithResource(rowData->res, false);
    return true;
}

void StationWrites::NewFileNotStored(const QVResourceListRowDataPtr &record, const std::shared_ptr<Resource> &res,
                                     int64_t number, int64_t target, bool emptyPlace)
{
    // Stored, or applied, reverted or replaced since: what came after decides.
    if (mFileQueue->AllStored() || record->res != res)
        return;
    // Under its own number again, with the one typed for it still to apply.
    RecordRowStates::NotStored(*record, *res, number, target, nullptr);
    mPage.ShowRecord(res, {});
    // A file another client gave the place since it was read is read into it, under the edits.
    if (emptyPlace && FirstFailureFoundFileThere())
        ReadIntoPlace(record);
}

void StationWrites::AskBeforeReplacingLayouts(const StationRecord &station, const std::vector<DrawnLayout> &drawn,
                                              const QByteArray &blank)
{
    std::vector<int64_t> pages;
    for (const DrawnLayout &layout : drawn)
        pages.push_back(layout.page);
    const QString what = StationSentenceStart(StationLayoutsTitle(station, pages));
    const bool one = drawn.size() == 1;
    platform::MessageDialog dialog;
    dialog.icon = platform::MessageDialog::Icon::Caution;
    dialog.message = what + (one ? QStringLiteral(" was drawn or changed since it was made.")
                                 : QStringLiteral(" were drawn or changed since they were made."));
    dialog.explanation = (one ? QStringLiteral("Do you want to replace it with a blank layout")
                              : QStringLiteral("Do you want to replace them with blank layouts")) +
                         QStringLiteral(" of the station's buttons and colour as stored now? What ") +
                         (one ? QStringLiteral("it draws") : QStringLiteral("they draw")) +
                         QStringLiteral(" is lost: this operation cannot be undone.");
    dialog.actionText = QStringLiteral("Replace");
    dialog.cancelText = QStringLiteral("Cancel");
    dialog.cancelIsDefault = true;
    const QPointer<StationWrites> self(this);
    DeferredNotice::Ask(mOver, dialog, mOver ? mOver->window() : nullptr,
                        [self, station, drawn, blank, what, one](platform::MessageAnswer answer) {
                            if (!self)
                                return;
                            if (answer != platform::MessageAnswer::Action) {
                                DeferredNotice::Tell(self->mOver,
                                                     what + (one ? QStringLiteral(" was kept as it is.")
                                                                 : QStringLiteral(" were kept as they are.")),
                                                     (one ? QStringLiteral("It") : QStringLiteral("They")) +
                                                         QStringLiteral(" may still draw the station's earlier "
                                                                        "buttons or colour."));
                                return;
                            }
                            for (const DrawnLayout &layout : drawn) {
                                StationRecord named = station.With(StationRecord::Kind::Layout);
                                named.page = layout.page;
                                self->AddQueue(
                                    FileQueueItem::StoreFile(layout.path, StationWritesBytes(blank), nullptr), named);
                            }
                            self->Step([self] {
                                self->TellFirstFailure(self->FirstFailureTitle(), QStringLiteral("stored"));
                            });
                            self->QueueReload();
                            self->OpenFileProgressModal(QStringLiteral("Updating Station\u2026"));
                            self->ProcessFileQueue();
                        });
}
