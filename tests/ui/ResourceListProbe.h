#pragma once
#include <functional>
#include <QIODevice>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QDateTime>
#include <QVariant>
#include <memory>

#include "RefusingFileRequests.h"
#include "device/Brevant.h"
#include "device/ShowFileRequests.h"
#include "model/Resource.h"

// An owner of a show's file requests, standing where the editor window stands: it hands each
// request to the device with the show's path in front and writes down what was asked.
class ProbeOwner : public QObject, public RefusingFileRequests<ShowFileRequests> {
public:
    ProbeOwner(Brevant &device, QString showPath) : mDevice(device), mShow(std::move(showPath)) {}

    // "list timers/", "load timers/3.timer", "read timers/3.timer", "store macros/2.macro", "delete ...",
    // "mkdir ..."
    QStringList requests;
    // Called with each request as it is written down, before it goes.
    std::function<void(const QString &request)> heard;
    // Kinds of request ("list", "load", "store", ...) that nothing carries: written down and told to
    // their listener as not sent, as a window whose device has gone tells them.
    QStringList refuse;
    int Count(const QString &prefix) const
    {
        int n = 0;
        for (const QString &r : requests)
            n += r.startsWith(prefix) ? 1 : 0;
        return n;
    }

    // With holdLists set, listings wait for the test to answer them with AnswerList.
    bool holdLists = false;
    struct HeldList {
        QVWebDAVListener *listener;
        QVariant userData;
    };
    QList<HeldList> heldLists;
    // Answers a held listing with these entries (paths as the device gives them) and its end.
    void AnswerList(int index, const QStringList &entries)
    {
        const HeldList held = heldLists.at(index);
        for (const QString &entry : entries)
            held.listener->FILE_ReceiveDirectoryItem(entry, QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC),
                                                     entry.endsWith(u'/') ? 0 : 10, entry.endsWith(u'/'),
                                                     held.userData);
        held.listener->FILE_ReceiveDirectoryItem(QString(), QDateTime(), 0, false, held.userData);
    }

    void GetDirectoryListingFromPath(const QString &p, QVWebDAVListener *l, const QVariant &u) override
    {
        Note("list " + p);
        if (holdLists)
            heldLists.append({l, u});
        else if (refuse.contains("list"))
            Refuse(l, p, u);
        else
            mDevice.GetDirectoryListingFromPath(mShow, p, l, u);
    }
    void RequestLoadResource(const std::shared_ptr<Resource> &r, QVWebDAVListener *l, const QVariant &u) override
    {
        Note("load " + r->Path());
        if (refuse.contains("load"))
            Refuse(l, r->Path(), u);
        else
            mDevice.RequestLoadResource(mShow, r, l, u);
    }
    void RequestCreateDirectory(const QString &p, QVWebDAVListener *l, const QVariant &u) override
    {
        Note("mkdir " + p);
        if (refuse.contains("mkdir"))
            Refuse(l, p, u);
        else
            mDevice.RequestCreateDirectory(mShow, p, l, u);
    }
    void RequestDeletePath(const QString &p, QVWebDAVListener *l, const QVariant &u) override
    {
        Note("delete " + p);
        if (refuse.contains("delete"))
            Refuse(l, p, u);
        else
            mDevice.RequestDeletePath(mShow, p, l, u);
    }
    void RequestMoveFile(const QString &f, const QString &t, OnExisting e, QVWebDAVListener *l,
                         const QVariant &u) override
    {
        Note("move " + f + " " + t);
        if (refuse.contains("move"))
            Refuse(l, f + u',' + t, u);
        else
            mDevice.RequestMoveFile(mShow, f, t, e, l, u);
    }
    void RequestStoreFile(const QString &p, const QByteArray &d, QVWebDAVListener *l, const QVariant &u) override
    {
        Note("storefile " + p);
        if (refuse.contains("storefile"))
            Refuse(l, p, u);
        else
            mDevice.RequestStoreFile(mShow, p, d, l, u);
    }
    QString showPath() const override { return {}; }
    void RequestLoadFile(const QString &p, QVWebDAVListener *l, const QVariant &u) override
    {
        Note("read " + p);
        if (refuse.contains("read"))
            Refuse(l, p, u);
        else
            mDevice.RequestLoadFile(mShow, p, l, u);
    }
    void RequestStoreLocalFile(const QString &p, std::unique_ptr<QIODevice> s, qint64 n, QVWebDAVListener *l,
                               const QVariant &u) override
    {
        StoreLocalFileWhole(*this, p, std::move(s), n, l, u);
    }
    void RequestStoreResource(const std::shared_ptr<Resource> &r, QVWebDAVListener *l, const QVariant &u) override
    {
        Note("store " + r->Path());
        if (refuse.contains("store"))
            Refuse(l, r->Path(), u);
        else
            mDevice.RequestStoreResource(mShow, r, l, u);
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
