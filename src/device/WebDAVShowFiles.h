#pragma once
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
// made while every connection is busy waits for one, behind those made before it.
class WebDAVShowFiles : public QObject, public ShowFiles {
    Q_OBJECT
public:
    // freed: one of the connections has been given back.
    explicit WebDAVShowFiles(Brevant &device, std::function<void()> freed = {});
    // Requests still under way hear nothing more.
    ~WebDAVShowFiles() override;

    void ListDirectory(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                       const QVariant &userData) override;
    void CreateDirectory(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                         const QVariant &userData) override;
    void DeletePath(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                    const QVariant &userData) override;
    void LoadFile(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                  const QVariant &userData) override;
    void StoreFile(const QString &showPath, const QString &path, const QByteArray &data, OnExisting onExisting,
                   QVWebDAVListener *listener, const QVariant &userData) override;
    void StoreLocalFile(const QString &showPath, const QString &path, std::unique_ptr<QIODevice> source, qint64 size,
                        QVWebDAVListener *listener, const QVariant &userData) override;
    void CopyFile(const QString &showPath, const QString &fromPath, const QString &toPath,
                  OnExisting onExisting, QVWebDAVListener *listener, const QVariant &userData) override;
    void MoveFile(const QString &showPath, const QString &fromPath, const QString &toPath,
                  OnExisting onExisting, QVWebDAVListener *listener, const QVariant &userData) override;
    void StoreResource(const QString &showPath, const std::shared_ptr<Resource> &resource, const QString &path,
                       OnExisting onExisting, QVWebDAVListener *listener, const QVariant &userData) override;
    void LoadResource(const QString &showPath, const std::shared_ptr<Resource> &resource,
                      QVWebDAVListener *listener, const QVariant &userData) override;

    // Busy connections, for callers that wait for the device to settle.
    int Busy() const { return mPool.Busy(); }
    // Every request under way or waiting stops and hears nothing more.
    void ReleaseAll();
    // Requests waiting for a free connection.
    qsizetype Waiting() const { return qsizetype(mWaiting.size()); }
    // The silence the requests under way wait for, counted again from now.
    void SetTimeout(int ms);

private:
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
};
