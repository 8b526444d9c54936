#pragma once
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "editors/stations/writes/StationFileQueue.h"
#include "editors/stations/writes/StationFolderTexts.h"
#include "editors/stations/writes/StationRecord.h"
#include "editors/stations/writes/StationsShown.h"
#include "panels/QVResourceListRowData.h"
#include "panels/RecordRowStates.h"

class FileQueueItem;
class GoneFolders;
class PageDevice;
class PageWindow;
class QWidget;
class RequestOutcome;
class Resource;
class StationResource;
class StationWritesHost;
class TriggerResource;

// The Stations page's writes to its stations' folders, each through its one file queue, one after
// another, with the steps that follow them: the Apply of a station, of a new station, of a page's
// number and of a record; a page made, a station given pages or its last page taken; buttons added
// and deleted; a station's folder deleted and its missing web folder made. Each takes what it needs
// of the page when it is queued (StationsShown); its steps read nothing of the page, and report
// what came of them through the page's face (StationWritesHost). Where a write did not go through
// it puts the record back as the card holds it, and it tells the user what failed, naming the record
// it was for. (A paste stores through an ObjectStore of its own; the layout editor stores its page
// itself.)
class StationWrites : public QObject {
    Q_OBJECT
public:
    // page: what the writes report to; device and window: the page's, which its requests go through;
    // over: what their messages stand over.
    StationWrites(StationWritesHost &page, const PageDevice &device, const PageWindow &window, QWidget *over);
    ~StationWrites() override;

    // The file queue: items are added, the progress window opened for the longer runs, then the run
    // started; a start while an item is under way leaves the queue to go on by itself. record: what
    // the item writes, as its failure is told.
    void AddQueue(std::shared_ptr<FileQueueItem> item, const StationRecord &record = {});
    // One that would lose data after a failed item before it: passed over once anything has failed.
    void AddUnlessFailed(std::shared_ptr<FileQueueItem> item, const StationRecord &record = {});
    // The record's files are queued and not yet all stored or failed.
    bool Applying(const QVResourceListRowDataPtr &record) const;
    // The reload that ends a change; its last store, answered after the window closed, still sends it.
    void QueueReload();
    void OpenFileProgressModal(const QString &caption);
    void ProcessFileQueue();
    const StationFileQueue &Queue() const { return *mFileQueue; }

    // Sends the reload that follows every change to a station's files.
    void ReloadStations();

    // Apply of a station, a new one among them: its record, its folder as its settings say and the
    // steps that show it stored. newStationAfter: a new station is made once the edits are stored.
    // False when nothing was queued (refused, and reported).
    bool ApplyStation(const QVResourceListRowDataPtr &rowData, bool newStationAfter, const StationsShown &shown);
    // Apply of a record of the list or of a page, whose new number moves its folder first; false
    // when nothing was queued.
    bool ApplyRecord(const QVResourceListRowDataPtr &rowData, bool newStationAfter, const StationsShown &shown);
    // A new blank button stored; then, when it failed (or always, with listAfter), the buttons listed.
    // choose: its row is chosen once it is stored.
    void QueueNewButton(const std::shared_ptr<Resource> &button, const StationsShown &shown, bool listAfter,
                        bool choose = false);
    // A button's file deleted, then the buttons listed and the stations reloaded.
    void DeleteButton(const std::shared_ptr<Resource> &button, const StationsShown &shown);
    // The layout editor's requests: the button numbered so added to the page shown, or deleted.
    void AddButtonResourceHandler(int64_t number, const StationsShown &shown);
    void DeleteButtonResourceHandler(int64_t number, const StationsShown &shown);
    // Tells why no button can be added to the station.
    void TellButtonNotAdded(const QString &why, int64_t station);
    // A button of number that has no record yet, in folder.
    static std::shared_ptr<TriggerResource> BlankButton(int64_t number, const QString &folder);
    // A page of the station shown made after its highest, with a blank button in each place; the
    // page shows it once it is stored.
    void DoNewPage(const StationsShown &shown);
    // The station shown turned into one with pages, its buttons and layout moved into page 1.
    void AddPagesHandler(const StationsShown &shown);
    // The page shown deleted, once the user agrees; the last one turns the station back into one
    // without pages, its buttons and layout moved back. What was deleted.
    enum class PageDeleted { None, Page, LastPage };
    PageDeleted DeleteSelectedPage(const StationsShown &shown);
    // A station's folder deleted; the page hears when it has gone.
    void DeleteStation(const std::shared_ptr<StationResource> &station);
    // A station shown has its web folder; one found missing gets it, with a blank layout. newStation:
    // the new station waiting to be saved, which has no folder yet.
    void CheckStationWebFolder(const std::shared_ptr<StationResource> &station, int64_t newStation);
    void RepairStationWebFolder(const std::shared_ptr<StationResource> &station, const RequestOutcome &outcome,
                                const QString &path);
    // The file another client gave a place the page read as empty: read into the place, the user's
    // fields staying as edits over it, still to apply.
    void ReadIntoPlace(const QVResourceListRowDataPtr &record);

