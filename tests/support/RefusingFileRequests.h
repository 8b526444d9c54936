#pragma once
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QVariant>
#include <memory>

#include "device/DeviceCodes.h"
#include "device/RequestOutcome.h"
#include "device/RequestReply.h"
#include "device/ShowFileRequests.h"
#include "model/Resource.h"

// A file request with nothing to carry it, told to its reply from the event loop as a window whose
// device has gone tells it.
inline void RefuseFileRequest(RequestReply *reply, const QString &path)
{
    FailFileRequestLater(reply, RequestOutcome::NotSent(DeviceCodes::DeviceGone), path, QVariant());
}

// A show's file requests with nothing to carry them: each is told to its reply, from the event
// loop, as not sent (DeviceCodes::DeviceGone). Requests is ShowFileRequests or an interface built on
// it; a test or benchmark derives from this and overrides only the calls it serves.
template <class Requests>
class RefusingFileRequests : public Requests {
public:
    void GetDirectoryListingFromPath(const QString &p, RequestReply *l) override
    {
        Refuse(l, p);
    }
    void RequestLoadResource(const std::shared_ptr<Resource> &r, RequestReply *l) override
    {
        Refuse(l, r ? r->Path() : QString());
    }
    void RequestCreateDirectory(const QString &p, RequestReply *l) override { Refuse(l, p); }
    void RequestDeletePath(const QString &p, RequestReply *l) override { Refuse(l, p); }
    void RequestMoveFile(const QString &from, const QString &to, OnExisting, RequestReply *l) override
    {
        Refuse(l, from + u',' + to);
    }
    void RequestStoreFile(const QString &p, const QByteArray &, OnExisting, RequestReply *l) override
    {
        Refuse(l, p);
    }
    QString showPath() const override { return {}; }
    void RequestLoadFile(const QString &p, RequestReply *l) override { Refuse(l, p); }
    void RequestStoreLocalFile(const QString &p, std::unique_ptr<QIODevice> s, qint64 n, RequestReply *l) override
    {
        StoreLocalFileWhole(*this, p, std::move(s), n, l);
    }
    void RequestStoreResource(const std::shared_ptr<Resource> &, const QString &p, OnExisting,
                              RequestReply *l) override
    {
        Refuse(l, p);
    }

protected:
    static void Refuse(RequestReply *reply, const QString &path) { RefuseFileRequest(reply, path); }
};
