#pragma once
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "device/ConnectionPool.h"
#include "device/ListenerPointer.h"
#include "device/QVWebDAVListener.h"
#include "device/ShowFiles.h"
#include "device/StepSequence.h"
#include "model/Range.h"

class Brevant;
class QVWebDAVSocket;

// The show files of a controller, over WebDAV through this transport's pool of connections. A request
// made while every connection is busy waits for one, behind those made before it. A
// renumbered show object takes two steps here (a store, then the old file's delete; or, for a ranged
// object, a move, then the store of its range), run as one step sequence that answers the caller once.
class WebDAVShowFiles : public QObject, public ShowFiles {
    Q_OBJECT
public:
    // freed: one of the connections has been given back.
    explicit WebDAVShowFiles(Brevant &device, std::function<void()> freed = {});
    // Requests still under way hear nothing more. Renumbered stores still under way never finish: each
    // object keeps the number its file has (the old one until its first step is done), with the new
    // one pending again, so the next store
    // renumbers it afresh.
    ~WebDAVShowFiles() override;

    void ListDirectory(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                       const QVariant &userData) override;
    void CreateDirectory(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                         const QVariant &userData) override;
    void DeletePath(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                    const QVariant &userData) override;
    void LoadFile(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                  const QVariant &userData) override;
    void StoreFile(const QString &showPath, const QString &path, const QByteArray &data, QVWebDAVListener *listener,
                   const QVariant &userData) override;
    void StoreLocalFile(const QString &showPath, const QString &path, std::unique_ptr<QIODevice> source, qint64 size,
                        QVWebDAVListener *listener, const QVariant &userData) override;
    void CopyFile(const QString &showPath, const QString &fromPath, const QString &toPath,
                  OnExisting onExisting, QVWebDAVListener *listener, const QVariant &userData) override;
    void MoveFile(const QString &showPath, const QString &fromPath, const QString &toPath,
                  OnExisting onExisting, QVWebDAVListener *listener, const QVariant &userData) override;
    void StoreResource(const QString &showPath, const std::shared_ptr<Resource> &resource,
                       QVWebDAVListener *listener, const QVariant &userData) override;
    void LoadResource(const QString &showPath, const std::shared_ptr<Resource> &resource,
                      QVWebDAVListener *listener, const QVariant &userData) override;

    // Renumbered stores under way.
    qsizetype PendingStoreCount() const { return mRenumbered.size(); }
    // Busy connections, for callers that wait for the device to settle.
    int Busy() const { return mPool.Busy(); }
    // Every request under way or waiting stops and hears nothing more.
    void ReleaseAll();
    // Requests waiting for a free connection.
    qsizetype Waiting() const { return qsizetype(mWaiting.size()); }
    // The silence the requests under way wait for, counted again from now.
    void SetTimeout(int ms);

private:
    // A renumbered object's store while its two steps run.
    struct RenumberedStore {
        std::shared_ptr<Resource> resource;
        ListenerPointer<QVWebDAVListener> listener;
        QVariant userData;
        QString oldPath;
        int64_t oldID = -1;
        bool ranged = false;
        bool replaces = false;
        // The file has its new name: the object keeps the new number whatever follows.
        bool firstStepDone = false;
        // The object takes the number its file still has, with the new one pending again.
        void PutBackNumbers() const;
    };
    // The listener of one step's request, owned by the run.
    static QVWebDAVListener *StepReply(const StepSequence::Step &step, qint64 expectedAck,
                                       const std::shared_ptr<RenumberedStore> &store, StepSequence *run);
    // Ends a store: the caller hears once.
    void Finish(const std::shared_ptr<RenumberedStore> &store, StepSequence *run,
                const std::optional<RequestOutcome> &failure);

    // The listener of the store of a new show object into folder, a folder of its kind: it makes the
    // folder when the card refuses the store for want of it, stores again, and tells caller the end.
    QVWebDAVListener *MakingKindFolder(const QString &showPath, const QString &folder, const QString &path,
                                       const QByteArray &data, std::optional<Range> range, OnExisting onExisting,
                                       QVWebDAVListener *caller, const QVariant &userData);

    // A free connection to the show's folder, or none when every one is busy.
    QVWebDAVSocket *NextAvailableSocket(const QString &showPath);
    // Sends the request on a free connection now, or once one is free.
    void Send(const QString &showPath, std::function<void(QVWebDAVSocket &)> send);
    void ConnectionFreed();
    void ServeWaiting();

    struct WaitingRequest {
        QString showPath;
        std::function<void(QVWebDAVSocket &)> send;
    };

    Brevant &mDevice;
    std::function<void()> mFreed;
    ConnectionPool<QVWebDAVSocket> mPool;
    std::deque<WaitingRequest> mWaiting;
    bool mServePosted = false;
    QList<std::shared_ptr<RenumberedStore>> mRenumbered;
};
