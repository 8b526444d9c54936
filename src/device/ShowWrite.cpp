#include "device/ShowWrite.h"

#include <QCoreApplication>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <utility>

#include "core/AwayFromTheWindow.h"
#include "core/Logging.h"
#include "device/DeviceCodes.h"
#include "device/FileOnDevice.h"
#include "device/FileRequestsLink.h"
#include "device/RequestOutcome.h"
#include "device/RequestReply.h"
#include "device/ShowFileRequests.h"
#include "model/Resource.h"

namespace {

bool IsRenumbered(const Resource &res)
{
    return res.newResID != -1 && res.newResID != res.resID;
}

// The path a renumbered object goes to. A kind names its files by the number: asked under the new
// one, and given its own back at once, as nobody sees it meanwhile.
QString NewPathOf(Resource &res)
{
    if (!IsRenumbered(res))
        return res.Path();
    const int64_t own = std::exchange(res.resID, res.newResID);
    const QString path = res.Path();
    res.resID = own;
    return path;
}

// A renumbered object's store, one step at a time: each goes once the one before has been answered,
// through the files the write is given as it goes. It runs to its end once it has begun, whether or
// not its caller still waits, so that an old file goes once the new one is there.
class Renumbering : public std::enable_shared_from_this<Renumbering> {
public:
    Renumbering(ShowWrite::Files files, RequestReply *caller, std::shared_ptr<Resource> object, OnExisting guard,
                std::function<void(ShowWrite::Renumbered)> ended)
        : mFiles(std::move(files)), mCaller(caller), mObject(std::move(object)), mGuard(guard),
          mEnded(std::move(ended)), mOldPath(mObject->Path()), mNewPath(NewPathOf(*mObject)), mNewID(mObject->newResID)
    {
    }

    void Start()
    {
        if (!mObject->Range()) {
            // The old file goes only once the new one is stored, so a failed store loses nothing.
            Step(QStringLiteral("the store of ") + mNewPath, DeviceCodes::Ack::Stored,
                 [self = shared_from_this()](ShowFileRequests &files, RequestReply *reply) {
                     files.RequestStoreResource(self->mObject, self->mNewPath, self->mGuard, reply);
                 },
                 [self = shared_from_this()] { self->DeleteOldFile(); },
                 [self = shared_from_this()](const RequestOutcome &outcome) {
                     self->Failed(ShowWrite::Renumbered::Unchanged, outcome);
                 });
            return;
        }
        // A cue's file may hold more than its range: it moves whole, then its range is written.
        // Where the files can do both as one, a failure puts both files back.
        const auto oldFileGone = [self = shared_from_this()](const RequestOutcome &outcome) {
            if (FileOnDevice::Absent(outcome))
                self->StoreRange(false);
            else
                self->Failed(ShowWrite::Renumbered::Unchanged, outcome);
        };
        if (ShowFileRequests *files = mFiles(); files && files->MovesWithRange()) {
            Step(QStringLiteral("the move of %1 to %2 with its range").arg(mOldPath, mNewPath), DeviceCodes::Ack::Stored,
                 [self = shared_from_this()](ShowFileRequests &files, RequestReply *reply) {
                     files.RequestMoveResource(self->mOldPath, self->mObject, self->mNewPath, self->mGuard, reply);
                 },
                 [self = shared_from_this()] { self->Stored(); }, oldFileGone);
            return;
        }
        Step(QStringLiteral("the move of %1 to %2").arg(mOldPath, mNewPath), DeviceCodes::Ack::Moved,
             [self = shared_from_this()](ShowFileRequests &files, RequestReply *reply) {
                 files.RequestMoveFile(self->mOldPath, self->mNewPath, self->mGuard, reply);
             },
             [self = shared_from_this()] { self->StoreRange(true); }, oldFileGone);
    }

private:
    using Send = std::function<void(ShowFileRequests &files, RequestReply *reply)>;

    // One request with a reply of its own.
    void Step(const QString &what, qint64 ack, const Send &send, std::function<void()> done,
              std::function<void(const RequestOutcome &)> failed) const
    {
        // Owned by the application: the steps go on when nobody waits for the end any more.
        RequestReply *reply = RequestReply::ForChange(QCoreApplication::instance(), what, ack);
        reply->SpeaksFor(mCaller);
        reply->acknowledged = [done = std::move(done)](const QString &) { done(); };
        reply->failed = [failed = std::move(failed)](const RequestOutcome &outcome, const QString &) {
            failed(outcome);
        };
        if (ShowFileRequests *files = mFiles())
            send(*files, reply);
        else
            reply->NotSent(mNewPath);
    }