    // Tells once that what could not be done ("Page 2 of "Foyer Screen" could not be stored."),
    // with part, the file that failed, after it where it is not what itself; one that went out and
    // got no whole answer is told as maybe done. path: what the step wrote, when it was a file or
    // folder of the show, so that a refusal for want of its folder has that folder looked for first.
    void TellNotDone(const RequestOutcome &outcome, const QString &what, const QString &done,
                     const QString &part = {}, const QString &path = {});
    // The same for the first failure of the queue's run, the part named as its record; false,
    // telling nothing, when none failed.
    bool TellFirstFailure(const QString &what, const QString &done, bool withPart = false);
    // The first failure's record, as a sentence starts with it ("The layout of "Lobby""); empty when
    // none failed.
    QString FirstFailureTitle() const;
    // The first failure of the run found a file there already, which it kept.
    bool FirstFailureFoundFileThere() const;
    // The same for the folder made for a new station or page: another client's, kept, told once in
    // the words of a number typed that another has ("Station 2 already exists."), with what could
    // not be done. False, telling nothing, for any other first failure.
    bool TellFolderTaken(const QString &what, const QString &done, bool withPart = false);

private:
    // A queue item that runs step, and nothing once the writes have gone with their page.
    std::shared_ptr<FileQueueItem> OwnStep(std::function<void()> step);
    // A step of the writes' own; it runs only while the writes are there.
    void Step(std::function<void()> step);
    // A step that decides what more to write and puts it next; until it has run it counts as a
    // write of the run not yet sent, named what, and it is passed over once anything has failed.
    void StepDeciding(const QString &what, std::function<void()> step);
    // A record's files are queued: what follows once they are stored, or not. isNew: the new
    // station's own store.
    void StepApplied(const QVResourceListRowDataPtr &rowData, const StationRecord &stored, bool isNew = false);
    GoneFolders *Gone() const;
    bool IsGone(const QString &path) const;
    // How the user is told of a failure's record; a write without one by its path, quoted.
    static QString FailureTitle(const StationFileQueue::Failure &failure);
    // A record of the station shown, under number, as the user is told of it; one of the station's
    // own files.
    static StationRecord RecordOf(const Resource &res, int64_t number, const StationsShown &shown);
    static StationRecord RecordOfShown(StationRecord::Kind kind, const StationsShown &shown, int64_t number = -1);

