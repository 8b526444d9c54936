#include "panels/FolderListing.h"

#include <QTimer>
#include <algorithm>
#include <utility>

#include "core/Logging.h"
#include "device/DeviceCodes.h"
#include "device/RequestOutcome.h"
#include "device/RequestReply.h"
#include "device/ShowFileRequests.h"
#include "device/ShowWrite.h"
#include "device/TransportCodes.h"
#include "model/Resource.h"
#include "panels/GoneFolders.h"
#include "panels/ListRetry.h"
#include "panels/ListingNotice.h"
#include "support/DeferredNotice.h"

namespace {
// A read the device refused as not found found the file gone: that is the listing's news, not a
// failure to read again.
bool FileGone(const RequestOutcome &outcome)
{
    return outcome.refusedWith(DeviceCodes::NotFound);
}
} // namespace

FolderListing::FolderListing(QObject *parent) : QObject(parent)
{
    mRetry = new ListRetry([this] { AskAgain(); }, this);
    mRetry->deviceStatus = [this] { return deviceStatus ? deviceStatus() : nullptr; };
    mRetry->returned = [this] { ListAgainOnReturn(); };
}

FolderListing::~FolderListing()
{
    // The window's record waits for no listing that ends with nobody to hear it.
    if (mRecord)
        for (const Pending &pending : std::as_const(mPending))
            if (pending.step == Step::Listing)
                mRecord->ListingDropped(pending.folder);
}

qint64 FolderListing::Remember(const Pending &pending)
{
    const qint64 ticket = ++mLastTicket;
    mPending.insert(ticket, pending);
    return ticket;
}

ShowFileRequests *FolderListing::Requests() const
{
    return fileRequests ? fileRequests() : nullptr;
}

GoneFolders *FolderListing::Record() const
{
    const ShowFileRequests *files = Requests();
    if (files != mRecordFiles || (files && !mRecord)) {
        mRecordFiles = files;
        mRecord = GoneFolders::Of(const_cast<ShowFileRequests *>(files));
    }
    return mRecord;
}

bool FolderListing::UnderGone(const QString &path) const
{
    const GoneFolders *record = Record();
    return record && record->IsGone(path);
}

int FolderListing::ListingsUnderWay() const
{
    int count = 0;
    for (const Pending &pending : mPending)
        count += pending.step != Step::Loading ? 1 : 0;
    return count;
}

// ---------------------------------------------------------------- listing

void FolderListing::List(const QString &folder, const QVariant &userData)
{
    ListFolder(folder, userData, createMissingFolder, mAskingAgain);
}

void FolderListing::ListMakingIfMissing(const QString &folder, const QVariant &userData)
{
    ListFolder(folder, userData, true, mAskingAgain);
}

void FolderListing::ListAgain(const QString &folder, const QVariant &userData)
{
    ListFolder(folder, userData, createMissingFolder, true);
}

void FolderListing::ListFolder(const QString &folder, const QVariant &userData, bool createIfMissing, bool again)
{
    if (JoinListing(folder, userData, createIfMissing, again))
        return;
    Pending pending;
    pending.folder = folder;
    pending.userData = userData;
    pending.createIfMissing = createIfMissing;
    pending.again = again;
    StartListing(pending);
}

bool FolderListing::JoinListing(const QString &folder, const QVariant &userData, bool createIfMissing, bool again)
{
    for (auto it = mPending.begin(); it != mPending.end(); ++it) {
        if (it->step != Step::Listing || !it->joinable || it->folder != folder)
            continue;
        // Whatever made this ask was known before that listing left, so it lists the card the ask
        // is about: the owner hears its end as the answer to the later ask.
        qCInfo(lcUi) << "the listing of" << folder << "asked again before it has left: one listing goes";
        it->userData = userData;
        it->createIfMissing = it->createIfMissing || createIfMissing;
        it->again = it->again && again;
        return true;
    }
    return false;
}

