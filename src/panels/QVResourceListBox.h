#pragma once
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "controls/SuperListBox.h"
#include "device/ListenerPointer.h"
#include "device/ShowFileRequests.h"
#include "device/ShowWrite.h"
#include "panels/FaceLink.h"
#include "panels/QVController.h"
#include "panels/QVResourceListRowData.h"

class FolderListing;
class RequestOutcome;
class Resource;
struct ListFailures;
struct RowReads;

// The list of the show objects of one folder of a show. Each row stands for one object file, its
// number taken from the file name, and keeps a QVResourceListRowData in its row tag. The list keeps
// itself in step with the folder through its editor window's file requests: a refresh lists the
// folder, new and changed files become dirty rows, rows whose file has gone are removed, and the
// host then has the dirty rows loaded one at a time. It also carries the Edit menu's Cut, Copy and
// Paste of show objects through the clipboard.
class QVResourceListBox : public SuperListBox, public QVController {
    Q_OBJECT
public:
    explicit QVResourceListBox(QWidget *parent = nullptr);
    ~QVResourceListBox() override;

    // QVController. Setting the editor window also makes it the target of the list's file requests.
    DeviceStatus *deviceStatus() const override;
    void device(const PageDevice &device) override;
    // Where the list's file requests go: the editor window, or any other owner of the forwarders
    // (a QObject, so that the list notices when it goes).
    ShowFileRequests *fileRequests() const override { return mRequests.get(); }
    void fileRequests(ShowFileRequests *requests) override { mRequests = requests; }

    // The show folder the list mirrors, relative to the show and ending with "/".
    QString path;
    // Whether listing path makes the folder when the show does not have it (the default), which only
    // a kind's own folder at the top of the show ever is. A deeper folder that the card no longer
    // lists (another client moved or deleted it) is not made: the window's record finds it gone (GoneFolders).
    void createMissingFolder(bool on);
    // The folder the rows come from has gone from the card, as the window's record says: nothing
    // more is listed or read, cut or pasted here, until it is found back.
    bool HasFolderGone() const;
    QString className;
    int64_t columnToSort = 0;
    QString resourceName;
    QString selectCategoryAfterRefresh;
    int64_t selectIDAfterRefresh = -1;
    bool showHierarchical = false;

    // Events with a result, raised only when set; the defaults are those of an unhandled event.
    std::function<bool(const QString &relativePath)> ValidateFilePath;
    std::function<int64_t(const QString &relativePath)> ResTypeFromPath;
    std::function<std::shared_ptr<Resource>(int64_t number, int64_t kind)> MakeNewResource;
    // Optional. A paste's store that failed, and told what the store would tell of it: true when the
    // page tells the user itself.
    std::function<bool(const QString &told, const RequestOutcome &outcome)> StoreFailed;
    std::function<std::shared_ptr<Resource>(const QString &category)> MakeNewCategoryResource;
    std::function<bool(const std::shared_ptr<Resource> &res)> IsResourceUnsaved;
    // When set, true for the unsaved objects that exist only here, never stored: the others, edited
    // on a row read before, are read again like any row (a listing found the file changed, the user
    // chose the row) and the edits laid over what the file holds now. Unset, no unsaved object is read.
    std::function<bool(const std::shared_ptr<Resource> &res)> IsResourceNew;
    // A cut of a record the device never had: the owner forgets it and its row, and answers true;
    // false for a record on the card, which the cut then deletes there.
    std::function<bool(const std::shared_ptr<Resource> &res)> ForgetNeverStored;
    std::function<QString(const std::shared_ptr<Resource> &res, int64_t column)> GetCellText;
    std::function<bool()> EnableMenuItems;
    // True: the host pasted the object itself.
    std::function<bool(const std::shared_ptr<Resource> &res)> PasteResource;

    // What a GetCellText handler throws to leave a cell as it is without a failure being logged.
    struct KeepCellText {};