    void DeleteOldFile()
    {
        Step(QStringLiteral("the deletion of ") + mOldPath, DeviceCodes::Ack::Deleted,
             [self = shared_from_this()](ShowFileRequests &files, RequestReply *reply) {
                 files.RequestDeletePath(self->mOldPath, reply);
             },
             [self = shared_from_this()] { self->Stored(); },
             [self = shared_from_this()](const RequestOutcome &outcome) {
                 qCWarning(lcDevice).noquote() << "stored" << self->mNewPath << "but its old file" << self->mOldPath
                                               << "could not be deleted:" << DescribeOutcome(outcome);
                 self->StoredOldFileKept(outcome);
             });
    }

    // moved: the file is under the new number already. Without it (the old file had gone) the range is
    // stored as a new object's, with the renumber's own guard.
    void StoreRange(bool moved)
    {
        if (!moved)
            qCInfo(lcDevice).noquote() << mOldPath << "is not there: its range is stored as" << mNewPath;
        Step(QStringLiteral("the store of the range of ") + mNewPath, DeviceCodes::Ack::Stored,
             [self = shared_from_this(), moved](ShowFileRequests &files, RequestReply *reply) {
                 files.RequestStoreResource(self->mObject, self->mNewPath, moved ? OnExisting::Replace : self->mGuard,
                                            reply);
             },
             [self = shared_from_this()] { self->Stored(); },
             [self = shared_from_this(), moved](const RequestOutcome &outcome) {
                 self->Failed(moved ? ShowWrite::Renumbered::MovedRangeNotStored : ShowWrite::Renumbered::Unchanged,
                              outcome);
             });
    }

    // The object takes the number its file now has, once, and whoever waits for the end hears of it.
    void Settle(ShowWrite::Renumbered where)
    {
        if (where != ShowWrite::Renumbered::Unchanged) {
            mObject->resID = mNewID;
            if (mObject->newResID == mNewID)
                mObject->newResID = -1;
        }
        if (mEnded)
            mEnded(where);
    }
    // Then the caller hears.
    void Stored()
    {
        Settle(ShowWrite::Renumbered::Stored);
        if (mCaller)
            mCaller->FILE_ReceiveACK(mNewPath, DeviceCodes::Ack::Stored, QVariant());
    }
    void StoredOldFileKept(const RequestOutcome &why)
    {
        Settle(ShowWrite::Renumbered::StoredOldFileKept);
        if (mCaller)
            mCaller->FILE_ReceiveStoredOldFileKept(mNewPath, mOldPath, why, QVariant());
    }
    // where: MovedRangeNotStored or Unchanged. A refused renumbering is told at the path the object
    // still has.
    void Failed(ShowWrite::Renumbered where, const RequestOutcome &why)
    {
        Settle(where);
        if (mCaller)
            mCaller->FILE_Failed(why, where == ShowWrite::Renumbered::Unchanged ? mOldPath : mNewPath, QVariant());
    }

    ShowWrite::Files mFiles;
    QPointer<RequestReply> mCaller;
    std::shared_ptr<Resource> mObject;
    OnExisting mGuard;
    std::function<void(ShowWrite::Renumbered)> mEnded;
    QString mOldPath;
    QString mNewPath;
    int64_t mNewID;
};

} // namespace

ShowWrite ShowWrite::StoreResource(std::shared_ptr<Resource> res)
{
    ShowWrite write(Kind::StoreResource, res ? NewPathOf(*res) : QString());
    write.mResource = std::move(res);
    return write;
}

ShowWrite ShowWrite::StoreFile(const QString &path, QByteArray data)
{
    ShowWrite write(Kind::StoreFile, path);
    write.mData = std::move(data);
    return write;
}

ShowWrite ShowWrite::Move(const QString &from, const QString &to)
{
    ShowWrite write(Kind::Move, to);
    write.mFrom = from;
    return write;
}