void FolderListing::StartListing(Pending pending)
{
    pending.step = Step::Listing;
    pending.folders.clear();
    // Nothing is listed under a folder that has gone: the listing ends as not sent, told to nobody.
    if (UnderGone(pending.folder)) {
        qCInfo(lcUi) << "the folder" << pending.folder << "is not listed: it has gone from the card";
        QTimer::singleShot(0, this, [this, pending] {
            if (listingFailed)
                listingFailed(RequestOutcome::NotSent(DeviceCodes::NotStarted), pending.folder, pending.userData);
        });
        return;
    }
    GoneFolders *record = Record();
    if (record)
        record->ListingStarted(pending.folder);
    pending.joinable = true;
    const qint64 ticket = Remember(pending);
    // Once the event loop goes on, the device may answer what the listing did not see.
    QMetaObject::invokeMethod(
        this,
        [this, ticket] {
            if (const auto it = mPending.find(ticket); it != mPending.end())
                it->joinable = false;
        },
        Qt::QueuedConnection);
    RequestReply *reply = ReplyFor(ticket, RequestReply::ForListing(this, QStringLiteral("the listing of %1").arg(pending.folder)));
    reply->entryListed = [this, ticket](const QString &path, const QDateTime &modified, qint64 size, bool isFolder) {
        Listed(ticket, path, modified, size, isFolder);
    };
    reply->listingEnded = [this, ticket] {
        const Pending ended = mPending.take(ticket);
        if (GoneFolders *record = Record())
            record->Listed(ended.folder, ended.folders);
        ForgetFailedListing(ended.folder);
        // Listed: a failure to come is news again.
        mToldFolders.remove(ended.folder);
        // What the listing found changed is read from the top.
        mReadFrom = 0;
        // A list follows its folder on the card: a device that comes back may hold another.
        if (asksAgain) {
            mListedFolders.insert(ended.folder, ended.userData);
            mRetry->Follow();
        }
        if (listingEnded)
            listingEnded(ended.userData);
    };
    if (ShowFileRequests *requests = Requests())
        requests->GetDirectoryListingFromPath(pending.folder, reply);
    else
        reply->NotSent(pending.folder);
}

void FolderListing::MakeFolder(Pending pending)
{
    pending.step = Step::CreatingFolder;
    const qint64 ticket = Remember(pending);
    RequestReply *reply =
        ReplyFor(ticket, RequestReply::ForChange(this, QStringLiteral("the new folder %1").arg(pending.folder),
                                                 DeviceCodes::Ack::FolderCreated));
    reply->acknowledged = [this, ticket](const QString &) { FolderMade(ticket); };
    ShowWrite::MakeFolder(pending.folder).Send(Requests(), reply);
}

void FolderListing::LookForFolder(Pending pending, const RequestOutcome &outcome)
{
    pending.step = Step::LookingForFolder;
    const qint64 ticket = Remember(pending);
    Record()->Look(pending.folder, this, [this, ticket, outcome](const GoneFolders::Result &result) {
        if (!mPending.contains(ticket))
            return;
        const Pending looked = mPending.take(ticket);
        switch (result.found) {
        case GoneFolders::Found::Gone:
            // Another client's doing, which the card shows: nothing to tell as a failure, nor to ask again.
            ForgetFailedListing(looked.folder);
            mToldFolders.remove(looked.folder);
            if (folderGone)
                folderGone(result.gone, looked.folder, looked.userData);
            else if (listingFailed)
                listingFailed(outcome, looked.folder, looked.userData);
            return;
        case GoneFolders::Found::There:
            // Listed by its parent after its own listing missed it: it failed as any listing does.
            FailListing(looked, outcome);
            return;
        case GoneFolders::Found::Unknown:
            FailListing(looked, result.outcome);
            return;
        }
    });
}

RequestReply *FolderListing::ReplyFor(qint64 ticket, RequestReply *reply)
{
    reply->failed = [this, ticket](const RequestOutcome &outcome, const QString &path) {
        Failed(ticket, outcome, path);
    };
    return reply;
}

