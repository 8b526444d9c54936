#pragma once
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

#include "panels/QVResourceListRowData.h"
#include "panels/RowRead.h"

class DeviceStatus;
class GoneFolders;
class ListRetry;
class RequestOutcome;
class RequestReply;
class ShowFileRequests;
class Resource;

// What a list could not get from its device, as its page says it where the list's count goes.
struct ListFailures {
    // The folder's last listing failed, and none has ended since.
    bool listingFailed = false;
    // Rows whose read failed, rows whose file holds no record that can be read, and rows left
    // waiting behind a read that could not be sent.
    int notRead = 0;
    bool operator==(const ListFailures &) const = default;
};

// What a page that files its rows' objects itself is handed of each read of its chain, only while
// owner lives: the object read (a copy no row holds when the row has moved on meanwhile), the row
// whose unsaved edits the read found and laid over what it brought (without editsKept: the copy
// read, as arrived), or how the read failed.
struct RowReads {
    QPointer<QObject> owner;
    std::function<void(const std::shared_ptr<Resource> &object)> arrived;
    std::function<void(const QVResourceListRowDataPtr &record)> editsKept;
    std::function<void(const RequestOutcome &outcome, const QString &path)> failed;
    // A read whose file was missing because its folder has gone: the row stays as it was, read no
    // more. Unset, the chain goes on by itself.
    std::function<void(const QVResourceListRowDataPtr &record)> held;
    // The list went on by itself past a row whose read the owner did not go on from (its file gone,
    // the row kept or taken out) and has no row left to read: the owner's run goes on with its other
    // lists, or ends. Unset, the owner hears nothing of it.
    std::function<void()> noneLeft;
    // Counts the owner's asks for a next row on every list it reads through with these reads, so
    // that one list does not go on by itself while the owner has asked another (a page whose lists
    // take turns in one run of reads).
    std::shared_ptr<quint64> asked = std::make_shared<quint64>(0);
    // True while a read that could not be sent is handed to failed: an ask for a next row made then,
    // on any of the owner's lists, sends nothing, as it would be refused alike.
    std::shared_ptr<bool> refusing = std::make_shared<bool>(false);
};

// Lists one folder of a show and has the changed rows of its owner loaded one at a time: the part
// that every list mirroring a show folder shares (the object lists, the station and page menus and
// the pages built on them). Each of its requests goes with a reply of its own, and it reports through
// the handlers below, each raised only when set. Every request ends in exactly one report, also one
// made with no window to carry it or answered with what was not asked for: nothing is left waiting
// for a reply that never comes, and whatever way a read ends, the next one can go. A failed listing
// is told to the user from the event loop; the rows stay as they were. What failed is asked again
// once the device answers again and when the owner's page is shown again; what fails again then is
// only logged, the user having been told.
class FolderListing : public QObject {
    Q_OBJECT
public:
    explicit FolderListing(QObject *parent = nullptr);
    // The listing of a pop-up menu of folders (stations, pages): it asks through the menu's device,
    // and a folder asked again is listed as the menu's refresh lists it, unless the menu has left it.
    template <class Menu> static FolderListing *ForMenu(Menu *menu);
    ~FolderListing() override;

    // Where the requests go, asked afresh for each: the owner's editor window, or any other owner of
    // the show's files; none (or null) and nothing is taken.
    std::function<ShowFileRequests *()> fileRequests;

    // A listed folder the device does not have is created, then listed again: only a kind's own
    // folder at the top of the show (ShowWrite::MadeWhenListedMissing); any other stays as it is.
    bool createMissingFolder = false;
    // When false, a listed folder the device does not have is only logged, not told to the user: its
    // owner takes the absence as news (listingFailed still comes, with DeviceCodes::NotFound).
    bool tellMissingFolder = true;
    // A failed listing is a list's, which its page says in place: a message comes only over the page
    // shown, one a visit (ListingNotice), and once until the folder is listed again. False for a
    // listing of the moment (a name looked for) that stands for no list: told as any request is.
    bool toldInPlace = true;

