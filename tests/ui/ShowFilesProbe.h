/*
 * Passes file requests on to a device with the show path put in front, so that a caller knowing
 * only ShowFileRequests works on one show. The methods that read, list or change files first add a
 * line to log, which keeps the order of the calls whatever the order of the answers. The listener
 * goes to the device as it stands, so answers do not come back through this object. Loads of
 * resources are also counted, to show how many a caller lets run side by side.
 */
#pragma once
#include <QIODevice>
#include <QObject>
#include <QStringList>
#include <memory>

#include "device/Brevant.h"
#include "device/RequestReply.h"
#include "device/ShowFileRequests.h"
#include "model/Resource.h"

// An owner of a show's files as an editor window is one: each request gets the show path and goes
// to the device (an offline project or a WebDAV server), and is written to a log first.
class ShowFilesProbe : public QObject, public ShowFileRequests {
public:
    ShowFilesProbe(std::shared_ptr<Brevant> device, QString showPath)
        : mDevice(std::move(device)), mShowPath(std::move(showPath))
    {
    }

    // One entry per logged call, a verb and the path as the caller gave it, without the show path:
    // RequestDeletePath("macros/2.macro") adds "delete macros/2.macro".
    QStringList log;
    // Loads asked for and not yet answered, and the most there ever were at once.
    int loadsInFlight = 0;
    int mostLoadsInFlight = 0;

    QString showPath() const override { return mShowPath; }
    void GetDirectoryListingFromPath(const QString &path, RequestReply *listener) override
    {
        log << "list " + path;
        mDevice->GetDirectoryListingFromPath(mShowPath, path, listener, {});
    }
    void RequestLoadFile(const QString &path, RequestReply *listener) override
    {
        log << "read " + path;
        mDevice->RequestLoadFile(mShowPath, path, listener, {});
    }
    void RequestLoadResource(const std::shared_ptr<Resource> &resource, RequestReply *listener) override
    {
        log << "load " + resource->Path();
        // Counted before the request is passed on, so that an answer can't come before its load is
        // counted. Nothing here counts down: whoever receives the answers has to lower
        // loadsInFlight. Two loads asked for, one answered and counted off, then a third give 1,
        // 2, 1, 2, and the highest stays 2.
        mostLoadsInFlight = std::max(mostLoadsInFlight, ++loadsInFlight);
        mDevice->RequestLoadResource(mShowPath, resource, listener, {});
    }
    void RequestCreateDirectory(const QString &path, RequestReply *listener) override
    {
        log << "mkdir " + path;
        mDevice->RequestCreateDirectory(mShowPath, path, listener, {});
    }
    void RequestDeletePath(const QString &path, RequestReply *listener) override
    {
        log << "delete " + path;
        mDevice->RequestDeletePath(mShowPath, path, listener, {});
    }
    void RequestMoveFile(const QString &fromPath, const QString &toPath, OnExisting onExisting,
                         RequestReply *listener) override
    {
        // Only the source is logged, as in RequestMoveResource; a test that cares about the target
        // has to look at the files.
        log << "move " + fromPath;
        mDevice->RequestMoveFile(mShowPath, fromPath, toPath, onExisting, listener, {});
    }
    void RequestStoreFile(const QString &path, const QByteArray &data, OnExisting onExisting,
                          RequestReply *listener) override
    {
        log << "store " + path;
        mDevice->RequestStoreFile(mShowPath, path, data, onExisting, listener, {});
    }
    void RequestStoreResource(const std::shared_ptr<Resource> &resource, const QString &path, OnExisting onExisting,
                              RequestReply *listener) override
    {
        // The same wording as for RequestStoreFile, so the log doesn't tell a stored resource from
        // stored bytes.
        log << "store " + path;
        mDevice->RequestStoreResource(mShowPath, resource, path, onExisting, listener, {});
    }
    bool MovesWithRange() const override { return mDevice->MovesWithRange(); }
    void RequestMoveResource(const QString &fromPath, const std::shared_ptr<Resource> &resource, const QString &path,
                             OnExisting onExisting, RequestReply *listener) override
    {
        log << "move " + fromPath;
        mDevice->RequestMoveResource(mShowPath, fromPath, resource, path, onExisting, listener, {});
    }

    void RequestStoreLocalFile(const QString &p, std::unique_ptr<QIODevice> s, qint64 n, RequestReply *l) override
    {
        // Logs nothing itself. The helper is given this object, so the requests it makes of it
        // pass through the methods above and are logged there.
        StoreLocalFileWhole(*this, p, std::move(s), n, l);
    }

private:
    std::shared_ptr<Brevant> mDevice;
    QString mShowPath;
};
