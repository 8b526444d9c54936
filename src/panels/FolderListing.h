#pragma once
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

#include "panels/QVResourceListRowData.h"
#include "panels/RowRead.h"

class RequestOutcome;
class RequestReply;
class ShowFileRequests;
class Resource;

// What a page that files its rows' objects itself is handed of each read of its chain, only while
// owner lives: the object read (a copy no row holds when the row has moved on meanwhile), or how the
// read failed.
struct RowReads {
    QPointer<QObject> owner;
    std::function<void(const std::shared_ptr<Resource> &object)> arrived;
    std::function<void(const RequestOutcome &outcome, const QString &path)> failed;
};

// Lists one folder of a show and has the changed rows of its owner loaded one at a time: the part
// that every list mirroring a show folder shares (the object lists, the station and page menus and
// the pages built on them). Each of its requests goes with a reply of its own, and it reports through
// the handlers below, each raised only when set. Every request ends in exactly one report, also one
// made with no window to carry it or answered with what was not asked for: nothing is left waiting
// for a reply that never comes, and whatever way a read ends, the next one can go. A failed listing
// is told to the user from the event loop; the rows stay as they were.
class FolderListing : public QObject {
    Q_OBJECT
public:
    explicit FolderListing(QObject *parent = nullptr);
    ~FolderListing() override;

    // Where the requests go, asked afresh for each: the owner's editor window, or any other owner of
    // the show's files; none (or null) and nothing is taken.
    std::function<ShowFileRequests *()> fileRequests;

    // A listed folder the device does not have is created, then listed again.
    bool createMissingFolder = false;
    // When false, a listed folder the device does not have is only logged, not told to the user: its
    // owner takes the absence as news (listingFailed still comes, with DeviceCodes::NotFound).
    bool tellMissingFolder = true;

    // -- Listing
    // One entry of the folder, with the user data the listing was asked with.
    std::function<void(const QString &path, const QDateTime &modified, qint64 size, bool isFolder,
                       const QVariant &userData)>
        entryListed;
    std::function<void(const QVariant &userData)> listingEnded;
    // The listing stopped: refused, failed, or not sent (DeviceCodes::DeviceGone). Already logged and
    // told to the user.
    std::function<void(qint64 errorCode, const QString &folder, const QVariant &userData)> listingFailed;
    // Lists folder: its entries and its end, or listingFailed, from the event loop.
    void List(const QString &folder, const QVariant &userData = {});
    // The same, creating the folder when the device does not have it, whatever createMissingFolder says.
    void ListMakingIfMissing(const QString &folder, const QVariant &userData = {});
    // Listings asked for that have neither ended nor failed.
    int ListingsUnderWay() const;

    // -- Loading
    // The owner's rows: how many, and the record of one (null for a row that stands for no object).
    std::function<int()> rowCount;
    std::function<QVResourceListRowDataPtr(int row)> rowAt;
    // True for an object with edits the owner has not stored: it is never loaded over.
    std::function<bool(const std::shared_ptr<Resource> &res)> isUnsaved;
    // True as a load goes out; false when no row is left to load or the loads stopped.
    std::function<void(bool loading)> loading;
    // A row whose object has arrived (marked clean and loaded), and one whose object could not be
    // read (marked clean, so the others still load, until a later listing finds its file changed).
    std::function<void(const QVResourceListRowDataPtr &record)> rowLoaded;
    std::function<void(const QVResourceListRowDataPtr &record, qint64 errorCode)> rowLoadFailed;

    // Asks for the object of the first dirty row that holds no unsaved or unstored edits. With reads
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
    // A row the user chose is read before the other rows still to be read: at once when nothing is
    // on its way, else next. A row read already, or being read, is not asked for again. True when the
    // row's read is under way or next.
    bool ReadFirst(const QVResourceListRowDataPtr &record, const RowReads *reads = nullptr);
    // The owner is out of sight: no further read is asked for, and the one on its way still lands in
    // its row. Going on again reads what is left where it stopped.
    void StopLoading();
    void GoOnLoading();
    bool LoadingStopped() const { return mStopped; }
    // The row whose read is on its way, if any.
    QVResourceListRowDataPtr RowBeingRead() const;

private:
    enum class Step { Listing, CreatingFolder, Loading };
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
    };

    void StartListing(Pending pending);
    void MakeFolder(Pending pending);
    // The reply of the request under ticket: the handlers that take its ending, and the failure.
    RequestReply *ReplyFor(qint64 ticket, const QString &what, qint64 ack = 0);
    void Failed(qint64 ticket, const RequestOutcome &outcome, const QString &path);
    void Listed(qint64 ticket, const QString &path, const QDateTime &modified, qint64 size, bool isFolder);
    void FolderMade(qint64 ticket);
    void Loaded(qint64 ticket, const QVariant &data);
    void LoadFailed(const Pending &pending, const RequestOutcome &outcome, const QString &path);
    void FailListing(const Pending &pending, const RequestOutcome &outcome);
    void FailLoad(const QVResourceListRowDataPtr &record, const RequestOutcome &outcome, bool tell);
    // The row of a load that has arrived, its record filled from fresh; null when the row has moved on.
    QVResourceListRowDataPtr TakeLoad(const Pending &pending, const std::shared_ptr<Resource> &fresh) const;
    // Renews the saved copy of a row whose unsaved edits overtook its read; false when that is not
    // what happened.
    bool KeepEditsOver(const Pending &pending, const std::shared_ptr<Resource> &fresh) const;
    QVResourceListRowDataPtr NextDirtyRow() const;
    bool Loadable(const QVResourceListRowDataPtr &record) const;
    bool LoadUnderWay() const;
    // The load's answer has been handled: the chain goes on unless the owner has already seen to it.
    void GoOnAfter(const Pending &pending);
    qint64 Remember(const Pending &pending);

    ShowFileRequests *Requests() const;

    QHash<qint64, Pending> mPending;
    qint64 mLastTicket = 0;
    // The row the user chose, read next.
    std::weak_ptr<QVResourceListRowData> mFirst;
    bool mStopped = false;
    // The listener of the chain, for going on without being asked: none while the helper files the
    // objects itself.
    bool mChainAsked = false;
    // Counts the asks for a next row, to tell whether a listener asked while it was handed an answer.
    quint64 mAsks = 0;
    std::optional<RowReads> mChainReads;
};
