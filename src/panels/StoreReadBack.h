#pragma once
#include <QByteArray>
#include <QObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "panels/FaceLink.h"
#include "device/FileRequestsLink.h"

class DeviceAnswerWait;
class DeviceStatus;
class RequestOutcome;
class ShowFileRequests;

// After a store that went and got no whole answer, what the device holds is unknown: this reads the
// file back, at once and, while that read goes unanswered too, again at each next good status the
// device's polls bring, until the device answers. Then done says what it holds. It deletes itself
// once it has, and goes with its owner. While it lives, the store may or may not have reached the
// device.
class StoreReadBack : public QObject {
    Q_OBJECT
public:
    struct Held {
        // The device holds exactly what was sent.
        bool landed = false;
        // Something is there; else the device answered that nothing is.
        bool found = false;
        QByteArray bytes;
    };

    // what: the store as the user was told of it ("Macro 3", "The notes of \"Big\"").
    // sent: the bytes the store carried; rangeStart: where in the file a store by range wrote them
    // (-1: the whole file). Without status (or for an offline project, which nothing polls) only
    // the first read is made; a read that fails otherwise than unanswered ends it, logged.
    static void Start(QObject *owner, ShowFileRequests *requests, DeviceStatus *status, const QString &what,
                      const QString &path, const QByteArray &sent, qint64 rangeStart,
                      std::function<void(const Held &held)> done);

    // Tells the user, in context, what the device was found to hold after the store of what that had
    // been told as one that may or may not have been stored. whole: the store was all of the change;
    // else files that should have followed it were never written, and the change is not done even
    // when the store landed. many: what names more than one ("The notes of "Big"").
    static void Tell(QObject *context, const QString &what, const Held &held, bool whole = true, bool many = false);

    // The stores read back under root (a window) that have no answer yet, as the user was told of them.
    static QStringList Unanswered(const QObject *root);
    // The read-backs under way under root.
    static QList<StoreReadBack *> UnderWay(const QObject *root);
    // Its later reads go through requests: its store went on after its window closed.
    void ReadThrough(ShowFileRequests *requests) { mRequests.Set(requests); }

private:
    StoreReadBack(QObject *owner, ShowFileRequests *requests, DeviceStatus *status);
    void Read();
    void Ended(const RequestOutcome &outcome, const QByteArray &bytes);

    FileRequestsLink mRequests;
    FaceLink<DeviceStatus> mStatus;
    DeviceAnswerWait *mWait = nullptr;
    QString mWhat;
    QString mPath;
    QByteArray mSent;
    qint64 mRangeStart = -1;
    // The read has ended, answered or given up: it goes from the event loop.
    bool mEnded = false;
    std::function<void(const Held &held)> mDone;
};
