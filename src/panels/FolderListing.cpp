#include "panels/FolderListing.h"

#include "core/Logging.h"
#include "device/DeviceCodes.h"
#include "device/RequestOutcome.h"
#include "device/RequestReply.h"
#include "device/ShowFileRequests.h"
#include "device/TransportCodes.h"
#include "model/Resource.h"
#include "support/DeferredNotice.h"

FolderListing::FolderListing(QObject *parent) : QObject(parent) {}

FolderListing::~FolderListing() = default;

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
    Pending pending;
    pending.folder = folder;
    pending.userData = userData;
    pending.createIfMissing = createMissingFolder;
    StartListing(pending);
}

void FolderListing::ListMakingIfMissing(const QString &folder, const QVariant &userData)
{
    Pending pending;
    pending.folder = folder;
    pending.userData = userData;
    pending.createIfMissing = true;
    StartListing(pending);
}

void FolderListing::StartListing(Pending pending)
{
    pending.step = Step::Listing;
    const qint64 ticket = Remember(pending);
    RequestReply *reply = ReplyFor(ticket, QStringLiteral("the listing of %1").arg(pending.folder));
    reply->entryListed = [this, ticket](const QString &path, const QDateTime &modified, qint64 size, bool isFolder) {
        Listed(ticket, path, modified, size, isFolder);
    };
    reply->listingEnded = [this, ticket] {
        const Pending ended = mPending.take(ticket);
        if (listingEnded)
            listingEnded(ended.userData);
    };
    if (ShowFileRequests *requests = Requests())
        requests->GetDirectoryListingFromPath(pending.folder, reply, QVariant());
    else
        reply->NotSent(pending.folder);
}

void FolderListing::MakeFolder(Pending pending)
{
    pending.step = Step::CreatingFolder;
    const qint64 ticket = Remember(pending);
    RequestReply *reply =
        ReplyFor(ticket, QStringLiteral("the new folder %1").arg(pending.folder), DeviceCodes::Ack::FolderCreated);
    reply->acknowledged = [this, ticket](const QString &) { FolderMade(ticket); };
    if (ShowFileRequests *requests = Requests())
        requests->RequestCreateDirectory(pending.folder, reply, QVariant());
    else
        reply->NotSent(pending.folder);
}

RequestReply *FolderListing::ReplyFor(qint64 ticket, const QString &what, qint64 ack)
{
    RequestReply *reply = RequestReply::For(this, what, ack);
    reply->failed = [this, ticket](const RequestOutcome &outcome, const QString &path) {
        Failed(ticket, outcome, path);
    };
    return reply;
}

void FolderListing::FailListing(const Pending &pending, const RequestOutcome &outcome)
{
    if (outcome.code() == DeviceCodes::NotFound && !tellMissingFolder)
        qCInfo(lcUi) << "the folder" << pending.folder << "is gone";
    else
        DeferredNotice::TellFailure(parent(),
                                    QStringLiteral("The folder \"%1\" could not be listed.").arg(pending.folder),
                                    outcome);
    if (listingFailed)
        listingFailed(outcome.code(), pending.folder, pending.userData);
}

void FolderListing::Listed(qint64 ticket, const QString &path, const QDateTime &modified, qint64 size, bool isFolder)
{
    const QVariant ownerData = mPending.value(ticket).userData;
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
        if (outcome.code() == DeviceCodes::NotFound && outcome.kind() == RequestOutcome::Kind::Refused &&
            pending.createIfMissing && !pending.createdFolder) {
            MakeFolder(pending);
            return;
        }
        FailListing(pending, outcome);
        return;
    case Step::CreatingFolder:
        FailListing(pending, outcome);
        return;
    case Step::Loading:
        LoadFailed(pending, outcome, path);
        return;
    }
}

void FolderListing::LoadFailed(const Pending &pending, const RequestOutcome &outcome, const QString &path)
{
    const bool notSent = outcome.kind() == RequestOutcome::Kind::NotSent;
    if (pending.reads) {
        const quint64 asks = mAsks;
        if (pending.reads->owner && pending.reads->failed)
            pending.reads->failed(outcome, path);
        if (mAsks != asks || !pending.reads->owner)
            return;
        // The owner left the chain where it was: it goes on past the row that failed, unless
        // nothing could be sent at all.
        if (notSent) {
            if (loading)
                loading(false);
            return;
        }
        if (const QVResourceListRowDataPtr record = pending.read.Row(); record && record->dirty)
            FailLoad(record, outcome, false);
        GoOnAfter(pending);
        return;
    }
    if (const QVResourceListRowDataPtr record = pending.read.Row()) {
        if (notSent) {
            // Never sent: the row stays dirty, and the loading stops until the next listing.
            FailLoad(record, outcome, true);
            if (loading)
                loading(false);
            return;
        }
        FailLoad(record, outcome, false);
    }
    LoadNextDirtyRow(nullptr);
}

// ---------------------------------------------------------------- loading

bool FolderListing::Loadable(const QVResourceListRowDataPtr &record) const
{
    return record && record->dirty && record->res && !record->unstored && !(isUnsaved && isUnsaved(record->res));
}

