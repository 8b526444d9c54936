#pragma once
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <deque>
#include <memory>

#include "device/ListenerPointer.h"
#include "device/QVWebDAVListener.h"

class Resource;

// The file requests of a device without an address, answered on a project folder on this computer
// with what a controller's WebDAV server would answer: the same acknowledgement types and the same
// error codes (404 for a missing source, 409 for a store into a missing folder, 403 for a refusal).
// Every request's listener hears exactly once (a listing: its items and its end). Listings, loads
// of plain files, stores, copies, moves and new folders answer inside the call; deletes and loads
// of show objects answer later, from the event loop, in the order they were asked.
class OfflineProject : public QObject {
    Q_OBJECT
public:
    explicit OfflineProject(QObject *parent = nullptr);
    ~OfflineProject() override;

    void ListDirectory(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                       const QVariant &userData);
    void CreateDirectory(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                         const QVariant &userData);
    void DeletePath(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                    const QVariant &userData);
    void LoadFile(const QString &showPath, const QString &path, QVWebDAVListener *listener, const QVariant &userData);
    void StoreFile(const QString &showPath, const QString &path, const QByteArray &data, QVWebDAVListener *listener,
                   const QVariant &userData);
    void CopyFile(const QString &showPath, const QString &fromPath, const QString &toPath,
                  QVWebDAVListener *listener, const QVariant &userData);
    void MoveFile(const QString &showPath, const QString &fromPath, const QString &toPath,
                  QVWebDAVListener *listener, const QVariant &userData);
    // A renumbered object's file takes its new name; a ranged object (a cue) writes its range only.
    void StoreResource(const QString &showPath, const std::shared_ptr<Resource> &resource,
                       QVWebDAVListener *listener, const QVariant &userData);
    void LoadResource(const QString &showPath, const std::shared_ptr<Resource> &resource,
                      QVWebDAVListener *listener, const QVariant &userData);

    // Replies waiting for the event loop.
    qsizetype PendingReplies() const { return qsizetype(mReplies.size()); }

signals:
    // The show folder of a listing has been renamed, moved or deleted: the window showing it must close.
    void ShowFolderGone(const QString &showPath);

private:
    struct Reply {
        enum class Kind { ACK, Error, ObjectData } kind = Kind::ACK;
        ListenerPointer<QVWebDAVListener> listener;
        QString path;
        qint64 code = 0; // the acknowledgement type or the error code
        QVariant data;
        QVariant userData;
    };
    void Queue(Reply reply);
    void DeliverReplies();

    std::deque<Reply> mReplies;
    QTimer mDelivery;
};