void FolderListing::FailListing(const Pending &pending, const RequestOutcome &outcome)
{
    if (outcome.refusedWith(DeviceCodes::NotFound) && !tellMissingFolder) {
        qCInfo(lcUi) << "the folder" << pending.folder << "is gone";
    } else {
        const QString failure = QStringLiteral("The folder \"%1\" could not be listed.").arg(pending.folder);
        if (mToldFolders.contains(pending.folder))
            qCWarning(lcUi).noquote() << failure << "Failed again:" << DescribeOutcome(outcome);
        else if (!toldInPlace)
            DeferredNotice::TellFailure(parent(), failure, outcome);
        else if (ListingNotice::TellFailure(parent(), failure, outcome))
            mToldFolders.insert(pending.folder);
        KeepFailedListing(pending, outcome);
    }
    if (listingFailed)
        listingFailed(outcome, pending.folder, pending.userData);
}

void FolderListing::Listed(qint64 ticket, const QString &path, const QDateTime &modified, qint64 size, bool isFolder)
{
    const QVariant ownerData = mPending.value(ticket).userData;
    if (!isFolder)
        mListedNames.insert(path.section(u'/', -1));
    else if (const auto it = mPending.find(ticket); it != mPending.end())
        it->folders << path;
    if (entryListed)
        entryListed(path, modified, size, isFolder, ownerData);
}

void FolderListing::FolderMade(qint64 ticket)
{
    Pending pending = mPending.take(ticket);
    // The folder a listing found missing now exists: list it again, once.
    pending.createdFolder = true;
    StartListing(pending);
}

void FolderListing::Failed(qint64 ticket, const RequestOutcome &outcome, const QString &path)
{
    // Each reply ends once, and its ticket with it.
    if (!mPending.contains(ticket))
        return;
    Pending pending = mPending.take(ticket);
    switch (pending.step) {
    case Step::Listing:
        if (GoneFolders *record = Record())
            record->ListingFailed(pending.folder, outcome);
        if (outcome.refusedWith(DeviceCodes::NotFound) && !pending.createdFolder) {
            if (pending.createIfMissing && ShowWrite::MadeWhenListedMissing(pending.folder)) {
                MakeFolder(pending);
                return;
            }
            if (Record() && GoneFolders::Lookable(pending.folder)) {
                LookForFolder(pending, outcome);
                return;
            }
        }
        FailListing(pending, outcome);
        return;
    case Step::LookingForFolder:
        // The look ends through its own handler.
        return;
    case Step::CreatingFolder:
        // Refused as a folder that is there already: another client made it meanwhile.
        if (outcome.refusedWith(DeviceCodes::MethodNotAllowed)) {
            pending.createdFolder = true;
            StartListing(pending);
            return;
        }
        FailListing(pending, outcome);
        return;
    case Step::Loading:
        LoadFailed(pending, outcome, path);
        return;
    }
}

bool FolderListing::LookBeforeGone(const Pending &pending, const RequestOutcome &outcome, const QString &path)
{
    GoneFolders *record = Record();
    const QVResourceListRowDataPtr row = pending.read.Row();
    const QString folder = row && row->res ? GoneFolders::ObjectFolderOf(row->res->Path()) : QString();
    if (!record || pending.looked || !FileGone(outcome) || folder.isEmpty() || record->FoundThere(folder))
        return false;
    // The load stays under way while its folder is looked for: nothing else of the chain goes.
    Pending looking = pending;
    looking.looked = true;
    const qint64 ticket = Remember(looking);
    record->Look(folder, this, [this, ticket, outcome, path](const GoneFolders::Result &result) {
        if (!mPending.contains(ticket))
            return;
        const Pending looked = mPending.take(ticket);
        if (result.found != GoneFolders::Found::Gone) {
            LoadFailed(looked, outcome, path);
            return;
        }
        // The row stays as it was, read no more; the chain goes on with what is left elsewhere.
        const QVResourceListRowDataPtr record = looked.read.Row();
        if (record) {
            record->dirty = false;
            record->loading = false;
        }
        if (looked.reads && !looked.reads->owner)
            return;
        if (!looked.reads) {
            LoadNextDirtyRow(nullptr);
            return;
        }
        const quint64 asks = AsksOf(looked);
        if (looked.reads->held && record)
            looked.reads->held(record);
        if (AsksOf(looked) == asks && looked.reads->owner)
            GoOnAfter(looked);
    });
    return true;
}

