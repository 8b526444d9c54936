#include "panels/ObjectStore.h"

#include <QCoreApplication>
#include <optional>

#include "core/Logging.h"
#include "device/DeviceCodes.h"
#include "device/DeviceCommands.h"
#include "device/DeviceErrorText.h"
#include "device/DeviceStatus.h"
#include "device/RequestOutcome.h"
#include "device/RequestReply.h"
#include "device/ShowFileRequests.h"
#include "model/Resource.h"
#include "panels/RecordRowStates.h"
#include "panels/StoreReadBack.h"
#include "support/DeferredNotice.h"

namespace {

// The reload commands sent for a context and not answered yet: a marker child of the context per
// command, gone once the command has its answer.
class ReloadCommand : public QObject {
public:
    ReloadCommand(const QString &command, QObject *context)
        : QObject(context ? context : QCoreApplication::instance()), mCommand(command)
    {
    }

    const QString &command() const { return mCommand; }
    bool answered() const { return mAnswered; }

    QString Failure() const
    {
        return QStringLiteral("The device could not be told to take up the change (\"%1\").").arg(mCommand);
    }

    // Tells a failure once, in the context.
    void Ended(const RequestOutcome &outcome)
    {
        mAnswered = true;
        if (!outcome.ok()) {
            if (!outcome.page().isEmpty())
                qCWarning(lcUi).noquote() << mCommand << "answered:" << QString::fromUtf8(outcome.page().left(200));
            const QString unsure = ChangeFailureText(
                outcome, Failure(),
                {QStringLiteral("The change"), QStringLiteral("taken up (\"%1\")").arg(mCommand)});
            DeferredNotice::TellFailure(parent(), unsure, outcome);
        }
        deleteLater();
    }

private:
    QString mCommand;
    bool mAnswered = false;
};

} // namespace

void SendReload(DeviceCommands *device, const QString &command, QObject *context)
{
    if (!device || device->Status().IsOffline())
        return;
    auto *reload = new ReloadCommand(command, context);
    // The reply's owner is the marker: a context closed before the answer takes its marker with it,
    // and the failure is still logged.
    RequestReply *reply = RequestReply::ForAnswer(reload, command);
    reply->answered = [reload](const RequestOutcome &outcome) { reload->Ended(outcome); };
    device->SendKelscript(command, reply, -1);
}

QStringList ReloadsUnderWay(const QObject *context)
{
    QStringList commands;
    if (!context)
        return commands;
    for (QObject *child : context->children())
        if (const auto *reload = dynamic_cast<const ReloadCommand *>(child); reload && !reload->answered())
            commands << reload->command();
    return commands;
}

void HandOverStores(QObject *window, QObject *keeper, ShowFileRequests *requests)
{
    const QList<QObject *> children = window->children();
    for (QObject *child : children) {
        if (auto *store = qobject_cast<ObjectStore *>(child))
            store->HandOver(keeper, requests);
        else if (auto *reload = dynamic_cast<ReloadCommand *>(child); reload && !reload->answered())
            reload->setParent(keeper);
        else if (auto *carried = dynamic_cast<CarriedPastClose *>(child))
            carried->HandOver(keeper, requests);
    }
}

void ObjectStore::HandOver(QObject *owner, ShowFileRequests *requests)
{
    setParent(owner);
    mRequests.Set(requests);
    for (StoreReadBack *read : StoreReadBack::UnderWay(this))
        read->ReadThrough(requests);
}

ObjectStore::ObjectStore(ShowFileRequests *requests, const QString &what, QObject *panel)
    : QObject(dynamic_cast<QObject *>(requests) ? dynamic_cast<QObject *>(requests) : panel), mWhat(what),
      mPanel(panel)
{
    mRequests.Set(requests);
}

ObjectStore::~ObjectStore() = default;

void ObjectStore::Reload() const
{
    if (!mReloadCommand.isEmpty())
        SendReload(mReloadDevice.Get(), mReloadCommand, parent());
}

void ObjectStore::KeepFor(RequestReply *reply)
{
    ++mFollowing;
    reply->WhenEnded([self = QPointer<ObjectStore>(this)] {
        if (self && --self->mFollowing == 0 && self->mReleased)
            self->deleteLater();
    });
}

void ObjectStore::Release()
{
    mReleased = true;
    if (mFollowing == 0)
        deleteLater();
}

void ObjectStore::ReloadWith(DeviceCommands *device, const QString &command)
{
    mReloadDevice = device;
    mReloadCommand = command;
}

void ObjectStore::ReadBackWith(DeviceStatus *device)
{
    mStatus = device;
}

void ObjectStore::Begin()
{
    if (const QVResourceListRowDataPtr record = mRecord.lock()) {
        record->unstored = true;
        ++record->storing;
        mSerial = ++record->storesBegun;
    }
}

