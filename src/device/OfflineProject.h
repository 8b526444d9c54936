#pragma once
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <deque>
#include <functional>
#include <memory>

#include "core/AwayFromTheWindow.h"
#include "device/ListenerPointer.h"
#include "device/QVWebDAVListener.h"
#include "device/ShowFiles.h"

class QIODevice;
class Resource;

// The file requests of a device without an address, answered on a project folder on this computer
// with what a controller's WebDAV server would answer: the same acknowledgement types and the same
// error codes (409 for a store into a missing folder, 403 for a refusal, 404 for a missing source).
// Two differ on purpose: a missing folder lists as an empty one, and a new folder is made with any
// missing above it, an existing one acknowledged.
// The work is done inside the call (a move: as its answer goes); every reply waits for the event loop
// and goes in the order the requests were made, exactly one final reply each (a listing: its items,
// then its end, a slice at a time, the replies behind it waiting until it has ended).
class OfflineProject : public QObject, public ShowFiles {
    Q_OBJECT
public:
    explicit OfflineProject(QObject *parent = nullptr);
    ~OfflineProject() override;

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
    // Copied a piece at a time, never held whole.
    void StoreLocalFile(const QString &showPath, const QString &path, std::unique_ptr<QIODevice> source, qint64 size,
                        QVWebDAVListener *listener, const QVariant &userData) override;
    void CopyFile(const QString &showPath, const QString &fromPath, const QString &toPath,
                  OnExisting onExisting, QVWebDAVListener *listener, const QVariant &userData) override;
    void MoveFile(const QString &showPath, const QString &fromPath, const QString &toPath,
                  OnExisting onExisting, QVWebDAVListener *listener, const QVariant &userData) override;
    // A ranged object (a cue) writes its range in place in a file that holds more (a stream cue's
    // recording), and reads its range only.
    void StoreResource(const QString &showPath, const std::shared_ptr<Resource> &resource, const QString &path,
                       OnExisting onExisting, QVWebDAVListener *listener, const QVariant &userData) override;
    // A renumbered cue's file moves whole and takes its range; a failure of either puts both files back.
    bool MovesWithRange() const override { return true; }
    void MoveResource(const QString &showPath, const QString &fromPath, const std::shared_ptr<Resource> &resource,
                      const QString &path, OnExisting onExisting, QVWebDAVListener *listener,
                      const QVariant &userData) override;
    void LoadResource(const QString &showPath, const std::shared_ptr<Resource> &resource,
                      QVWebDAVListener *listener, const QVariant &userData) override;

    // Replies waiting for the event loop: of this project, and of every project there is; the
    // latter counts a store whose lay-over over the file it read is worked out away from the window,
    // as the write waits on it.
    qsizetype PendingReplies() const { return qsizetype(mReplies.size()); }
    static qsizetype PendingRepliesOfAll() { return sPendingReplies + AwayFromTheWindow::UnderWay(); }

    // The reads and writes of a show object's range in its file, at an offset of an open descriptor:
    // each answers the bytes it moved, or -1. Replaceable, so that a write failing halfway can be staged.
    struct RangeIO {
        std::function<qint64(int fd, char *to, qint64 count, qint64 offset)> read;
        std::function<qint64(int fd, const char *from, qint64 count, qint64 offset)> write;
    };
    void SetRangeIO(RangeIO io);
    // The removal of what a delete names, true when it is gone; replaceable, so that a file that stays
    // can be staged.
    void SetRemoval(std::function<bool(const QString &file)> remove);
    // A ranged object's file at most this long is replaced whole at once; a longer one has its range
    // written in place, so storing a cue costs its record, not its recording.
    static constexpr qint64 kWholeRewriteLimit = 256 * 1024;

signals:
    // The show folder of a listing or a new folder has been renamed, moved or deleted: the window
    // showing it must close.
    void ShowFolderGone(const QString &showPath);

private:
    struct Reply {
        ListenerPointer<QVWebDAVListener> listener;
        QString path; // for the log
        // Hands the reply over, or the next slice of it: true once it has ended.
        std::function<bool(QVWebDAVListener &)> deliver;
        // Work done just before the answer goes, whether or not its listener is still there.
        std::function<void()> work;
    };
    // Ends the request as DeviceCodes::ShowFolderGone when the show's folder has gone (and says so
    // through ShowFolderGone); false when it is there.
    bool RefusedForGoneShow(const QString &showPath, const QString &path, QVWebDAVListener *listener,
                            const QVariant &userData);
    void Queue(QVWebDAVListener *listener, const QString &path, std::function<void(QVWebDAVListener &)> deliver,
               std::function<void()> work = {});
    // A reply handed over a slice at a time (ListingSlice), each from the event loop: slice answers
    // true once the reply has ended.
    void QueueInSlices(QVWebDAVListener *listener, const QString &path,
                       std::function<bool(QVWebDAVListener &)> slice);
    // The acknowledgement, or the failure's code.
    void Answer(QVWebDAVListener *listener, qint64 failure, const QString &path, qint64 ack, const QVariant &userData);
    void DeliverReplies();
    bool ReadRange(const QString &file, qint64 start, qint64 length, QByteArray &bytes) const;
    bool WriteRangeInPlace(const QString &file, qint64 at, const QByteArray &record) const;
    bool StoreRanged(const QString &file, qint64 at, const QByteArray &record) const;
    bool MoveThenStoreRanged(const QString &oldFile, const QString &newFile, qint64 at,
                             const QByteArray &record) const;

    std::deque<Reply> mReplies;
    static inline qsizetype sPendingReplies = 0;
    QTimer mDelivery;
    RangeIO mIO;
    std::function<bool(const QString &file)> mRemove;
};