void FolderListing::LoadFailed(const Pending &pending, const RequestOutcome &outcome, const QString &path)
{
    if (LookBeforeGone(pending, outcome, path))
        return;
    const bool notSent = outcome.kind() == RequestOutcome::Kind::NotSent;
    const quint64 asked = AsksOf(pending);
    Gone gone = TakeGone(pending, outcome);
    if (gone == Gone::RowGoes && (pending.reads && !pending.reads->owner))
        return;
    if (gone == Gone::RowGoes && !rowGone(pending.read.Row()))
        gone = Gone::No;
    if (gone != Gone::No) {
        // The chain goes on past the row, unless its owner has seen to it.
        if (AsksOf(pending) != asked || (pending.reads && !pending.reads->owner))
            return;
        if (pending.reads)
            GoOnAfter(pending);
        else
            LoadNextDirtyRow(nullptr);
        return;
    }
    // Refused as its window closes, or as its show has gone: the window goes, and nothing is asked
    // again.
    if (!outcome.notSentFor(DeviceCodes::ShowFolderGone) && !outcome.notSentFor(DeviceCodes::WindowClosed))
        KeepUnread(pending.read.Row(), outcome, pending.again);
    if (notSent)
        LogLeftUnread(path, outcome);
    if (pending.reads) {
        if (notSent) {
            // Every read after it would be refused alike: the chain stops here, whatever the owner
            // makes of the failure, until it is asked again (the device answering again, the page
            // shown again, a row chosen).
            Halt(true);
            if (pending.reads->owner && pending.reads->failed) {
                const std::shared_ptr<bool> refusing = pending.reads->refusing;
                *refusing = true;
                pending.reads->failed(outcome, path);
                *refusing = false;
            }
            if (loading)
                loading(false);
            return;
        }
        const quint64 asks = AsksOf(pending);
        if (pending.reads->owner && pending.reads->failed)
            pending.reads->failed(outcome, path);
        if (AsksOf(pending) != asks || !pending.reads->owner)
            return;
        // The owner left the chain where it was: it goes on past the row that failed.
        if (const QVResourceListRowDataPtr record = pending.read.Row(); record && record->dirty)
            FailLoad(record, outcome, false);
        GoOnAfter(pending);
        return;
    }
    if (const QVResourceListRowDataPtr record = pending.read.Row()) {
        if (notSent) {
            // Never sent: the row stays dirty, and the loading stops until the device answers again.
            FailLoad(record, outcome, true);
            Halt(true);
            if (loading)
                loading(false);
            return;
        }
        FailLoad(record, outcome, false);
    }
    LoadNextDirtyRow(nullptr);
}

// ---------------------------------------------------------------- loading

bool FolderListing::Readable(const QVResourceListRowDataPtr &record) const
{
    if (!record || !record->res || record->unstored || record->storing > 0 || UnderGone(record->res->Path()))
        return false;
    if (!(isUnsaved && isUnsaved(record->res)))
        return true;
    // Unsaved edits of a row read before are laid over what the read brings.
    return isNew && !isNew(record->res) && record->resCopy;
}

bool FolderListing::Loadable(const QVResourceListRowDataPtr &record) const
{
    return record && record->dirty && Readable(record);
}

QVResourceListRowDataPtr FolderListing::NextDirtyRow(int *at) const
{
    const int count = rowCount && rowAt ? rowCount() : 0;
    // The row the user chose goes first while it is still one of the rows.
    const QVResourceListRowDataPtr first = mFirst.lock();
    if (Readable(first)) {
        for (int row = 0; row < count; ++row) {
            if (rowAt(row) == first)
                return first;
        }
    }
    const int from = std::clamp(mReadFrom, 0, count);
    for (int i = 0; i < count; ++i) {
        const int row = (from + i) % count;
        QVResourceListRowDataPtr record = rowAt(row);
        if (Loadable(record)) {
            if (at)
                *at = row;
            return record;
        }
    }
    return nullptr;
}

bool FolderListing::LoadUnderWay() const
{
    for (const Pending &pending : mPending) {
        if (pending.step == Step::Loading)
            return true;
    }
    return false;
}

QVResourceListRowDataPtr FolderListing::RowBeingRead() const
{
    for (const Pending &pending : mPending) {
        if (pending.step == Step::Loading)
            return pending.read.Row();
    }
    return nullptr;
}