void ObjectStore::Take(const std::shared_ptr<Resource> &res)
{
    mResource = res;
    mSent = res->StringValue();
    if (const std::optional<::Range> range = res->Range()) {
        mRangeStart = range->StartPos;
        mRangeLength = range->Length;
    }
    mRenumbered = res->newResID != -1 && res->newResID != res->resID;
    mNumber = mRenumbered ? res->newResID : res->resID;
    if (mRenumbered) {
        // What a read finds of it is under the new number.
        std::shared_ptr<Resource> renumbered = RecordRowStates::SavedCopy(res);
        renumbered->resID = res->newResID;
        mPath = renumbered->Path();
    } else {
        mPath = res->Path();
    }
}

void ObjectStore::StoreResource(const std::shared_ptr<Resource> &res, Taken taken)
{
    Take(res);
    Begin();
    Send(taken);
}

void ObjectStore::StoreFile(const QString &path, const QByteArray &data, Taken taken, const QString &folder)
{
    mPath = path;
    mSent = data;
    mFolder = folder;
    Begin();
    Send(taken);
}

void ObjectStore::StoreNewResource(const std::shared_ptr<Resource> &res)
{
    Take(res);
    mNew = true;
    Begin();
    Send(Taken::Refuse);
}

void ObjectStore::Send(Taken taken)
{
    RequestReply *reply = RequestReply::ForChange(this, QStringLiteral("the store of %1").arg(mPath), DeviceCodes::Ack::Stored);
    reply->acknowledged = [this](const QString &) { Succeed(); };
    reply->storedOldFileKept = [this](const QString &, const QString &oldPath, const RequestOutcome &removal) {
        OldFileKept(oldPath, removal);
    };
    reply->failed = [this](const RequestOutcome &outcome, const QString &) { Fail(outcome); };
    ShowWrite write = mResource ? ShowWrite::StoreResource(mResource) : ShowWrite::StoreFile(mPath, mSent);
    write.OnTaken(taken).MakingFolder(mFolder);
    if (mLay) {
        write.Over([self = QPointer<ObjectStore>(this), lay = mLay](bool found, const QByteArray &held) {
            ShowWrite::Laid laid = lay(found, held);
            // What goes is what the store reads back and reports, whether or not it waits still.
            if (self && laid.then == ShowWrite::Laid::Then::Write && !self->mResource)
                self->mSent = laid.data;
            return laid;
        });
        if (mAway)
            write.Away(mAway, mSlow);
    }
    // A file found there is the row's own when it holds just what the row's last store sent unanswered.
    if (const QVResourceListRowDataPtr record = mRecord.lock(); record && !record->sentUnanswered.isEmpty())
        write.Own(record->sentUnanswered, mRangeStart);
    const QPointer<ObjectStore> self(this);
    write.WhenSent([self] {
        if (!self)
            return;
        self->mWent = true;
        // What goes is what the object holds now.
        if (self->mResource)
            self->mSent = self->mResource->StringValue();
    });
    write.WhenRenumbered([self](ShowWrite::Renumbered where) {
        if (self)
            self->mWhere = where;
    });
    // Each request goes through the store's requests as they are then: once handed over (a window
    // closed while the look was under way), through the keeper's.
    write.Send([self]() -> ShowFileRequests * { return self ? self->mRequests.Get() : nullptr; }, reply);
}

void ObjectStore::OldFileKept(const QString &oldPath, const RequestOutcome &removal)
{
    // The store itself went through; the folder now lists the object under both numbers.
    DeferredNotice::TellFailure(parent(),
                                QStringLiteral("%1 was stored under its new number, but its old file \"%2\" could "
                                               "not be deleted: it is listed under both numbers.")
                                    .arg(mWhat, oldPath),
                                removal);
    mOldFileKept = true;
    Succeed();
}

void ObjectStore::Succeed()
{
    if (mDone)
        return;
    mDone = true;
    if (const QVResourceListRowDataPtr record = mRecord.lock())
        --record->storing;
    Stored();
    if (mPanel && stored)
        stored();
    End();
    Release();
}

void ObjectStore::Stored(const std::shared_ptr<Resource> &held)
{
    if (const QVResourceListRowDataPtr record = mRecord.lock()) {
        // A later store of the same row still under way keeps it unstored.
        if (record->storing == 0)
            record->unstored = false;
        record->sentUnanswered.clear();
        record->refusedSent.clear();
        record->refusedNumber = -1;
        record->declined = false;
        record->newRecord = false;
        // The file is there now, whatever a listing read before the store ended says.
        record->visited = true;
        if (mResource) {
            record->resCopy = held ? held : mResource->Clone();
            // The device now holds the row's own object: there is nothing to read back. A load
            // skipped while the store was under way would otherwise leave the row waiting for ever.
            if (record->res == mResource)
                record->dirty = false;
        }
    }
    if (followUp)
        followUp();
    Reload();
}