    // -- Listing
    // One entry of the folder, with the user data the listing was asked with.
    std::function<void(const QString &path, const QDateTime &modified, qint64 size, bool isFolder,
                       const QVariant &userData)>
        entryListed;
    std::function<void(const QVariant &userData)> listingEnded;
    // The listing stopped: refused, failed, or not sent (DeviceCodes::DeviceGone). Already logged and
    // told to the user.
    std::function<void(const RequestOutcome &outcome, const QString &folder, const QVariant &userData)> listingFailed;
    // A folder below a kind's folder that a listing does not find is looked for in the folders that
    // hold it (GoneFolders, the window's record of what has gone): one the card lists no longer has
    // gone, moved or deleted by another client, and is neither told nor asked again; it comes here
    // when set, else to listingFailed. gone is the outermost folder that went (a station's for one of
    // its pages). Where the card still lists it, the listing fails as any other. Nothing under a
    // folder found gone is listed or read, whatever asks, until it is found back.
    std::function<void(const QString &gone, const QString &folder, const QVariant &userData)> folderGone;
    // Lists folder: its entries and its end, or listingFailed, from the event loop.
    void List(const QString &folder, const QVariant &userData = {});
    // The same, creating the folder when the device does not have it, whatever createMissingFolder says.
    void ListMakingIfMissing(const QString &folder, const QVariant &userData = {});
    // Listings asked for that have neither ended nor failed.
    int ListingsUnderWay() const;

    // -- Asking again
    // False for a one-off listing that stands for no list: what fails is not asked again.
    bool asksAgain = true;
    // The device whose next good status after a failure asks again; none: only GoOnLoading does.
    std::function<DeviceStatus *()> deviceStatus;
    // A failed listing asked again: the owner's own listing of that folder, made through List; none
    // (the default) sends the same listing again.
    std::function<void(const QString &folder, const QVariant &userData)> listAgain;
    // What the list could not get has changed; raised only when set.
    std::function<void()> failuresChanged;
    ListFailures Failures() const;
    // The folders whose last listing failed, in the order they failed.
    QStringList FailedFolders() const;
    // A listing of what failed before, the user told of it then: failing again, it is only logged.
    void ListAgain(const QString &folder, const QVariant &userData = {});
    // A folder whose failed listing is no longer wanted (its row collapsed, its station left).
    void Forget(const QString &folder)
    {
        ForgetFailedListing(folder);
        mToldFolders.remove(folder);
        mListedFolders.remove(folder);
    }
    // Asks again now for what failed: the listings, through listAgain, and the rows whose read
    // failed, which become dirty and are read in the chain.
    void AskAgain();
    // The device answers again after it stopped answering, perhaps restarted on another card: every
    // folder listed is listed again through listAgain (what failed is asked again as ever), and the
    // rows it finds changed are read.
    void ListAgainOnReturn();

    // -- Loading
    // The owner's rows: how many, and the record of one (null for a row that stands for no object).
    std::function<int()> rowCount;
    std::function<QVResourceListRowDataPtr(int row)> rowAt;
    // True for an object with edits the owner has not stored: it is never loaded over.
    std::function<bool(const std::shared_ptr<Resource> &res)> isUnsaved;
    // When set, true for an object that exists only in the owner, never stored: it is never read.
    // The unsaved edits of any other row read before are then not left standing on what the device
    // held then: the row is read like the others, into a copy, and the edits are laid over it (the
    // fields the user changed keep the edits, the others take what the file holds now, which
    // becomes the saved copy Revert goes back to). Unset, no row with unsaved edits is read.
    std::function<bool(const std::shared_ptr<Resource> &res)> isNew;
    // True as a load goes out; false when no row is left to load or the loads stopped.
    std::function<void(bool loading)> loading;
    // A row whose object has arrived (marked clean and loaded), and one whose object could not be
    // read (marked clean, so the others still load, until a later listing finds its file changed).
    std::function<void(const QVResourceListRowDataPtr &record)> rowLoaded;
    std::function<void(const QVResourceListRowDataPtr &record, const RequestOutcome &outcome)> rowLoadFailed;
    // A row as a failure to read it names it ("Macro 2"); unset, or empty, it is named by its file.
    std::function<QString(const QVResourceListRowDataPtr &record)> rowTitle;
    QString RowTitle(const QVResourceListRowDataPtr &record) const;
    // A row whose unsaved edits were laid over what its read brought (see isNew), when the helper
    // files the objects itself; with reads they hear it.
    std::function<void(const QVResourceListRowDataPtr &record)> rowEditsKept;
    // A row whose file has gone (its read answered "not found", on a device or in a project) and
    // that holds nothing the device does not have: true when the owner took it out of its rows. The
    // user is not told: the card holds what it holds. Unset, or false, and the read fails as any
    // other does. Where unsaved edits are read (isNew), a row holding them keeps them and stays. A
    // row in a folder below a kind's folder is gone only once the folder is found there: a folder
    // found gone keeps its rows as they were, read no more.
    std::function<bool(const QVResourceListRowDataPtr &record)> rowGone;

