#include "panels/FolderListing.h"

#include "core/Logging.h"
#include "device/DeviceCodes.h"
#include "device/RequestOutcome.h"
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

void FolderListing::ForwardEntriesTo(QVWebDAVListener *listener)
{
    entryListed = [listener](const QString &path, const QDateTime &modified, qint64 size, bool isFolder,
                             const QVariant &userData) {
        listener->FILE_ReceiveDirectoryItem(path, modified, size, isFolder, userData);
    };
    listingEnded = [listener](const QVariant &userData) {
        listener->FILE_ReceiveDirectoryItem(QString(), QDateTime(), 0, false, userData);
    };
}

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
    if (ShowFileRequests *requests = Requests())
        requests->GetDirectoryListingFromPath(pending.folder, this, ticket);
    else
        FailFileRequestLater(this, RequestOutcome::NotSent(DeviceCodes::DeviceGone), pending.folder, ticket);
}

void FolderListing::FailListing(const Pending &pending, qint64 errorCode)
{
    if (errorCode == DeviceCodes::NotFound && !tellMissingFolder)
        qCInfo(lcUi) << "the folder" << pending.folder << "is gone";
    else
        DeferredNotice::TellFailure(parent(),
                                    QStringLiteral("The folder \"%1\" could not be listed.").arg(pending.folder),
                                    errorCode);
    if (listingFailed)
        listingFailed(errorCode, pending.folder, pending.userData);
}

void FolderListing::FILE_ReceiveDirectoryItem(const QString &path, const QDateTime &modified, qint64 size,
                                              bool isFolder, const QVariant &userData)
{
    const qint64 ticket = userData.toLongLong();
    const auto found = mPending.constFind(ticket);
    if (found == mPending.cend() || found->step != Step::Listing) {
        qCWarning(lcUi) << "dropped the listing entry" << path << "of no listing under way";
        return;
    }
    if (path.isEmpty()) {
        const Pending pending = mPending.take(ticket);
        if (listingEnded)
            listingEnded(pending.userData);
        return;
    }
    const QVariant ownerData = found->userData;
    if (entryListed)
        entryListed(path, modified, size, isFolder, ownerData);
}

void FolderListing::FILE_ReceiveACK(const QString &path, qint64 ackType, const QVariant &userData)
{
    const qint64 ticket = userData.toLongLong();
    if (!mPending.contains(ticket) || mPending.value(ticket).step != Step::CreatingFolder) {
        qCWarning(lcUi) << "dropped the acknowledgement" << ackType << "of" << path << "of no request under way";
        return;
    }
    Pending pending = mPending.take(ticket);
    if (ackType != DeviceCodes::Ack::FolderCreated) {
        qCWarning(lcUi) << "unexpected acknowledgement" << ackType << "of" << path << "for a new folder";
        FailListing(pending, DeviceCodes::NotFound);
        return;
    }
    // The folder a listing found missing now exists: list it again, once.
    pending.createdFolder = true;
    StartListing(pending);
}