void ObjectStore::Fail(const RequestOutcome &outcome)
{
    const bool went = mWent;
    if (mDone)
        return;
    mDone = true;
    // A store the card never answered may have been written all the same; one never sent was not.
    const bool unknown = went && outcome.unanswered();
    // The row keeps its unstored mark: its object is what the user made, not what the device holds.
    if (const QVResourceListRowDataPtr record = mRecord.lock()) {
        --record->storing;
        if (unknown)
            record->sentUnanswered = mSent;
        // Refused for a file there already, or for one the store would have cut short, and told: not
        // sent again unasked while it stays as it was sent. Another refusal may pass: closing the
        // window tries it again.
        if (mResource && KeptAsRefused(outcome)) {
            record->refusedSent = mSent;
            record->refusedNumber = mNumber;
            record->declined = false;
        }
    }
    const QString notStored = QStringLiteral("%1 could not be stored.").arg(mWhat);
    const QString told = went ? ChangeFailureText(outcome, notStored, {mWhat, QStringLiteral("stored")}) : notStored;
    if (mPanel && tellsFailure && tellsFailure(told, outcome))
        qCInfo(lcUi).noquote() << told << "Told by its page:" << DescribeOutcome(outcome);
    else
        DeferredNotice::TellFailure(parent(), told, InWords(outcome, mResource != nullptr, mStatus.Get()));
    if (followUpOnFailure)
        followUpOnFailure(outcome);
    if (mPanel && failed)
        failed(outcome);
    End();
    if (unknown) {
        ReadBackNow();
        return;
    }
    Release();
}

RequestOutcome ObjectStore::InWords(const RequestOutcome &outcome, bool record, const DeviceStatus *status)
{
    if (!outcome.notSentFor(DeviceCodes::FileNotWhole))
        return outcome;
    // Where the read stopped, and whether the file is on a card or in the show's folder.
    const bool inAFolder = status && status->IsOffline();
    return outcome.Saying(record ? RecordNotWholeText(inAFolder)
                                 : FileNotWholeText(QString::fromUtf8(outcome.page()), inAFolder));
}

bool ObjectStore::KeptAsRefused(const RequestOutcome &outcome)
{
    return FoundFileThere(outcome) || outcome.notSentFor(DeviceCodes::FileNotWhole);
}

bool ObjectStore::FoundFileThere(const RequestOutcome &outcome)
{
    // The guard of a store that was not to replace a file found one that came after the question; a
    // folder made where one is already is refused as a method not allowed there.
    return outcome.notSentFor(DeviceCodes::NumberTaken) || outcome.refusedWith(DeviceCodes::PreconditionFailed) ||
           outcome.refusedWith(DeviceCodes::MethodNotAllowed);
}

bool ObjectStore::RefusedAsIs(const QVResourceListRowDataPtr &record)
{
    return record && RefusedAsIs(*record);
}

bool ObjectStore::RefusedAsIs(const QVResourceListRowData &record)
{
    if (!record.res || record.refusedSent.isEmpty())
        return false;
    const std::shared_ptr<Resource> &res = record.res;
    const int64_t number = res->newResID != -1 ? res->newResID : res->resID;
    return number == record.refusedNumber && res->StringValue() == record.refusedSent;
}

void ObjectStore::End()
{
    emit Ended();
}

// ---------------------------------------------------------------- after a store left unanswered

void ObjectStore::ReadBackNow()
{
    StoreReadBack::Start(this, mRequests.Get(), mStatus.Get(), mWhat, mPath, mSent, mRangeStart,
                         [this](const StoreReadBack::Held &held) { ReadBackEnded(held); });
}

void ObjectStore::ReadBackEnded(const StoreReadBack::Held &held)
{
    const QVResourceListRowDataPtr record = mRecord.lock();
    // Another store of the row has begun since: what it brings decides.
    if (record && record->storesBegun != mSerial) {
        Release();
        return;
    }
    // The user was told that it may or may not have been stored: now it is known.
    StoreReadBack::Tell(parent(), mWhat, held, true, namesMany);
    ReadBack read;
    static_cast<StoreReadBack::Held &>(read) = held;
    if (read.found && mResource && !mRenumbered) {
        read.object = RecordRowStates::SavedCopy(mResource);
        read.object->StringValue(mRangeStart >= 0 ? held.bytes.mid(mRangeStart, mRangeLength) : held.bytes);
    }
    if (read.landed && !mRenumbered) {
        qCInfo(lcUi).noquote() << mPath << "holds what its unanswered store sent: it counts as stored";
        Stored(read.object ? read.object->Clone() : nullptr);
    } else if (read.landed && followUp) {
        // The device holds the object under its new number; its old file goes by followUp's own
        // request, also when the panel has gone.
        mOldFileLeft = true;
        followUp();
    } else if (record && read.object && !mNew) {
        // Not what was sent: Revert goes back to what the device holds.
        record->resCopy = read.object->Clone();
        record->resCopy->resType = read.object->resType;
    }
    if (mPanel && readBack)
        readBack(read);
    Release();
}
