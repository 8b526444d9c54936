#pragma once
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QVariant>
#include <memory>

#include "device/DeviceCodes.h"
#include "device/RequestOutcome.h"
#include "device/ShowFileRequests.h"
#include "model/Resource.h"

class QVWebDAVListener;

// A file request with nothing to carry it, told to its listener from the event loop as a window
// whose device has gone tells it.
inline void RefuseFileRequest(QVWebDAVListener *listener, const QString &path, const QVariant &userData)
{
    FailFileRequestLater(listener, RequestOutcome::NotSent(DeviceCodes::DeviceGone), path, userData);
}

// A show's file requests with nothing to carry them: each is told to its listener, from the event
// loop, as not sent (DeviceCodes::DeviceGone). Requests is ShowFileRequests or an interface built on
// it; a test or benchmark derives from this and overrides only the calls it serves.
template <class Requests>
class RefusingFileRequests : public Requests {
public:
    void GetDirectoryListingFromPath(const QString &p, QVWebDAVListener *l, const QVariant &u) override
    {
        Refuse(l, p, u);
    }
    void RequestLoadResource(const std::shared_ptr<Resource> &r, QVWebDAVListener *l, const QVariant &u) override
    {
        Refuse(l, r ? r->Path() : QString(), u);
    }
    void RequestCreateDirectory(const QString &p, QVWebDAVListener *l, const QVariant &u) override { Refuse(l, p, u); }
    void RequestDeletePath(const QString &p, QVWebDAVListener *l, const QVariant &u) override { Refuse(l, p, u); }
    void RequestMoveFile(const QString &from, const QString &to, OnExisting, QVWebDAVListener *l,
                         const QVariant &u) override
    {
        Refuse(l, from + u',' + to, u);
    }
    void RequestStoreFile(const QString &p, const QByteArray &, QVWebDAVListener *l, const QVariant &u) override
    {
        Refuse(l, p, u);
    }
    QString showPath() const override { return {}; }
    void RequestLoadFile(const QString &p, QVWebDAVListener *l, const QVariant &u) override { Refuse(l, p, u); }
    void RequestStoreLocalFile(const QString &p, std::unique_ptr<QIODevice> s, qint64 n, QVWebDAVListener *l,
                               const QVariant &u) override
    {
        StoreLocalFileWhole(*this, p, std::move(s), n, l, u);
    }
    void RequestStoreResource(const std::shared_ptr<Resource> &r, QVWebDAVListener *l, const QVariant &u) override
    {
        Refuse(l, r ? r->Path() : QString(), u);
    }

protected:
    static void Refuse(QVWebDAVListener *listener, const QString &path, const QVariant &userData)
    {
        RefuseFileRequest(listener, path, userData);
    }
};
