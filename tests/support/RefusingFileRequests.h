#pragma once
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QVariant>
#include <memory>

#include "device/ShowFileRequests.h"

class QVWebDAVListener;
class Resource;

// A show's file requests that no connection takes: each answers false and no listener hears a thing.
// Requests is ShowFileRequests or an interface built on it; a test or benchmark derives from this
// and overrides only the calls it serves.
template <class Requests>
class RefusingFileRequests : public Requests {
public:
    bool GetDirectoryListingFromPath(const QString &, QVWebDAVListener *, const QVariant &) override { return false; }
    bool RequestLoadResource(const std::shared_ptr<Resource> &, QVWebDAVListener *, const QVariant &) override
    {
        return false;
    }
    bool RequestCreateDirectory(const QString &, QVWebDAVListener *, const QVariant &) override { return false; }
    bool RequestDeletePath(const QString &, QVWebDAVListener *, const QVariant &) override { return false; }
    bool RequestMoveFile(const QString &, const QString &, QVWebDAVListener *, const QVariant &) override
    {
        return false;
    }
    bool RequestStoreFile(const QString &, const QByteArray &, QVWebDAVListener *, const QVariant &) override
    {
        return false;
    }
    QString showPath() const override { return {}; }
    bool RequestLoadFile(const QString &, QVWebDAVListener *, const QVariant &) override { return false; }
    bool RequestStoreLocalFile(const QString &p, std::unique_ptr<QIODevice> s, qint64 n, QVWebDAVListener *l,
                               const QVariant &u) override
    {
        return StoreLocalFileWhole(*this, p, std::move(s), n, l, u);
    }
    bool RequestStoreResource(const std::shared_ptr<Resource> &, QVWebDAVListener *, const QVariant &) override
    {
        return false;
    }
};
