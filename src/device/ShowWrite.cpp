#include "device/ShowWrite.h"

#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <utility>

#include "core/Logging.h"
#include "device/DeviceCodes.h"
#include "device/FileOnDevice.h"
#include "device/FileRequestsLink.h"
#include "device/OnExisting.h"
#include "device/RequestOutcome.h"
#include "device/RequestReply.h"
#include "device/ShowFileRequests.h"
#include "model/Resource.h"

namespace {

// The path a renumbered object goes to.
QString NewPathOf(const Resource &res)
{
    if (res.newResID == -1)
        return res.Path();
    std::shared_ptr<Resource> moved = res.Clone();
    moved->resType = res.resType;
    moved->resID = res.newResID;
    moved->newResID = -1;
    return moved->Path();
}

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

QString ShowWrite::Target() const
{
    if (mKind == Kind::StoreResource && mResource)
        return NewPathOf(*mResource);
    return mPath;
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
    if (!reply)
        return;
    if (!files) {
        reply->NotSent(Target());
        return;
    }
    if (mTaken == Taken::Replace) {
        Write(files, reply, true);
        return;
    }
    // The look's answer is dropped once nobody waits for the write: it is the caller's reply's.
    FileRequestsLink link;
    link.Set(files);
    const QPointer<RequestReply> target(reply);
    const QString path = Target();
    FileOnDevice::Read(reply, files, path, [write = *this, link, target, path](const RequestOutcome &outcome,
                                                                               const QByteArray &held) {
        if (!target)
            return;
        ShowFileRequests *requests = link.Get();
        const bool folder = path.endsWith(u'/');
        if (FileOnDevice::Absent(outcome)) {
            if (requests)
                write.Write(requests, target, false);
            else
                target->NotSent(path);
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
            if (requests)
                write.Write(requests, target, true);
            else
                target->NotSent(path);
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

void ShowWrite::Write(ShowFileRequests *files, RequestReply *reply, bool replaces) const
{
    if (mSent)
        mSent();
    if (mFolder.isEmpty()) {
        Request(files, reply, replaces);
        return;
    }
    // The first try goes with a reply of its own: refused for want of the folder, it is made and the
    // caller's reply goes with the second.
    FileRequestsLink link;
    link.Set(files);
    const QPointer<RequestReply> target(reply);
    RequestReply *first = MakeReply(reply);
    first->acknowledged = [target, ack = Acknowledgement()](const QString &path) {
        if (target)
            target->FILE_ReceiveACK(path, ack, QVariant());
    };
    first->storedOldFileKept = [target](const QString &path, const QString &oldPath, const RequestOutcome &removal) {
        if (target)
            target->FILE_ReceiveStoredOldFileKept(path, oldPath, removal, QVariant());
    };
    first->failed = [write = *this, link, target, replaces](const RequestOutcome &outcome, const QString &path) {
        if (!target)
            return;
        ShowFileRequests *requests = link.Get();
        if (!outcome.refusedWith(DeviceCodes::Conflict) || !requests) {
            target->FILE_Failed(outcome, path, QVariant());
            return;
        }
        qCInfo(lcDevice).noquote() << "making the folder" << write.mFolder << "for" << path;
        auto *make = RequestReply::ForChange(target, QStringLiteral("the making of ") + write.mFolder,
                                             DeviceCodes::Ack::FolderCreated);
        make->acknowledged = [write, link, target, replaces, path](const QString &) {
            if (ShowFileRequests *again = link.Get(); again && target)
                write.Request(again, target, replaces);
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
        requests->RequestCreateDirectory(write.mFolder, make);
    };
    Request(files, first, replaces);
}

void ShowWrite::Request(ShowFileRequests *files, RequestReply *reply, bool replaces) const
{
    const OnExisting onExisting = replaces ? OnExisting::Replace : OnExisting::Refuse;
    switch (mKind) {
    case Kind::StoreResource: {
        if (!mResource) {
            reply->NotSent(mPath);
            return;
        }
        if (mResource->newResID != -1) {
            mResource->newResIDReplaces = replaces;
        } else {
            // The guard is this write's: the object's next write sets its own.
            mResource->storeKeepsExisting = !replaces;
            if (!replaces)
                reply->WhenEnded([res = mResource] { res->storeKeepsExisting = false; });
        }
        files->RequestStoreResource(mResource, reply);
        return;
    }
    case Kind::StoreFile:
        files->RequestStoreFile(mPath, mData, reply);
        return;
    case Kind::Move: files->RequestMoveFile(mFrom, mPath, onExisting, reply); return;
    case Kind::Copy:
        // A copier that is an object is noticed going.
        if (mCopier && (mCopierObject || !mCopierTracked))
            mCopier->RequestCopyFile(mFrom, mPath, onExisting, reply);
        else
            reply->NotSent(mFrom + u',' + mPath);
        return;
    case Kind::Delete: files->RequestDeletePath(mPath, reply); return;
    case Kind::MakeFolder: files->RequestCreateDirectory(mPath, reply); return;
    }
}

bool ShowWrite::MadeWhenListedMissing(const QString &folder)
{
    static const QStringList kKindFolders = {
        QStringLiteral("cues"),        QStringLiteral("presets"),  QStringLiteral("macros"),
        QStringLiteral("timers"),      QStringLiteral("groups"),   QStringLiteral("rules"),
        QStringLiteral("dmxtriggers"), QStringLiteral("timecode"), QStringLiteral("audio"),
        QStringLiteral("web"),         QStringLiteral("stations")};
    QString name = folder;
    if (name.endsWith(u'/'))
        name.chop(1);
    return kKindFolders.contains(name);
}