QVResourceListRowDataPtr FolderListing::NextDirtyRow() const
{
    const int count = rowCount && rowAt ? rowCount() : 0;
    // The row the user chose goes first while it is still one of the rows.
    const QVResourceListRowDataPtr first = mFirst.lock();
    if (Loadable(first)) {
        for (int row = 0; row < count; ++row) {
            if (rowAt(row) == first)
                return first;
        }
    }
    for (int row = 0; row < count; ++row) {
        QVResourceListRowDataPtr record = rowAt(row);
        if (Loadable(record))
            return record;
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

bool FolderListing::LoadNextDirtyRow(const RowReads *reads)
{
    ++mAsks;
    mChainAsked = true;
    // A copy first: reads may be the chain's own.
    std::optional<RowReads> asked;
    if (reads)
        asked = *reads;
    mChainReads = std::move(asked);
    // One chain: a read on its way goes on with the rest when it comes back.
    if (LoadUnderWay())
        return true;
    const QVResourceListRowDataPtr record = mStopped ? nullptr : NextDirtyRow();
    if (!record) {
        if (loading)
            loading(false);
        return false;
    }
    if (record == mFirst.lock())
        mFirst.reset();
    if (loading)
        loading(true);
    ShowFileRequests *requests = Requests();
    Pending pending;
    pending.step = Step::Loading;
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
    RequestReply *reply = ReplyFor(ticket, QStringLiteral("the read of %1").arg(copy->Path()));
    reply->objectArrived = [this, ticket](const QVariant &data) { Loaded(ticket, data); };
    if (requests)
        requests->RequestLoadResource(copy, reply, QVariant());
    else
        reply->NotSent(copy->Path());
    return true;
}

bool FolderListing::ReadFirst(const QVResourceListRowDataPtr &record, const RowReads *reads)
{
    if (RowBeingRead() == record && record)
        return true;
    if (!Loadable(record))
        return false;
    mFirst = record;
    if (LoadUnderWay() || mStopped)
        return true;
    return LoadNextDirtyRow(reads);
}

void FolderListing::StopLoading()
{
    mStopped = true;
}

void FolderListing::GoOnLoading()
{
    if (!mStopped)
        return;
    mStopped = false;
    // Nothing was ever asked for, or the one who asked has gone: nobody waits for these rows.
    if (!mChainAsked || LoadUnderWay() || (mChainReads && !mChainReads->owner))
        return;
    if (NextDirtyRow())
        LoadNextDirtyRow(mChainReads ? &*mChainReads : nullptr);
}

void FolderListing::GoOnAfter(const Pending &pending)
{
    if (!mStopped && !LoadUnderWay())
        LoadNextDirtyRow(pending.reads ? &*pending.reads : nullptr);
}

void FolderListing::FailLoad(const QVResourceListRowDataPtr &record, const RequestOutcome &outcome, bool tell)
{
    const QString path = record->res ? record->res->Path() : QString();
    if (tell) {
        // Not sent: the row stays dirty, to be asked for again.
        DeferredNotice::TellFailure(parent(), QStringLiteral("\"%1\" could not be read.").arg(path), outcome);
    } else {
        // Read and failed: clean, so the others still load; its row shows it as never loaded.
        qCWarning(lcUi).noquote() << "could not read" << path << DescribeOutcome(outcome);
        record->dirty = false;
    }
    if (rowLoadFailed)
        rowLoadFailed(record, outcome.code());
}

void FolderListing::Loaded(qint64 ticket, const QVariant &data)
{
    const Pending pending = mPending.take(ticket);
    const std::shared_ptr<Resource> fresh = data.value<std::shared_ptr<Resource>>();
    const QVResourceListRowDataPtr record = TakeLoad(pending, fresh);
    if (pending.reads) {
        if (!pending.reads->owner)
            return;
        // Read for this listing, whatever the owner makes of it.
        if (record)
            record->dirty = false;
        const quint64 asks = mAsks;
        if (pending.reads->arrived)
            pending.reads->arrived(record ? record->res : fresh);
        if (mAsks == asks)
            GoOnAfter(pending);
        return;
    }
    if (record) {
        record->resCopy = record->res->Clone();
        record->dirty = false;
        record->loading = false;
        if (rowLoaded)
            rowLoaded(record);
    }
    LoadNextDirtyRow(nullptr);
}

QVResourceListRowDataPtr FolderListing::TakeLoad(const Pending &pending, const std::shared_ptr<Resource> &fresh) const
{
    switch (pending.read.Take(fresh, isUnsaved)) {
    case RowRead::Outcome::Taken:
        return pending.read.Row();
    case RowRead::Outcome::Edited:
        KeepEditsOver(pending, fresh);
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
    if (!res || !fresh || !fresh->valid || res != pending.asked.lock() || record->unstored || record->storing ||
        !record->resCopy || !(isUnsaved && isUnsaved(res)))
        return false;
    std::shared_ptr<Resource> copy = fresh->Clone();
    if (!copy)
        return false;
    copy->resType = res->resType;
    copy->directory = res->directory;
    copy->resID = res->resID;
    copy->newResID = -1;
    record->resCopy = copy;
    record->dirty = false;
    record->loading = false;
    return true;
}