void FolderListing::FILE_ReceiveError(qint64 errorCode, const QString &path, const QVariant &userData)
{
    const qint64 ticket = userData.toLongLong();
    if (!mPending.contains(ticket)) {
        qCWarning(lcUi) << "dropped the error" << errorCode << "of" << path << "of no request under way";
        return;
    }
    Pending pending = mPending.take(ticket);
    switch (pending.step) {
    case Step::Listing:
        if (errorCode == DeviceCodes::NotFound && pending.createIfMissing && !pending.createdFolder) {
            pending.step = Step::CreatingFolder;
            const qint64 next = Remember(pending);
            if (ShowFileRequests *requests = Requests())
                requests->RequestCreateDirectory(pending.folder, this, next);
            else
                FailFileRequestLater(this, RequestOutcome::NotSent(DeviceCodes::DeviceGone), pending.folder, next);
            return;
        }
        FailListing(pending, errorCode);
        return;
    case Step::CreatingFolder:
        FailListing(pending, errorCode);
        return;
    case Step::Loading:
        if (pending.forwardTo) {
            const quint64 asks = mAsks;
            if (pending.forwardOwner)
                pending.forwardTo->FILE_ReceiveError(errorCode, path, QVariant());
            if (mAsks != asks || !pending.forwardOwner)
                return;
            // The listener left the chain where it was: it goes on past the row that failed, unless
            // nothing could be sent at all.
            if (RequestOutcome::FromCode({}, errorCode).kind() == RequestOutcome::Kind::NotSent) {
                if (loading)
                    loading(false);
                return;
            }
            if (const QVResourceListRowDataPtr record = pending.read.Row(); record && record->dirty)
                FailLoad(record, errorCode, false);
            GoOnAfter(pending);
            return;
        }
        if (const QVResourceListRowDataPtr record = pending.read.Row()) {
            if (RequestOutcome::FromCode({}, errorCode).kind() == RequestOutcome::Kind::NotSent) {
                // Never sent: the row stays dirty, and the loading stops until the next listing.
                FailLoad(record, errorCode, true);
                if (loading)
                    loading(false);
                return;
            }
            FailLoad(record, errorCode, false);
        }
        LoadNextDirtyRow(nullptr);
        return;
    }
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

bool FolderListing::LoadNextDirtyRow(QVWebDAVListener *listener)
{
    ++mAsks;
    mChainAsked = true;
    mChainListener = listener;
    mChainOwner = dynamic_cast<QObject *>(listener);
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
    pending.forwardTo = listener;
    pending.forwardOwner = dynamic_cast<QObject *>(listener);
    const qint64 ticket = Remember(pending);
    std::shared_ptr<Resource> copy = record->res->Clone();
    if (copy)
        copy->resType = record->res->resType;
    if (!copy) {
        // A record of no known kind has nothing to be read into.
        mPending.remove(ticket);
        FailLoad(record, TransportCodes::MalformedReply, true);
        if (loading)
            loading(false);
        return false;
    }
    if (requests)
        requests->RequestLoadResource(copy, this, ticket);
    else
        FailFileRequestLater(this, RequestOutcome::NotSent(DeviceCodes::DeviceGone), copy->Path(), ticket);
    return true;
}

bool FolderListing::ReadFirst(const QVResourceListRowDataPtr &record, QVWebDAVListener *listener)
{
    if (RowBeingRead() == record && record)
        return true;
    if (!Loadable(record))
        return false;
    mFirst = record;
    if (LoadUnderWay() || mStopped)
        return true;
    return LoadNextDirtyRow(listener);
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
    if (!mChainAsked || LoadUnderWay() || (mChainListener && !mChainOwner))
        return;
    if (NextDirtyRow())
        LoadNextDirtyRow(mChainListener);
}

void FolderListing::GoOnAfter(const Pending &pending)
{
    if (!mStopped && !LoadUnderWay())
        LoadNextDirtyRow(pending.forwardTo);
}

void FolderListing::FailLoad(const QVResourceListRowDataPtr &record, qint64 errorCode, bool tell)
{
    const QString path = record->res ? record->res->Path() : QString();
    if (tell) {
        // Not sent: the row stays dirty, to be asked for again.
        DeferredNotice::TellFailure(parent(), QStringLiteral("\"%1\" could not be read.").arg(path), errorCode);
    } else {
        // Read and failed: clean, so the others still load; its row shows it as never loaded.
        qCWarning(lcUi) << "could not read" << path << "error" << errorCode;
        record->dirty = false;
    }
    if (rowLoadFailed)
        rowLoadFailed(record, errorCode);
}

void FolderListing::FILE_ReceiveObjectData(const QVariant &data, const QVariant &userData)
{
    const qint64 ticket = userData.toLongLong();
    if (!mPending.contains(ticket) || mPending.value(ticket).step != Step::Loading) {
        qCWarning(lcUi) << "dropped an object of no load under way";
        return;
    }
    const Pending pending = mPending.take(ticket);
    const std::shared_ptr<Resource> fresh = data.value<std::shared_ptr<Resource>>();
    const QVResourceListRowDataPtr record = TakeLoad(pending, fresh);
    if (pending.forwardTo) {
        if (!pending.forwardOwner)
            return;
        // Read for this listing, whatever the listener makes of it.
        if (record)
            record->dirty = false;
        const quint64 asks = mAsks;
        pending.forwardTo->FILE_ReceiveObjectData(QVariant::fromValue(record ? record->res : fresh), QVariant());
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
