#pragma once
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>
#include <deque>
#include <functional>
#include <memory>

#include "device/ConnectionPool.h"
#include "device/ListenerPointer.h"
#include "device/QVWebDAVListener.h"
#include "device/ShowFiles.h"

class Brevant;
class QVWebDAVSocket;

// The show files of a controller, over WebDAV through this transport's pool of connections. A request
// made while every connection is busy waits for one, behind those made before it. A
// renumbered show object takes two steps here (a store, then the old file's delete; or, for a ranged
// object, a move, then the store of its range); this object listens to both and answers the caller once.
class WebDAVShowFiles : public QObject, public ShowFiles, public QVWebDAVListener {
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
                  QVWebDAVListener *listener, const QVariant &userData) override;
    void MoveFile(const QString &showPath, const QString &fromPath, const QString &toPath,
                  QVWebDAVListener *listener, const QVariant &userData) override;
    void StoreResource(const QString &showPath, const std::shared_ptr<Resource> &resource,
                       QVWebDAVListener *listener, const QVariant &userData) override;
    void LoadResource(const QString &showPath, const std::shared_ptr<Resource> &resource,
                      QVWebDAVListener *listener, const QVariant &userData) override;

    // Renumbered stores under way.
    qsizetype PendingStoreCount() const { return mPendingStores.size(); }
    // Busy connections, for callers that wait for the device to settle.
    int Busy() const { return mPool.Busy(); }
    // Every request under way or waiting stops and hears nothing more.
    void ReleaseAll();
    // Requests waiting for a free connection.
    qsizetype Waiting() const { return qsizetype(mWaiting.size()); }
    // The silence the requests under way wait for, counted again from now.
    void SetTimeout(int ms);

    // QVWebDAVListener: the steps of a renumbered store.
    void FILE_ReceiveACK(const QString &path, qint64 ackType, const QVariant &userData) override;
    void FILE_ReceiveDirectoryItem(const QString &path, const QDateTime &modified, qint64 size, bool isFolder,
                                   const QVariant &userData) override;
    void FILE_ReceiveError(qint64 errorCode, const QString &path, const QVariant &userData) override;
    void FILE_ReceiveObjectData(const QVariant &data, const QVariant &userData) override;

private:
    // The state of a renumbered object's store while its steps are on the way.
    struct PendingStore {
        enum class Step {
            StoreNew,   // the record under its new name
            DeleteOld,  // then the old file
            MoveWhole,  // a ranged object: the whole file takes the new name
            StoreRange, // then its range is written
        };
        std::shared_ptr<Resource> resource;
        ListenerPointer<QVWebDAVListener> listener;
        QString showPath;
        QVariant userData;
        QString oldPath;
        int64_t oldID = -1;
        Step step = Step::StoreNew;
    };
    void SendStep(qint64 ticket, const PendingStore &pending);
    // Ends a store: the caller hears once.
    void Finish(PendingStore pending, qint64 errorCode, bool oldFileKept = false);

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
    QHash<qint64, PendingStore> mPendingStores;
    qint64 mLastStoreTicket = 0;
};