    bool ApplyNewStation(const QVResourceListRowDataPtr &rowData, bool newStationAfter, const StationsShown &shown);
    // A station's or a page's settings, stored over what the card holds when the store reads them
    // (RecordRowStates::OverTheCard): read, the row's record as it was read. found hears what the
    // store found there.
    static std::shared_ptr<FileQueueItem> StoreSettings(const std::shared_ptr<Resource> &res,
                                                        const std::shared_ptr<Resource> &read,
                                                        const std::shared_ptr<RecordRowStates::CardRecord> &found);
    // The store of res, a record of the list whose row read it as read, over its file as the card
    // holds it when the store reads it (RecordRowStates::OverTheCard); laid over another client's
    // record, it is shown so at once.
    ShowWrite::LayOver OverTheCard(const std::shared_ptr<Resource> &res, const std::shared_ptr<Resource> &read);
    // The station as stored over another's, shown so at once; row: its menu row, whose saved copy
    // becomes it where saved (the store stands for the station as the page took it to be, which
    // Revert goes back to).
    void ShowLaidStation(const std::shared_ptr<StationResource> &st, const QVResourceListRowDataPtr &row, bool saved);
    // The station shown, given pages or none, queued to be stored over what the card holds, and
    // shown so once stored over another's; stored: set as the store has gone or not. Its record.
    StationRecord StoreShownStationPaged(const StationsShown &shown, bool paged,
                                         const std::shared_ptr<bool> &stored = nullptr);
    // A station's store as it was queued: the station as read (an empty one when none was) and as the
    // user made it, and the numbers of its pages as the page menu listed them.
    struct QueuedStation {
        std::shared_ptr<const StationResource> read;
        std::shared_ptr<const StationResource> mine;
        std::vector<int64_t> pages;
    };
    // What brings the station's folder in line with st as stored, the station the card held being card,
    // for what the user changed as queued: its web-access files, the records of its counts, and the
    // layouts a button station's settings make.
    using FolderItems = std::vector<std::pair<std::shared_ptr<FileQueueItem>, StationRecord>>;
    FolderItems StationFolderItems(const StationResource &st, const StationResource &card, const QueuedStation &queued);
    // A layout found drawn or changed since it was made, where a blank one was to go: of page (-1: the
    // station's own), at path.
    struct DrawnLayout {
        int64_t page = -1;
        QString path;
    };
    // Asks once, from the event loop, before the drawn layouts of the station are replaced by blank;
    // replaced, they are stored and the device reloads; kept, the user is told they may draw the
    // station as it was.
    void AskBeforeReplacingLayouts(const StationRecord &station, const std::vector<DrawnLayout> &drawn,
                                   const QByteArray &blank);
    // The folder an earlier Save of the new station made (or sent with no answer) before a later
    // step failed: its own, which its next Save goes on in.
    bool OwnNewFolder(const QString &folder, const std::shared_ptr<Resource> &station) const;
    // The steps that end a station's Apply: its list built again, the reload, the new station asked
    // for; then the run, under caption.
    void EndStationApply(bool newStationAfter, const QString &caption);
    // Queues the move of a page renumbered to its new number's folder; false when the number is
    // refused. movedFrom: the number it had, or -1 when it keeps its number.
    bool ApplyPageNumber(const QVResourceListRowDataPtr &rowData, const StationsShown &shown, int64_t *movedFrom);
    // Asks before a change of counts removes records; true when nothing goes or the user agrees.
    // pages: how many pages the station's buttons are on.
    bool VerifyResourceChange(const StationFolderTexts::FolderSettings &before,
                              const StationFolderTexts::FolderSettings &after, size_t pages);
    // Undoes a refused station change: every edit, a renumbering already made in the menu included.
    void RefuseStationChange(const QVResourceListRowDataPtr &rowData, int64_t numberBefore, const StationsShown &shown);
    // The step after a record's files: the row stored, or left with its edit and told. stored: the
    // record as its store was queued, under the number it went to; wasNew: the new station's store.
    void DoApplyCallback(const QVResourceListRowDataPtr &rowData, const StationRecord &stored, bool wasNew);
    // After the record's store went unanswered: once the device answers again, the row follows
    // what it holds. whole: nothing else of the change was held back.
    void ReadBackRecord(const QVResourceListRowDataPtr &rowData, const StationRecord &stored, bool wasNew, bool whole);
    // The move of a renumbered station's or page's folder was refused for a folder another client
    // made under the new number.
    bool FolderMoveRefused(const StationRecord &moved) const;
    // The store of a record without a file of its own, as a new file under target, ended: not
    // stored, it keeps number with target still to apply; a place read as empty whose store a file
    // come since kept out has that file read into it.
    void NewFileNotStored(const QVResourceListRowDataPtr &record, const std::shared_ptr<Resource> &res,
                          int64_t number, int64_t target, bool emptyPlace);
    // The reload at the end of a change, unless a file of it was not stored.
    void ReloadStationsCallback();
    // The list built again, which lists the buttons of the page shown as the card holds them.
    void EnumerateButtonResourcesCallback();
    // The list's buttons moved into folder; unlessFailed: passed over once anything has failed.
    void MoveListedButtons(const QString &folder, const StationsShown &shown, bool unlessFailed);
    // The station's row takes station as its saved state, what Revert goes back to.
    static void UndirtyStation(const QVResourceListRowDataPtr &row, const std::shared_ptr<Resource> &station);

    StationWritesHost &mPage;
    const PageDevice &mDevice;
    const PageWindow &mWindow;
    QPointer<QWidget> mOver;
    // Every change to a station's files goes through it, one operation at a time.
    StationFileQueue *mFileQueue = nullptr;
    // Stations whose missing web folder is queued to be made.
    QSet<int64_t> mWebFolderRepairs;
    // The folders new stations' Saves made, by the station each is of.
    QHash<QString, std::weak_ptr<Resource>> mNewFolders;
    // The rows whose Apply is queued, until its files are stored or not.
    std::vector<std::weak_ptr<QVResourceListRowData>> mApplying;
};
