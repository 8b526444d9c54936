#pragma once
#include <functional>
#include <QIODevice>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QDateTime>
#include <QVariant>
#include <memory>

#include "device/Brevant.h"
#include "device/RequestReply.h"
#include "device/ShowFileRequests.h"
#include "model/Resource.h"
#include "RefusingFileRequests.h"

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
        RequestReply *listener;
    };
    QList<HeldList> heldLists;
    // Answers a held listing with these entries (paths as the device gives them) and its end.
    void AnswerList(int index, const QStringList &entries)
    {
        const HeldList held = heldLists.at(index);
        for (const QString &entry : entries)
            held.listener->FILE_ReceiveDirectoryItem(entry, QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC),
                                                     entry.endsWith(u'/') ? 0 : 10, entry.endsWith(u'/'), {});
        held.listener->FILE_ReceiveDirectoryItem(QString(), QDateTime(), 0, false, {});
    }

    void GetDirectoryListingFromPath(const QString &p, RequestReply *l) override
    {
        Note("list " + p);
        if (holdLists)
            heldLists.append({l});
        else if (refuse.contains("list"))
            Refuse(l, p);
        else
            mDevice.GetDirectoryListingFromPath(mShow, p, l, {});
    }
    void RequestLoadResource(const std::shared_ptr<Resource> &r, RequestReply *l) override
    {
        Note("load " + r->Path());
        if (refuse.contains("load"))
            Refuse(l, r->Path());
        else
            mDevice.RequestLoadResource(mShow, r, l, {});
    }
    void RequestCreateDirectory(const QString &p, RequestReply *l) override
    {
        Note("mkdir " + p);
        if (refuse.contains("mkdir"))
            Refuse(l, p);
        else
            mDevice.RequestCreateDirectory(mShow, p, l, {});
    }
    void RequestDeletePath(const QString &p, RequestReply *l) override
    {
        Note("delete " + p);
        if (refuse.contains("delete"))
            Refuse(l, p);
        else
            mDevice.RequestDeletePath(mShow, p, l, {});
    }
    void RequestMoveFile(const QString &f, const QString &t, OnExisting e, RequestReply *l) override
    {
        Note("move " + f + " " + t);
        if (refuse.contains("move"))
            Refuse(l, f + u',' + t);
        else
            mDevice.RequestMoveFile(mShow, f, t, e, l, {});
    }
    void RequestStoreFile(const QString &p, const QByteArray &d, OnExisting e, RequestReply *l) override
    {
        Note("storefile " + p);
        if (refuse.contains("storefile"))
            Refuse(l, p);
        else
            mDevice.RequestStoreFile(mShow, p, d, e, l, {});
    }
    QString showPath() const override { return {}; }
    void RequestLoadFile(const QString &p, RequestReply *l) override
    {
        Note("read " + p);
        if (refuse.contains("read"))
            Refuse(l, p);
        else
            mDevice.RequestLoadFile(mShow, p, l, {});
    }
    void RequestStoreLocalFile(const QString &p, std::unique_ptr<QIODevice> s, qint64 n, RequestReply *l) override
    {
        StoreLocalFileWhole(*this, p, std::move(s), n, l);
    }
    void RequestStoreResource(const std::shared_ptr<Resource> &r, const QString &p, OnExisting e,
                              RequestReply *l) override
    {
        Note("store " + p);
        if (refuse.contains("store"))
            Refuse(l, p);
        else
            mDevice.RequestStoreResource(mShow, r, p, e, l, {});
    }
    bool MovesWithRange() const override { return mDevice.MovesWithRange(); }
    void RequestMoveResource(const QString &f, const std::shared_ptr<Resource> &r, const QString &p, OnExisting e,
                             RequestReply *l) override
    {
        Note("move " + f + " " + p);
        if (refuse.contains("move"))
            Refuse(l, f + u',' + p);
        else
            mDevice.RequestMoveResource(mShow, f, r, p, e, l, {});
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