    // Rows and lookups.
    QVResourceListRowDataPtr rowData(int row);
    void rowData(int row, const QVResourceListRowDataPtr &record);
    // Raises GetCellText; a failure of the handler reaches the caller.
    QString CellText(const std::shared_ptr<Resource> &res, int64_t column);
    int64_t HighestID(const QString &category);
    int ListCountFolders();
    // A row holds edits the device has not taken: a store of it failed or was refused (a new record
    // another client's file kept out), or the user declined to store it over what is there, and none
    // is under way.
    bool HoldsUnstoredRecord() const;
    // The same but for what the user declined to store over what is there: a row holds such edits,
    // or shownTouched, the page's edits of the chosen row are not just those of such a record.
    bool HoldsEditsBesidesDeclined(bool shownTouched) const;
    // The records of the rows that hold what the user chose not to store over what is there
    // (RecordRowStates::HoldsDeclined), in row order; none once the folder has gone, where nothing
    // can be stored.
    QList<std::shared_ptr<Resource>> DeclinedRecords() const;
    // The records of the rows HoldsEditsBesidesDeclined counts, in row order: what could not be stored.
    QList<std::shared_ptr<Resource>> UnstoredRecords(bool shownTouched) const;
    // The row holds a record the device never had (a paste it refused), with no store of it under
    // way: there is no file of its own to delete, whatever is listed under its number.
    bool NeverStored(int row) const;
    // Fills the row's cells from the host's texts; a handler that fails leaves that cell as it was.
    void RefreshRow(int row, bool sortColumnOnly);
    void RefreshRowWithResource(const std::shared_ptr<Resource> &res, bool sortColumnOnly);
    // Shows the row as its record is now that its object has been read: its cells filled again and
    // the row drawn again, and moved only when its place in the order changed.
    void ShowReadRow(int row);
    int RowWithCategory(const QString &category);
    int RowWithID(int64_t id, const QString &category, int64_t resType);
    int RowWithResource(const std::shared_ptr<Resource> &res);
    int RowWithResourceItem(const std::shared_ptr<Resource> &res, const QString &category);
    void SelectCategoryWithID(int64_t id);
    void SelectRowWithID(int64_t id);
    void SelectRowWithIDAndCategory(int64_t id, const QString &category);

    // Synchronisation with the folder.
    void RefreshListing(int64_t selectID);
    void RefreshCategoryListing(const QString &folder, int64_t selectID, const QString &category);
    void AddResourceWithID(int64_t number, const std::shared_ptr<Resource> &res, const QString &category,
                           int64_t resType, const QDateTime &modified);
    void AddCategory(const QString &name, const std::shared_ptr<Resource> &res);
    void RemoveNilRows();
    bool IsSelectedRecord(const QVResourceListRowDataPtr &record);
    // The row of that record, or -1 once a listing has dropped it.
    int RowOfRecord(const QVResourceListRowDataPtr &record);
    // A row whose file could not be read is not asked for again until a listing finds the file
    // changed, the device answers again or the row is chosen, so the rows after it still read; the
    // user is told once for each run of reads, in context's name.
    void MarkUnreadable(const QVResourceListRowDataPtr &record, QObject *context, const RequestOutcome &outcome);
    // Gives the record of a row the number target as it is stored under it: a row listed under target
    // takes the record over (the old row is emptied, for RemoveNilRows), else the row is renumbered
    // and named in renumbered. Returns the row that holds the record.
    QVResourceListRowDataPtr RenumberRecord(const QVResourceListRowDataPtr &record, int64_t target,
                                            QVResourceListRowDataPtr *renumbered);
    // A row whose object the list filed itself (asked for without reads), raised before the row
    // is drawn again; and a row whose file was read and failed, marked clean so that the others still
    // read, or one whose read was never sent (still dirty; the user has been told). Raised only when set.
    std::function<void(const QVResourceListRowDataPtr &record)> RowRead;
    std::function<void(const QVResourceListRowDataPtr &record, const RequestOutcome &outcome)> RowReadFailed;
    // A row of a record as a failure to read it names it ("Macro 2"); unset, rows are files, named
    // by their paths.
    std::function<QString(const QVResourceListRowDataPtr &record)> RowTitle;
    // A row whose unsaved edits a read laid over what the file holds now, which became its saved
    // copy (see IsResourceNew), when the list files the objects itself.
    std::function<void(const QVResourceListRowDataPtr &record)> RowEditsKept;
    // A row whose file has gone (a read answered "not found"): the list has removed it, and its
    // host shows what is selected now. Raised, and the row removed, only when set; a row holding
    // edits the device does not have stays.
    std::function<void(const QVResourceListRowDataPtr &record)> RowGone;
    // True for a row its host keeps when its file answers "not found" (a station's fixed button, a
    // place whether or not it has a file): the row stays where it is, and the host sees to it.
    std::function<bool(const QVResourceListRowDataPtr &record)> RowStaysWithoutFile;
    // Asks for the object of the first dirty row that holds no unsaved or unstored edits, to go to
    // reads; without them the list files each object itself and goes on until none is left.
    // False when none is left; a read that fails or is not sent is told to the user.
    bool RequestNextDirtyRow(const RowReads *reads);
    // The row the user chose is read once more, before the other dirty rows, its object going to
    // reads as theirs do; a row being read is not asked for again. True when its read is under way
    // or next.
    bool ReadFirst(const QVResourceListRowDataPtr &record, const RowReads *reads);
    // The same, read at the owner's next ask for a row: another list of its run has a read out.
    bool PutFirst(const QVResourceListRowDataPtr &record);
    // A row's read is on its way.
    bool ReadUnderWay() const;
    // A listing of a folder is on its way (or the folder it found missing is being looked for).
    bool ListingUnderWay() const;
    // The row the next read is for; null when none is left.
    QVResourceListRowDataPtr NextRowToRead() const;
    // What the list could not get from the device: asked again once the device answers again and
    // when the page is shown again; FailuresChanged says when it changes.
    ListFailures Failures() const;