quint64 FolderListing::AsksOf(const Pending &pending) const
{
    return pending.reads && pending.reads->asked ? mAsks + *pending.reads->asked : mAsks;
}

bool FolderListing::LoadNextDirtyRow(const RowReads *reads)
{
    // Asked while a read that could not be sent is told: nothing goes.
    if (reads && reads->refusing && *reads->refusing)
        return false;
    ++mAsks;
    if (reads && reads->asked)
        ++*reads->asked;
    mChainAsked = true;
    // A copy first: reads may be the chain's own.
    std::optional<RowReads> asked;
    if (reads)
        asked = *reads;
    mChainReads = std::move(asked);
    // One chain: a read on its way goes on with the rest when it comes back.
    if (LoadUnderWay())
        return true;
    int at = -1;
    const QVResourceListRowDataPtr record = LoadingStopped() ? nullptr : NextDirtyRow(&at);
    if (!record) {
        if (loading)
            loading(false);
        return false;
    }
    if (record == mFirst.lock())
        mFirst.reset();
    else
        mReadFrom = at;
    if (loading)
        loading(true);
    Halt(false);
    ShowFileRequests *requests = Requests();
    Pending pending;
    pending.step = Step::Loading;
    // A row whose read failed before is read again: the user was told of it then.
    pending.again = mAskingAgain || IsUnread(record);
    pending.read = RowRead(record);
    pending.asked = record->res;
    pending.reads = mChainReads;
    std::shared_ptr<Resource> copy = record->res->Clone();
    if (copy)
        copy->resType = record->res->resType;
    if (!copy) {
        // A record of no known kind has nothing to be read into.
        FailLoad(record, RequestOutcome::TransportFailure(TransportCodes::MalformedReply), true);
        if (loading)
            loading(false);
        return false;
    }
    const qint64 ticket = Remember(pending);
    RequestReply *reply = ReplyFor(ticket, RequestReply::ForObject(this, QStringLiteral("the read of %1").arg(copy->Path())));
    reply->objectArrived = [this, ticket](const QVariant &data) { Loaded(ticket, data); };
    if (requests)
        requests->RequestLoadResource(copy, reply);
    else
        reply->NotSent(copy->Path());
    return true;
}

bool FolderListing::PutFirst(const QVResourceListRowDataPtr &record)
{
    // A read on its way for another object of the row (one Revert replaced) brings nothing to it.
    for (const Pending &pending : std::as_const(mPending)) {
        if (pending.step == Step::Loading && record && pending.read.Row() == record &&
            pending.asked.lock() == record->res)
            return true;
    }
    // A row whose read failed, or whose file held no record, is read again when chosen: the file
    // may hold one now.
    if (record && (IsUnread(record) || IsUnparsed(record)))
        record->dirty = true;
    if (!Readable(record) || (!record->dirty && !record->res->valid))
        return false;
    mFirst = record;
    return true;
}

bool FolderListing::ReadFirst(const QVResourceListRowDataPtr &record, const RowReads *reads)
{
    if (!PutFirst(record))
        return false;
    if (LoadUnderWay() || mStopped)
        return true;
    return LoadNextDirtyRow(reads);
}

void FolderListing::StopLoading()
{
    mStopped = true;
    mRetry->Shown(false);
}

void FolderListing::GoOnLoading()
{
    const bool stopped = mStopped;
    mStopped = false;
    // Shown again: what failed is asked again, and the reads go on where they stopped.
    mRetry->Shown(true);
    if (!stopped)
        return;
    // Nothing was ever asked for, or the one who asked has gone: nobody waits for these rows.
    if (!mChainAsked || LoadUnderWay() || (mChainReads && !mChainReads->owner))
        return;
    if (NextDirtyRow())
        LoadNextDirtyRow(mChainReads ? &*mChainReads : nullptr);
}

void FolderListing::GoOnAfter(const Pending &pending)
{
    if (LoadingStopped() || LoadUnderWay())
        return;
    const RowReads *reads = pending.reads ? &*pending.reads : nullptr;
    // The owner asked for a read of its run: it hears that the run has left this list.
    if (!LoadNextDirtyRow(reads) && reads && reads->owner && reads->noneLeft)
        reads->noneLeft();
}