    // Asks for the object of the next dirty row that holds no unsaved or unstored edits: from the top
    // after a listing, then on from the row read last, coming round to the top. With reads
    // the object goes to them, and their owner asks for the next; without, it comes back here, rowLoaded or rowLoadFailed is raised, and the next row is asked for, until none is left.
    // False when no row is left to load. A read that fails, or that has no window to go through,
    // raises rowLoadFailed from the event loop; the row stays dirty and the user is told.
    // The file is read into a copy. It replaces the row's record only if the row still holds the same
    // object, unchanged, with nothing unsaved or unstored: an edit or a store made while the read was
    // on its way is newer than what it brings. The reads are then handed the copy, which no row holds,
    // and the row stays dirty to be read again; unless what overtook the read is the owner's own
    // unsaved edits of a row read before: they stay, and what came is the saved copy Revert goes to.
    // One read at a time: while one is on its way nothing more is asked for, and the answer goes on
    // with the rest. An owner that does not ask for the next itself is asked for it.
    bool LoadNextDirtyRow(const RowReads *reads = nullptr);
    // A row the user chose is read once more, whether it was read before or not, so that it shows
    // what the device holds now: at once when nothing is on its way, else next, before the other
    // rows still to be read; the chain goes on from there. A row whose read is on its way is not
    // asked for again, nor one the device never had. What the read brings is taken as any read of
    // the chain is: edits typed before it comes are not read over. A row whose read failed, or whose
    // file held no record, is read again. True when the row's read is under way or next.
    bool ReadFirst(const QVResourceListRowDataPtr &record, const RowReads *reads = nullptr);
    // The same, but the read waits for the owner's next ask (LoadNextDirtyRow), even with nothing on
    // its way here: another list of the owner's one run of reads has a read on its way.
    bool PutFirst(const QVResourceListRowDataPtr &record);
    // A read of this list's chain is on its way.
    bool LoadUnderWay() const;
    // The row the next read of the chain is for; null when none is left.
    QVResourceListRowDataPtr NextToRead() const { return NextDirtyRow(); }
    // The owner is out of sight: no further read is asked for, and the one on its way still lands in
    // its row. Going on again reads what is left where it stopped, and asks again for what failed.
    void StopLoading();
    void GoOnLoading();
    bool LoadingStopped() const { return mStopped; }
    // The row whose read is on its way, if any.
    QVResourceListRowDataPtr RowBeingRead() const;

private:
    enum class Step { Listing, CreatingFolder, LookingForFolder, Loading };
    // One request under way; its reply holds its ticket.
    struct Pending {
        Step step = Step::Listing;
        QString folder;
        QVariant userData;
        RowRead read; // the row of a load, and what it held when the load was asked for
        std::weak_ptr<Resource> asked; // the row's object when the load was asked for
        std::optional<RowReads> reads; // what the load was asked with, if anything
        bool createdFolder = false;
        bool createIfMissing = false;
        // Asked again after a failure the user was told of: failing again, it is only logged.
        bool again = false;
        // The folders a listing found, for the window's record; a load whose folder was looked for.
        QStringList folders;
        bool looked = false;
        // A listing asked before the event loop goes on: it has not left yet, and a listing of the
        // same folder asked meanwhile joins it, asked for the same card.
        bool joinable = false;
    };

    void ListFolder(const QString &folder, const QVariant &userData, bool createIfMissing, bool again);
    // A listing of folder that has not left yet takes the ask over; false when none.
    bool JoinListing(const QString &folder, const QVariant &userData, bool createIfMissing, bool again);
    void StartListing(Pending pending);
    void MakeFolder(Pending pending);
    // A listing that found its folder missing: the folders that hold it say whether it has gone.
    void LookForFolder(Pending pending, const RequestOutcome &outcome);
    // reply, made for the request under ticket, with the handler its failure ends in.
    RequestReply *ReplyFor(qint64 ticket, RequestReply *reply);
    void Failed(qint64 ticket, const RequestOutcome &outcome, const QString &path);
    void Listed(qint64 ticket, const QString &path, const QDateTime &modified, qint64 size, bool isFolder);
    void FolderMade(qint64 ticket);
    void Loaded(qint64 ticket, const QVariant &data);
    void LoadFailed(const Pending &pending, const RequestOutcome &outcome, const QString &path);
    // A load found its file missing in a folder that may have gone: true when its folder is looked
    // for first, the load waiting for that.
    bool LookBeforeGone(const Pending &pending, const RequestOutcome &outcome, const QString &path);
    void FailListing(const Pending &pending, const RequestOutcome &outcome);
    void FailLoad(const QVResourceListRowDataPtr &record, const RequestOutcome &outcome, bool tell);
    // A read could not be sent, and the rows after it wait: logged once for all of them.
    void LogLeftUnread(const QString &path, const RequestOutcome &outcome) const;
    // The row of a load that has arrived, its record filled from fresh; null when the row has moved on.
    // kept: the row whose unsaved edits were laid over fresh instead.
    QVResourceListRowDataPtr TakeLoad(const Pending &pending, const std::shared_ptr<Resource> &fresh,
                                      QVResourceListRowDataPtr *kept) const;
    // Lays the unsaved edits of the row over fresh, which becomes its saved copy; false when that is
    // not what happened.
    bool KeepEditsOver(const Pending &pending, const std::shared_ptr<Resource> &fresh) const;
    // The next row to read, and at its number: the row the user chose, else the first dirty row from
    // where the reads from the top have got to, then from the top.
    QVResourceListRowDataPtr NextDirtyRow(int *at = nullptr) const;
    // A load answered "not found" for a row that still holds what it was asked for: the row goes,
    // unless it holds edits the device does not have, which stay with it.
    enum class Gone { No, RowGoes, EditsStay };
    Gone TakeGone(const Pending &pending, const RequestOutcome &outcome);
    // A row whose file may be read: one the device has, holding nothing on its way to it.
    bool Readable(const QVResourceListRowDataPtr &record) const;
    bool Loadable(const QVResourceListRowDataPtr &record) const;
    // The load's answer has been handled: the chain goes on unless the owner has already seen to it.
    void GoOnAfter(const Pending &pending);
    qint64 Remember(const Pending &pending);