ShowWrite ShowWrite::Copy(const QString &from, const QString &to, ShowFileCopy *copier)
{
    ShowWrite write(Kind::Copy, to);
    write.mFrom = from;
    write.mCopier = copier;
    write.mCopierObject = dynamic_cast<QObject *>(copier);
    write.mCopierTracked = write.mCopierObject != nullptr;
    return write;
}

ShowWrite ShowWrite::Delete(const QString &path)
{
    return ShowWrite(Kind::Delete, path);
}

ShowWrite ShowWrite::MakeFolder(const QString &path)
{
    return ShowWrite(Kind::MakeFolder, path);
}

ShowWrite &ShowWrite::OnTaken(Taken taken)
{
    mTaken = taken;
    return *this;
}

ShowWrite &ShowWrite::Over(LayOver lay)
{
    mLay = std::move(lay);
    return *this;
}

ShowWrite &ShowWrite::Away(LayAway away, LaySlow slow)
{
    mAway = std::move(away);
    mSlow = std::move(slow);
    return *this;
}

ShowWrite &ShowWrite::Own(QByteArray sent, qint64 rangeStart)
{
    mOwn = std::move(sent);
    mOwnRangeStart = rangeStart;
    return *this;
}

ShowWrite &ShowWrite::MakingFolder(const QString &folder)
{
    mFolder = folder;
    return *this;
}

ShowWrite &ShowWrite::WhenSent(std::function<void()> sent)
{
    mSent = std::move(sent);
    return *this;
}

ShowWrite &ShowWrite::WhenRenumbered(std::function<void(Renumbered)> ended)
{
    mRenumbered = std::move(ended);
    return *this;
}

namespace {

// The folders of the show's kinds, each at the top of the show: the one place that says which they are.
bool IsKindFolder(const QString &name)
{
    static const QStringList kKindFolders = {
        QStringLiteral("cues"),        QStringLiteral("presets"),  QStringLiteral("macros"),
        QStringLiteral("timers"),      QStringLiteral("groups"),   QStringLiteral("rules"),
        QStringLiteral("dmxtriggers"), QStringLiteral("timecode"), QStringLiteral("audio"),
        QStringLiteral("web"),         QStringLiteral("stations")};
    return kKindFolders.contains(name);
}

} // namespace

QString ShowWrite::KindFolderOf(const QString &path)
{
    QString relative = path;
    while (relative.startsWith(u'/'))
        relative.remove(0, 1);
    const qsizetype slash = relative.indexOf(u'/');
    // Only a path straight in the folder: a deeper one's folder is an object of its own.
    if (slash <= 0 || relative.indexOf(u'/', slash + 1) >= 0 || slash == relative.size() - 1)
        return {};
    const QString folder = relative.left(slash);
    return IsKindFolder(folder) ? folder + u'/' : QString();
}

QString ShowWrite::Target() const
{
    if (mKind == Kind::StoreResource && mResource)
        return NewPathOf(*mResource);
    return mPath;
}

bool ShowWrite::Renumbers() const
{
    return mKind == Kind::StoreResource && mResource && IsRenumbered(*mResource);
}

qint64 ShowWrite::Acknowledgement() const
{
    switch (mKind) {
    case Kind::StoreResource:
    case Kind::StoreFile: return DeviceCodes::Ack::Stored;
    case Kind::Move: return DeviceCodes::Ack::Moved;
    case Kind::Copy: return DeviceCodes::Ack::Copied;
    case Kind::Delete: return DeviceCodes::Ack::Deleted;
    case Kind::MakeFolder: return DeviceCodes::Ack::FolderCreated;
    }
    return 0;
}

RequestReply *ShowWrite::MakeReply(QObject *owner) const
{
    QString what;
    switch (mKind) {
    case Kind::StoreResource:
    case Kind::StoreFile: what = QStringLiteral("the store of "); break;
    case Kind::Move: what = QStringLiteral("the move of %1 to ").arg(mFrom); break;
    case Kind::Copy: what = QStringLiteral("the copy of %1 to ").arg(mFrom); break;
    case Kind::Delete: what = QStringLiteral("the deletion of "); break;
    case Kind::MakeFolder: what = QStringLiteral("the making of "); break;
    }
    return RequestReply::ForChange(owner, what + Target(), Acknowledgement());
}

void ShowWrite::Send(ShowFileRequests *files, RequestReply *reply) const
{
    FileRequestsLink link;
    link.Set(files);
    Send([link] { return link.Get(); }, reply);
}

