#pragma once
#include <functional>
#include <QIODevice>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "device/Brevant.h"
#include "device/ShowFileRequests.h"
#include "model/Resource.h"

// An owner of a show's file requests, standing where the editor window stands: it hands each
// request to the device with the show's path in front and writes down what was asked.
class ProbeOwner : public QObject, public ShowFileRequests {
public:
    ProbeOwner(Brevant &device, QString showPath) : mDevice(device), mShow(std::move(showPath)) {}

    // "list timers/", "load timers/3.timer", "store macros/2.macro", "delete ...", "mkdir ..."
    QStringList requests;
    // Called with each request as it is written down, before it goes.
    std::function<void(const QString &request)> heard;
    // Kinds of request ("list", "load", "store", ...) that no connection takes: written down and
    // answered false, as a device whose connections are all busy answers.
    QStringList refuse;
    int Count(const QString &prefix) const
    {
        int n = 0;
        for (const QString &r : requests)
            n += r.startsWith(prefix) ? 1 : 0;
        return n;
    }

    bool GetDirectoryListingFromPath(const QString &p, QVWebDAVListener *l, const QVariant &u) override
    {
        Note("list " + p);
        return !refuse.contains("list") && mDevice.GetDirectoryListingFromPath(mShow, p, l, u);
    }
    bool RequestLoadResource(const std::shared_ptr<Resource> &r, QVWebDAVListener *l, const QVariant &u) override
    {
        Note("load " + r->Path());
        return !refuse.contains("load") && mDevice.RequestLoadResource(mShow, r, l, u);
    }
    bool RequestCreateDirectory(const QString &p, QVWebDAVListener *l, const QVariant &u) override
    {
        Note("mkdir " + p);
        return !refuse.contains("mkdir") && mDevice.RequestCreateDirectory(mShow, p, l, u);
    }
    bool RequestDeletePath(const QString &p, QVWebDAVListener *l, const QVariant &u) override
    {
        Note("delete " + p);
        return !refuse.contains("delete") && mDevice.RequestDeletePath(mShow, p, l, u);
    }
    bool RequestMoveFile(const QString &f, const QString &t, QVWebDAVListener *l, const QVariant &u) override
    {
        Note("move " + f + " " + t);
        return !refuse.contains("move") && mDevice.RequestMoveFile(mShow, f, t, l, u);
    }
    bool RequestStoreFile(const QString &p, const QByteArray &d, QVWebDAVListener *l, const QVariant &u) override
    {
        Note("storefile " + p);
        return !refuse.contains("storefile") && mDevice.RequestStoreFile(mShow, p, d, l, u);
    }
    QString showPath() const override { return {}; }
    bool RequestLoadFile(const QString &, QVWebDAVListener *, const QVariant &) override { return false; }
    bool RequestStoreLocalFile(const QString &p, std::unique_ptr<QIODevice> s, qint64 n, QVWebDAVListener *l,
                               const QVariant &u) override
    {
        return StoreLocalFileWhole(*this, p, std::move(s), n, l, u);
    }
    bool RequestStoreResource(const std::shared_ptr<Resource> &r, QVWebDAVListener *l, const QVariant &u) override
    {
        Note("store " + r->Path());
        return !refuse.contains("store") && mDevice.RequestStoreResource(mShow, r, l, u);
    }

private:
    void Note(const QString &request)
    {
        requests.append(request);
        if (heard)
            heard(request);
    }
    Brevant &mDevice;
    QString mShow;
};