void FolderListing::FailLoad(const QVResourceListRowDataPtr &record, const RequestOutcome &outcome, bool tell)
{
    const QString path = record->res ? record->res->Path() : QString();
    if (tell) {
        // Not sent: the row stays dirty, to be asked for again. Told once until it is read.
        const QString failure = QStringLiteral("%1 could not be read.").arg(RowTitle(record));
        if (std::exchange(record->readFailureTold, true))
            qCWarning(lcUi).noquote() << failure << DescribeOutcome(outcome);
        else
            DeferredNotice::TellFailure(parent(), failure, outcome);
    } else {
        // Read and failed: clean, so the others still load; its row shows it as never loaded.
        qCWarning(lcUi).noquote() << "could not read" << path << DescribeOutcome(outcome);
        record->dirty = false;
    }
    if (rowLoadFailed)
        rowLoadFailed(record, outcome);
}

QString FolderListing::RowTitle(const QVResourceListRowDataPtr &record) const
{
    const QString title = rowTitle && record ? rowTitle(record) : QString();
    if (!title.isEmpty())
        return title;
    return QStringLiteral("\"%1\"").arg(record && record->res ? record->res->Path() : QString());
}

void FolderListing::LogLeftUnread(const QString &path, const RequestOutcome &outcome) const
{
    int left = 0;
    const int count = rowCount && rowAt ? rowCount() : 0;
    for (int row = 0; row < count; ++row)
        left += Loadable(rowAt(row)) ? 1 : 0;
    qCWarning(lcUi).noquote() << "the reads of the list stopped at" << path << "with" << left
                              << (left == 1 ? "row" : "rows") << "left unread:" << DescribeOutcome(outcome)
                              << outcome.message();
}

void FolderListing::Loaded(qint64 ticket, const QVariant &data)
{
    const Pending pending = mPending.take(ticket);
    const std::shared_ptr<Resource> fresh = data.value<std::shared_ptr<Resource>>();
    if (const QVResourceListRowDataPtr row = pending.read.Row(); row && fresh) {
        // Read: a failure to come is news again.
        row->readFailureTold = false;
        ForgetUnread(row);
    }
    QVResourceListRowDataPtr kept;
    const QVResourceListRowDataPtr record = TakeLoad(pending, fresh, &kept);
    if (record) {
        // Counted with the rows not read, which the list says in place: only the log hears more.
        if (!fresh->valid)
            qCWarning(lcUi).noquote() << "the file" << fresh->Path() << "holds no record that can be read";
        KeepParsed(record, fresh->valid);
    }
    if (pending.reads) {
        if (!pending.reads->owner)
            return;
        // Read for this listing, whatever the owner makes of it.
        if (record)
            record->dirty = false;
        const quint64 asks = AsksOf(pending);
        if (kept && pending.reads->editsKept) {
            pending.reads->editsKept(kept);
        } else if (pending.reads->arrived) {
            pending.reads->arrived(record ? record->res : fresh);
        }
        if (AsksOf(pending) == asks)
            GoOnAfter(pending);
        return;
    }
    if (record) {
        record->resCopy = record->res->Clone();
        record->dirty = false;
        record->loading = false;
        if (rowLoaded)
            rowLoaded(record);
    } else if (kept && rowEditsKept) {
        rowEditsKept(kept);
    }
    LoadNextDirtyRow(nullptr);
}

QVResourceListRowDataPtr FolderListing::TakeLoad(const Pending &pending, const std::shared_ptr<Resource> &fresh,
                                                 QVResourceListRowDataPtr *kept) const
{
    switch (pending.read.Take(fresh, isUnsaved)) {
    case RowRead::Outcome::Taken:
        return pending.read.Row();
    case RowRead::Outcome::Edited:
        if (KeepEditsOver(pending, fresh))
            *kept = pending.read.Row();
        return nullptr;
    case RowRead::Outcome::Gone:
    case RowRead::Outcome::Replaced:
        break;
    }
    return nullptr;
}