void ShowWrite::Send(const Files &files, RequestReply *reply) const
{
    if (!reply)
        return;
    ShowFileRequests *now = files ? files() : nullptr;
    if (!now) {
        reply->NotSent(Target());
        return;
    }
    if (mLay) {
        SendOver(files, reply);
        return;
    }
    if (mTaken == Taken::Replace) {
        Go(files, reply, OnExisting::Replace);
        return;
    }
    // The look's answer is dropped once nobody waits for the write: it is the caller's reply's.
    const QPointer<RequestReply> target(reply);
    const QString path = Target();
    FileOnDevice::Look(reply, now, path, [write = *this, files, target, path](const RequestOutcome &outcome,
                                                                              const QByteArray &held) {
        if (!target)
            return;
        const bool folder = path.endsWith(u'/');
        if (FileOnDevice::Absent(outcome)) {
            // Something may come there meanwhile: the write keeps what it finds.
            write.Go(files, target, OnExisting::Refuse);
            return;
        }
        // A folder that is there may not be readable as a file; it is there all the same.
        const bool there = outcome.ok() || (folder && outcome.refusedWith(DeviceCodes::Forbidden));
        if (!there) {
            target->FILE_Failed(outcome, path, QVariant());
            return;
        }
        if (!folder && !write.mOwn.isEmpty() && FileOnDevice::Holds(held, write.mOwn, write.mOwnRangeStart)) {
            // The row's own earlier write, which the device took without answering.
            write.Go(files, target, OnExisting::Replace);
            return;
        }
        if (write.mTaken == Taken::Keep) {
            qCInfo(lcDevice).noquote() << path << "is there already: it is kept";
            target->FILE_ReceiveACK(path, write.Acknowledgement(), QVariant());
            return;
        }
        qCInfo(lcDevice).noquote() << path << "is there already, one the list did not show: it is kept";
        target->FILE_Failed(RequestOutcome::NotSent(DeviceCodes::NumberTaken), path, QVariant());
    });
}

void ShowWrite::SendOver(const Files &files, RequestReply *reply) const
{
    const QPointer<RequestReply> target(reply);
    // An object's file as it is now, which a renumber moves: under its old number, and read by the
    // range the object is stored by, so that what lies past it stays on the card unread.
    const bool object = mKind == Kind::StoreResource && mResource;
    const QString path = object ? mResource->Path() : Target();
    const std::optional<::Range> range = object ? mResource->Range() : std::nullopt;
    FileOnDevice::ReadBeforeChange(reply, files(), path, range, [write = *this, files, target, path](
                                                                    const RequestOutcome &outcome, const QByteArray &held) {
        if (!target)
            return;
        const bool found = outcome.ok();
        if (!found && !FileOnDevice::Absent(outcome)) {
            target->FILE_Failed(outcome, path, QVariant());
            return;
        }
        if (!write.mAway || !write.mSlow || !write.mSlow(found, held)) {
            if (write.mAway)
                write.mAway(found, held);
            write.WriteLaid(files, target, found, held);
            return;
        }
        // Nothing of the file may be read by another page until the write has gone.
        ShowFileRequests *now = files();
        std::shared_ptr<void> hold = now ? now->HoldChanging(path) : nullptr;
        AwayFromTheWindow::Run(
            target, [away = write.mAway, found, held] { away(found, held); },
            [write, files, target, found, held, hold] {
                if (target)
                    write.WriteLaid(files, target, found, held);
            });
    });
}

void ShowWrite::WriteLaid(const Files &files, RequestReply *reply, bool found, const QByteArray &held) const
{
    const QString path = Target();
    const Laid laid = mLay(found, held);
    switch (laid.then) {
    case Laid::Then::Nothing:
        // A renumber still has its file to move.
        if (Renumbers())
            break;
        qCInfo(lcDevice).noquote() << path << "already holds what its store would write: nothing is written";
        reply->FILE_ReceiveACK(path, Acknowledgement(), QVariant());
        return;
    case Laid::Then::Refuse: reply->FILE_Failed(laid.refusal, path, QVariant()); return;
    case Laid::Then::Write: break;
    }
    ShowWrite laidWrite = *this;
    laidWrite.mLay = nullptr;
    laidWrite.mAway = nullptr;
    laidWrite.mSlow = nullptr;
    if (laidWrite.mKind == Kind::StoreFile)
        laidWrite.mData = laid.data;
    // The new number is guarded as the write's Taken says: looked for first, unless the user
    // agreed to replace what is there.
    if (Renumbers()) {
        laidWrite.Send(files, reply);
        return;
    }
    // Sent from here, before the read (or the hold of the target that followed it) has quite ended
    // for the window: no read of the file by another page slips in between.
    laidWrite.Go(files, reply, found ? OnExisting::Replace : OnExisting::Refuse);
}

