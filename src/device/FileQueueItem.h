#pragma once
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

#include "device/DeviceCodes.h"
#include "device/ListenerPointer.h"
#include "device/QVWebDAVListener.h"

class ShowFileRequests;
class Resource;

// One deferred file operation, or one step of the caller's own, run later through the show's file requests.
// The reply goes to the item's listener. A request the device cannot start is reported to that
// listener as an error (code kNotStarted), so a queue waiting for each reply never waits for ever.
class FileQueueItem {
public:
    using CallbackMethod = std::function<void(const QVariant &userData)>;
    static constexpr qint64 kNotStarted = DeviceCodes::NotStarted;

    virtual ~FileQueueItem() = default;

    ListenerPointer<QVWebDAVListener> listener;

    virtual QString Description() const { return {}; }
    virtual bool Execute(ShowFileRequests * /*window*/) { return false; }
    // What a queue running the item waits for: the one reply of its request, or nothing (a step of
    // the caller's own has done its work when Execute returns).
    virtual bool OwesReply() const { return true; }
    // A failure that leaves what the item is for done all the same (making a folder that is there).
    virtual bool Excuses(qint64 /*errorCode*/) const { return false; }

    static std::shared_ptr<FileQueueItem> Callback(CallbackMethod method, const QVariant &userData);
    static std::shared_ptr<FileQueueItem> CopyLocalFile(const QString &srcFile, const QString &dstPath,
                                                        QVWebDAVListener *listener);
    static std::shared_ptr<FileQueueItem> CreateDirectory(const QString &dstPath, QVWebDAVListener *listener);
    static std::shared_ptr<FileQueueItem> DeleteItem(const QString &path, QVWebDAVListener *listener);
    static std::shared_ptr<FileQueueItem> MoveItem(const QString &srcPath, const QString &dstPath,
                                                   QVWebDAVListener *listener);
    static std::shared_ptr<FileQueueItem> StoreFile(const QString &dstPath, std::shared_ptr<QByteArray> data,
                                                    QVWebDAVListener *listener);
    static std::shared_ptr<FileQueueItem> StoreResource(std::shared_ptr<Resource> res, QVWebDAVListener *listener);

protected:
    // The request's outcome: a refused request tells the listener, as a failed one would.
    bool Started(bool started, const QString &path, const QVariant &userData) const;
};