bool FolderListing::KeepEditsOver(const Pending &pending, const std::shared_ptr<Resource> &fresh) const
{
    const QVResourceListRowDataPtr record = pending.read.Row();
    const std::shared_ptr<Resource> res = record ? record->res : nullptr;
    // Only edits the owner holds unsaved on a row it had read: a store on its way, a new record or
    // an object put in by someone else says nothing of what the device holds.
    if (!res || !fresh || res != pending.asked.lock() || record->unstored || record->storing || !record->resCopy ||
        !(isUnsaved && isUnsaved(res)))
        return false;
    // Read, whatever it brought: the row is asked for again only once a listing finds it changed.
    record->dirty = false;
    record->loading = false;
    if (!fresh->valid) {
        qCWarning(lcUi) << "the file of" << res->Path() << "holds no record; the edits of it stay as they are";
        return false;
    }
    std::shared_ptr<Resource> copy = fresh->Clone();
    if (!copy)
        return false;
    copy->resType = res->resType;
    copy->directory = res->directory;
    copy->resID = res->resID;
    copy->newResID = -1;
    // Only where the owner reads its rows' edits over a fresh read are they laid over it; else the
    // edits stay whole, and only Revert goes to what came.
    if (isNew)
        LayEditsOver(*res, *record->resCopy, *copy);
    record->resCopy = copy;
    return true;
}

// ---------------------------------------------------------------- asking again

bool FolderListing::Listing(const QString &folder) const
{
    for (const Pending &pending : mPending) {
        if (pending.step != Step::Loading && pending.folder == folder)
            return true;
    }
    return false;
}

void FolderListing::KeepFailedListing(const Pending &pending, const RequestOutcome &outcome)
{
    Q_UNUSED(outcome)
    if (!asksAgain)
        return;
    ForgetFailedListing(pending.folder);
    Pending failed = pending;
    failed.createdFolder = false;
    failed.again = false;
    mFailedListings.append(failed);
    mRetry->Failed(pending.again);
    NoteFailures();
}

void FolderListing::ForgetFailedListing(const QString &folder)
{
    const qsizetype before = mFailedListings.size();
    mFailedListings.removeIf([&](const Pending &failed) { return failed.folder == folder; });
    if (mFailedListings.size() != before)
        NoteFailures();
}

void FolderListing::KeepUnread(const QVResourceListRowDataPtr &record, const RequestOutcome &outcome, bool again)
{
    // A read that could not be sent leaves its row dirty, with those after it: the chain counts them.
    if (!asksAgain || !record || FileGone(outcome))
        return;
    mUnread.insert(record.get(), record);
    mRetry->Failed(again);
    NoteFailures();
}

void FolderListing::ForgetUnread(const QVResourceListRowDataPtr &record)
{
    if (record && mUnread.remove(record.get()) > 0)
        NoteFailures();
}

bool FolderListing::IsUnread(const QVResourceListRowDataPtr &record) const
{
    if (!record)
        return false;
    const auto it = mUnread.constFind(record.get());
    return it != mUnread.cend() && it->lock() == record;
}

void FolderListing::KeepParsed(const QVResourceListRowDataPtr &record, bool parsed)
{
    const bool changed = parsed ? mUnparsed.remove(record.get()) > 0 : !IsUnparsed(record);
    if (!parsed)
        mUnparsed.insert(record.get(), record);
    if (changed)
        NoteFailures();
}

bool FolderListing::IsUnparsed(const QVResourceListRowDataPtr &record) const
{
    if (!record)
        return false;
    const auto it = mUnparsed.constFind(record.get());
    // A row that holds a record since (a Revert, the user's new one) is read.
    return it != mUnparsed.cend() && it->lock() == record && record->res && !record->res->valid;
}

void FolderListing::Halt(bool halted)
{
    if (mHalted == halted)
        return;
    mHalted = halted;
    NoteFailures();
}

ListFailures FolderListing::Failures() const
{
    ListFailures failures;
    failures.listingFailed = !mFailedListings.isEmpty();
    const int count = rowCount && rowAt ? rowCount() : 0;
    if (mUnread.isEmpty() && mUnparsed.isEmpty() && !mHalted)
        return failures;
    for (int row = 0; row < count; ++row) {
        const QVResourceListRowDataPtr record = rowAt(row);
        if (IsUnread(record) || IsUnparsed(record) || (mHalted && Loadable(record)))
            ++failures.notRead;
    }
    return failures;
}