QString ShowWrite::FolderToMake() const
{
    if (!mFolder.isEmpty())
        return mFolder;
    // A new show lacks every kind's folder: its first record makes its own.
    if (mKind == Kind::StoreResource && mResource)
        return KindFolderOf(mResource->Path());
    return {};
}

void ShowWrite::Go(const Files &files, RequestReply *reply, OnExisting guard) const
{
    ShowFileRequests *now = files();
    if (!now) {
        reply->NotSent(Target());
        return;
    }
    if (mSent)
        mSent();
    if (Renumbers()) {
        std::make_shared<Renumbering>(files, reply, mResource, guard, mRenumbered)->Start();
        return;
    }
    const QString folder = FolderToMake();
    if (folder.isEmpty()) {
        Request(now, reply, guard);
        return;
    }
    // The first try goes with a reply of its own: refused for want of the folder, it is made and the
    // caller's reply goes with the second.
    const QPointer<RequestReply> target(reply);
    RequestReply *first = MakeReply(reply);
    first->acknowledged = [target, ack = Acknowledgement()](const QString &path) {
        if (target)
            target->FILE_ReceiveACK(path, ack, QVariant());
    };
    first->failed = [write = *this, files, target, guard, folder](const RequestOutcome &outcome, const QString &path) {
        if (!target)
            return;
        ShowFileRequests *requests = files();
        if (!outcome.refusedWith(DeviceCodes::Conflict) || !requests) {
            target->FILE_Failed(outcome, path, QVariant());
            return;
        }
        qCInfo(lcDevice).noquote() << "making the folder" << folder << "for" << path;
        auto *make = RequestReply::ForChange(target, QStringLiteral("the making of ") + folder,
                                             DeviceCodes::Ack::FolderCreated);
        make->acknowledged = [write, files, target, guard, path](const QString &) {
            if (ShowFileRequests *again = files(); again && target)
                write.Request(again, target, guard);
            else if (target)
                target->NotSent(path);
        };
        make->failed = [target, first = std::make_pair(outcome, path), storePath = path](
                           const RequestOutcome &made, const QString &) {
            if (!target)
                return;
            // A folder there already was not what the write wanted: its refusal stands.
            if (made.refusedWith(DeviceCodes::MethodNotAllowed))
                target->FILE_Failed(first.first, first.second, QVariant());
            else
                target->FILE_Failed(made, storePath, QVariant());
        };
        requests->RequestCreateDirectory(folder, make);
    };
    Request(now, first, guard);
}

void ShowWrite::Request(ShowFileRequests *files, RequestReply *reply, OnExisting guard) const
{
    switch (mKind) {
    case Kind::StoreResource:
        if (!mResource)
            reply->NotSent(mPath);
        else
            files->RequestStoreResource(mResource, mResource->Path(), guard, reply);
        return;
    case Kind::StoreFile: files->RequestStoreFile(mPath, mData, guard, reply); return;
    case Kind::Move: files->RequestMoveFile(mFrom, mPath, guard, reply); return;
    case Kind::Copy:
        // A copier that is an object is noticed going.
        if (mCopier && (mCopierObject || !mCopierTracked))
            mCopier->RequestCopyFile(mFrom, mPath, guard, reply);
        else
            reply->NotSent(mFrom + u',' + mPath);
        return;
    case Kind::Delete: files->RequestDeletePath(mPath, reply); return;
    case Kind::MakeFolder: files->RequestCreateDirectory(mPath, reply); return;
    }
}

bool ShowWrite::MadeWhenListedMissing(const QString &folder)
{
    QString name = folder;
    while (name.startsWith(u'/'))
        name.remove(0, 1);
    if (name.endsWith(u'/'))
        name.chop(1);
    return IsKindFolder(name);
}