    ShowFileRequests *Requests() const;
    // The window's record of the folders that have gone; none without a window.
    GoneFolders *Record() const;
    bool UnderGone(const QString &path) const;

    // What failed and waits to be asked again.
    void KeepFailedListing(const Pending &pending, const RequestOutcome &outcome);
    void ForgetFailedListing(const QString &folder);
    void KeepUnread(const QVResourceListRowDataPtr &record, const RequestOutcome &outcome, bool again);
    void ForgetUnread(const QVResourceListRowDataPtr &record);
    bool IsUnread(const QVResourceListRowDataPtr &record) const;
    // A read brought the row what its file holds: no record (parsed false) or one.
    void KeepParsed(const QVResourceListRowDataPtr &record, bool parsed);
    bool IsUnparsed(const QVResourceListRowDataPtr &record) const;
    bool Listing(const QString &folder) const;
    void Halt(bool halted);
    // Tells the owner when what the list could not get has changed.
    void NoteFailures();

    QHash<qint64, Pending> mPending;
    // Folders whose failed listing was told, until one of their listings ends.
    QSet<QString> mToldFolders;
    qint64 mLastTicket = 0;
    // The row the user chose, read next whether or not it is dirty.
    std::weak_ptr<QVResourceListRowData> mFirst;
    bool mStopped = false;
    mutable const ShowFileRequests *mRecordFiles = nullptr;
    mutable QPointer<GoneFolders> mRecord;
    // The listener of the chain, for going on without being asked: none while the helper files the
    // objects itself.
    bool mChainAsked = false;
    // Counts the asks for a next row, to tell whether a listener asked while it was handed an answer.
    quint64 mAsks = 0;
    // The asks of the listener of pending, on this list and those it shares its count with.
    quint64 AsksOf(const Pending &pending) const;
    std::optional<RowReads> mChainReads;
    // Where the reads from the top have got to. The next is looked for from there on, then from the
    // top, so that a long list is not looked through from its first row for every read; a listing
    // that ends starts them from the top again.
    int mReadFrom = 0;

    ListRetry *mRetry = nullptr;
    QList<Pending> mFailedListings;
    QHash<const QVResourceListRowData *, std::weak_ptr<QVResourceListRowData>> mUnread;
    // Rows whose file was read and holds no record, until a read brings one.
    QHash<const QVResourceListRowData *, std::weak_ptr<QVResourceListRowData>> mUnparsed;
    // A read could not be sent: the chain stopped, the rows after it unread.
    bool mHalted = false;
    // Requests made while asking again are asked again.
    bool mAskingAgain = false;
    ListFailures mToldFailures;
    // The file names the listings found.
    QSet<QString> mListedNames;
    // The folders whose last listing ended, with the user data it was asked with.
    QHash<QString, QVariant> mListedFolders;
};

template <class Menu> FolderListing *FolderListing::ForMenu(Menu *menu)
{
    auto *listing = new FolderListing(menu);
    listing->fileRequests = [menu] { return menu->fileRequests(); };
    listing->deviceStatus = [menu] { return menu->deviceStatus(); };
    listing->listAgain = [menu, listing](const QString &folder, const QVariant &) {
        if (folder == menu->path)
            menu->RefreshListing(-1);
        else
            listing->Forget(folder);
    };
    listing->failuresChanged = [menu] { emit menu->FailuresChanged(); };
    return listing;
}