QStringList FolderListing::FailedFolders() const
{
    QStringList folders;
    for (const Pending &failed : mFailedListings)
        folders << failed.folder;
    return folders;
}

void FolderListing::NoteFailures()
{
    const ListFailures now = Failures();
    if (now == mToldFailures)
        return;
    mToldFailures = now;
    if (failuresChanged)
        failuresChanged();
}

void FolderListing::AskAgain()
{
    mAskingAgain = true;
    const QList<Pending> listings = mFailedListings;
    for (const Pending &failed : listings) {
        // A listing of the folder under way tells what it holds; nothing of a folder that has gone
        // is asked for again.
        if (Listing(failed.folder) || UnderGone(failed.folder))
            continue;
        if (listAgain) {
            listAgain(failed.folder, failed.userData);
        } else {
            Pending pending = failed;
            pending.again = true;
            StartListing(pending);
        }
    }
    // The rows whose read failed are read again in the chain, where it stopped.
    bool rowsToRead = mHalted;
    const int count = rowCount && rowAt ? rowCount() : 0;
    for (int row = 0; row < count; ++row) {
        const QVResourceListRowDataPtr record = rowAt(row);
        if (IsUnread(record)) {
            record->dirty = true;
            rowsToRead = true;
        }
    }
    if (rowsToRead && mChainAsked && !mStopped && !LoadUnderWay() && !(mChainReads && !mChainReads->owner) &&
        NextDirtyRow())
        LoadNextDirtyRow(mChainReads ? &*mChainReads : nullptr);
    mAskingAgain = false;
    // What could not even be asked for waits for the next time.
    for (const Pending &failed : std::as_const(mFailedListings)) {
        if (!Listing(failed.folder) && !UnderGone(failed.folder)) {
            mRetry->Failed(true);
            break;
        }
    }
}

void FolderListing::ListAgainOnReturn()
{
    // Asked again, a folder may be forgotten (one its owner no longer shows); one found gone is not
    // listed at all.
    const QHash<QString, QVariant> listed = mListedFolders;
    for (auto it = listed.cbegin(); it != listed.cend(); ++it) {
        if (UnderGone(it.key()))
            continue;
        const bool failed = std::any_of(mFailedListings.cbegin(), mFailedListings.cend(),
                                        [&](const Pending &pending) { return pending.folder == it.key(); });
        if (failed || Listing(it.key()))
            continue;
        qCInfo(lcUi) << "the device answers again: listing" << it.key() << "again";
        if (listAgain)
            listAgain(it.key(), it.value());
        else
            List(it.key(), it.value());
    }
}

FolderListing::Gone FolderListing::TakeGone(const Pending &pending, const RequestOutcome &outcome)
{
    if (!rowGone || !outcome.refusedWith(DeviceCodes::NotFound))
        return Gone::No;
    const QVResourceListRowDataPtr record = pending.read.Row();
    if (!record || !record->res || record->res != pending.asked.lock())
        return Gone::No;
    // Where this list's rows come from its listings, only a file one named by the very name read has
    // gone: a row listed under another spelling of its number (7.TIMER, 1.cue for cue 0.01) stands for
    // a file that is there and cannot be read.
    if (!mListedNames.isEmpty() && !mListedNames.contains(record->res->Path().section(u'/', -1)))
        return Gone::No;
    const bool unsaved = record->unstored || record->storing > 0 || (isUnsaved && isUnsaved(record->res));
    if (unsaved && !isNew)
        return Gone::No;
    if (unsaved) {
        // Edits the device does not have stay, and the row with them: a store makes the file again.
        qCInfo(lcUi) << "the file of" << record->res->Path() << "has gone; its row keeps the edits not stored";
        record->dirty = false;
        record->loading = false;
        return Gone::EditsStay;
    }
    qCInfo(lcUi) << "the file of" << record->res->Path() << "has gone: its row goes";
    if (mFirst.lock() == record)
        mFirst.reset();
    return Gone::RowGoes;
}
