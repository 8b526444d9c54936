#pragma once
#include <QIODevice>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

#include "device/Brevant.h"
#include "device/DeviceCodes.h"
#include "device/OnExisting.h"
#include "device/RequestOutcome.h"
#include "device/RequestReply.h"
#include "device/ShowFileRequests.h"
#include "device/ShowFiles.h"
#include "device/ShowWrite.h"
#include "model/Resource.h"

// The requests of one show of a bare ShowFiles, as an editor window forwards them, writing down each
// as it goes with the guard it carries ("store macros/4.mac keeping", "delete macros/3.mac"): what a
// ShowWrite sends through where no window stands between. It is an object, so that a write noticed it
// going.
class FilesRequests : public QObject, public ShowFileRequests {
public:
    FilesRequests(ShowFiles &files, QString show) : mFiles(files), mShow(std::move(show)) {}

    QStringList sent;
    // Files a read does not find though they are there, as when another client writes one just after
    // the read: what a write's own guard then meets.
    QStringList unseen;

    QString showPath() const override { return mShow; }
    void RequestLoadFile(const QString &p, RequestReply *r) override
    {
        sent << "read " + p;
        if (unseen.contains(p))
            FailFileRequestLater(r, RequestOutcome::Refusal(DeviceCodes::NotFound), p, {});
        else
            mFiles.LoadFile(mShow, p, r, {});
    }
    void GetDirectoryListingFromPath(const QString &p, RequestReply *r) override
    {
        sent << "list " + p;
        mFiles.ListDirectory(mShow, p, r, {});
    }
    void RequestLoadResource(const std::shared_ptr<Resource> &res, RequestReply *r) override
    {
        sent << "read " + res->Path();
        mFiles.LoadResource(mShow, res, r, {});
    }
    void RequestCreateDirectory(const QString &p, RequestReply *r) override
    {
        sent << "make " + p;
        mFiles.CreateDirectory(mShow, p, r, {});
    }
    void RequestDeletePath(const QString &p, RequestReply *r) override
    {
        sent << "delete " + p;
        mFiles.DeletePath(mShow, p, r, {});
    }
    void RequestMoveFile(const QString &f, const QString &t, OnExisting e, RequestReply *r) override
    {
        sent << "move " + f + " " + t + Guard(e);
        mFiles.MoveFile(mShow, f, t, e, r, {});
    }
    void RequestStoreFile(const QString &p, const QByteArray &d, OnExisting e, RequestReply *r) override
    {
        sent << "store " + p + Guard(e);
        mFiles.StoreFile(mShow, p, d, e, r, {});
    }
    void RequestStoreLocalFile(const QString &p, std::unique_ptr<QIODevice> s, qint64 n, RequestReply *r) override
    {
        StoreLocalFileWhole(*this, p, std::move(s), n, r);
    }
    void RequestStoreResource(const std::shared_ptr<Resource> &res, const QString &p, OnExisting e,
                              RequestReply *r) override
    {
        sent << "store " + p + Guard(e);
        mFiles.StoreResource(mShow, res, p, e, r, {});
    }
    bool MovesWithRange() const override { return mFiles.MovesWithRange(); }
    void RequestMoveResource(const QString &f, const std::shared_ptr<Resource> &res, const QString &p, OnExisting e,
                             RequestReply *r) override
    {
        sent << "move with range " + f + " " + p + Guard(e);
        mFiles.MoveResource(mShow, f, res, p, e, r, {});
    }

    // The guard a request carries, as written down.
    static QString Guard(OnExisting e) { return e == OnExisting::Refuse ? QStringLiteral(" keeping") : QString(); }

private:
    ShowFiles &mFiles;
    QString mShow;
};

// The same over a device, which picks its transport as an editor window's does, and which may go:
// once it has, a request is not sent.
class DeviceRequests : public QObject, public ShowFileRequests {
public:
    DeviceRequests(Brevant *device, QString show) : mDevice(device), mShow(std::move(show)) {}