    // The overwrite questions of a duplicate and a renumbering; true to go ahead.
    bool VerifyResourceCopy(int64_t targetID, const QString &sourceName, const QString &targetName,
                            const QString &category);
    bool VerifyResourceMove(const std::shared_ptr<Resource> &res, const QString &oldName, const QString &newName,
                            const QString &category);
    // The guard of a copy to targetID: where a row lists that number the user is asked whether to
    // overwrite it, and the file there is replaced once they agree (none: they did not); a number no
    // row lists is looked for on the card first, and a file there is kept.
    std::optional<ShowWrite::Taken> CopyGuard(int64_t targetID, const QString &sourceName, const QString &targetName,
                                              const QString &category);
    // The same for a renumber, decided here for every page: where a row of the record's kind lists the
    // pending number the user is asked, as VerifyResourceMove asks. Without a pending number the
    // record's own file is replaced.
    std::optional<ShowWrite::Taken> RenumberGuard(const std::shared_ptr<Resource> &res, const QString &oldName,
                                                  const QString &newName, const QString &category);
    // The same for a record never stored, under its own number: where another row lists it the user
    // is asked whether to save name over it.
    std::optional<ShowWrite::Taken> NewRecordGuard(const QVResourceListRowDataPtr &record, const QString &name,
                                                   const QString &category);
    // A row of another record than except's under number; -1 for none.
    int OtherRowWithID(int64_t number, const QVResourceListRowDataPtr &except, const QString &category);

    // What a listing of the list's hands over: one entry of the folder, then its end. category names
    // the folder row a category's listing was for; empty for the whole folder.
    void ListedEntry(const QString &itemPath, const QDateTime &modified, bool isFolder);
    void ListingEnded(const QString &category);

signals:
    void Loading(bool isLoading);
    void DirectoryUpdated();
    void DeleteSelectedItems();
    // Rows came by Paste, outside a listing; the pasted row is selected and reported as UserChanged.
    void RowsPasted();
    // A pasted row's store failed: the row stays, unstored, an edit the user has still to apply.
    void PasteNotStored(const QVResourceListRowDataPtr &record);
    // What the list could not get from the device changed: a listing or a row's read failed, or
    // what failed has come since.
    void FailuresChanged();

protected:
    void Event_EnableMenuItems();
    bool Event_HandleEditCopy();
    bool Event_HandleEditCut();
    bool Event_HandleEditPaste();
    void Event_ExpandRow(int row) override;
    bool Event_KeyDown(const QString &key) override;

private:
    // The row holds a record of that number, kind and category, as RowWithID finds one.
    bool RowWithIDAt(int row, int64_t id, const QString &category, int64_t resType) const;
    // The record of a row as a lookup reads it, without a copy: a row without one reads as an empty
    // record, as rowData would make it.
    const QVResourceListRowData &RecordAt(int row) const;
    void SetUpListing();
    bool CanList() const;
    // A listing of the whole folder that a later one has overtaken: it may have been read before the
    // list's own stores and deletions, and the later one tells what the folder holds.
    bool Overtaken(const QVariant &listing) const;
    void ListingFailed();
    bool CopyResource(bool cut);
    void PasteOneResource(const std::shared_ptr<Resource> &res);
    void DeleteUnvisitedRows(const QString &category);
    void UnvisitAllRows();
    QString DirectoryFor(const QString &category) const;
    void SortPendingRows();
    // The record of the file row of a number, category and kind while a listing runs: found through
    // an index instead of a scan, so long folders list quickly. The index lives for one listing and
    // is made again when the row count shows that rows came or went behind its back.
    QVResourceListRowDataPtr ListedRecord(int64_t number, const QString &category, int64_t resType);
    // AddResourceWithID; listed: for an entry of a listing.
    void AddResourceRow(int64_t number, const std::shared_ptr<Resource> &res, const QString &category,
                        int64_t resType, const QDateTime &modified, bool listed);

    FaceLink<DeviceStatus> mDevice;
    ListenerPointer<ShowFileRequests> mRequests;
    // Lists the folder and loads the dirty rows; a child of the list.
    FolderListing *mListing = nullptr;
    // The latest listing of the whole folder: only it decides which rows the folder still has.
    qint64 mListingSerial = 0;
    bool mDoNoRefreshOnExpand = false;
    // A row of this run of reads could not be read, and the user has been told.
    bool mUnreadableTold = false;

    // Rows added by a listing are sorted once, at its end.
    bool mSortPending = false;
    QMultiHash<int64_t, QVResourceListRowDataPtr> mListedRecords;
    // The row RowWithResource found last.
    int mObjectRow = -1;
    bool mListedValid = false;
    int mListedCount = 0;
};