    QStringList sent;

    QString showPath() const override { return mShow; }
    void RequestLoadFile(const QString &p, RequestReply *r) override
    {
        if (Note(r, "read " + p, p))
            mDevice->RequestLoadFile(mShow, p, r, {});
    }
    void GetDirectoryListingFromPath(const QString &p, RequestReply *r) override
    {
        if (Note(r, "list " + p, p))
            mDevice->GetDirectoryListingFromPath(mShow, p, r, {});
    }
    void RequestLoadResource(const std::shared_ptr<Resource> &res, RequestReply *r) override
    {
        if (Note(r, "read " + res->Path(), res->Path()))
            mDevice->RequestLoadResource(mShow, res, r, {});
    }
    void RequestCreateDirectory(const QString &p, RequestReply *r) override
    {
        if (Note(r, "make " + p, p))
            mDevice->RequestCreateDirectory(mShow, p, r, {});
    }
    void RequestDeletePath(const QString &p, RequestReply *r) override
    {
        if (Note(r, "delete " + p, p))
            mDevice->RequestDeletePath(mShow, p, r, {});
    }
    void RequestMoveFile(const QString &f, const QString &t, OnExisting e, RequestReply *r) override
    {
        if (Note(r, "move " + f + " " + t + FilesRequests::Guard(e), f))
            mDevice->RequestMoveFile(mShow, f, t, e, r, {});
    }
    void RequestStoreFile(const QString &p, const QByteArray &d, OnExisting e, RequestReply *r) override
    {
        if (Note(r, "store " + p + FilesRequests::Guard(e), p))
            mDevice->RequestStoreFile(mShow, p, d, e, r, {});
    }
    void RequestStoreLocalFile(const QString &p, std::unique_ptr<QIODevice> s, qint64 n, RequestReply *r) override
    {
        StoreLocalFileWhole(*this, p, std::move(s), n, r);
    }
    void RequestStoreResource(const std::shared_ptr<Resource> &res, const QString &p, OnExisting e,
                              RequestReply *r) override
    {
        if (Note(r, "store " + p + FilesRequests::Guard(e), p))
            mDevice->RequestStoreResource(mShow, res, p, e, r, {});
    }
    bool MovesWithRange() const override { return mDevice && mDevice->MovesWithRange(); }
    void RequestMoveResource(const QString &f, const std::shared_ptr<Resource> &res, const QString &p, OnExisting e,
                             RequestReply *r) override
    {
        if (Note(r, "move with range " + f + " " + p + FilesRequests::Guard(e), f))
            mDevice->RequestMoveResource(mShow, f, res, p, e, r, {});
    }

private:
    bool Note(RequestReply *reply, const QString &request, const QString &path)
    {
        sent << request;
        if (mDevice)
            return true;
        reply->NotSent(path);
        return false;
    }
    QPointer<Brevant> mDevice;
    QString mShow;
};

// A reply made for write, owned by listener, that hands the write's one outcome on to listener as a
// transport hands its own, with userData. oldFileKept false: a reply that takes no interest in an old
// file that stayed, which hears a plain acknowledgement.
template <class Listener>
RequestReply *ReplyTo(const ShowWrite &write, Listener *listener, const QVariant &userData, bool oldFileKept = true)
{
    RequestReply *reply = write.MakeReply(listener);
    const qint64 ack = write.Acknowledgement();
    reply->acknowledged = [listener, ack, userData](const QString &path) {
        listener->FILE_ReceiveACK(path, ack, userData);
    };
    if (oldFileKept)
        reply->storedOldFileKept = [listener, userData](const QString &path, const QString &oldPath,
                                                        const RequestOutcome &removal) {
            listener->FILE_ReceiveStoredOldFileKept(path, oldPath, removal, userData);
        };
    reply->failed = [listener, userData](const RequestOutcome &outcome, const QString &path) {
        listener->FILE_Failed(outcome, path, userData);
    };
    return reply;
}
