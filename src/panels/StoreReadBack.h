#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

#include "panels/FaceLink.h"
#include "panels/FileRequestsLink.h"

class DeviceAnswerWait;
class DeviceStatus;
class RequestOutcome;
class ShowFileRequests;

// After a store that went and got no whole answer, what the device holds is unknown: this reads the
// file back, at once and, while that read goes unanswered too, again at each next good status the
// device's polls bring, until the device answers. Then done says what it holds. It deletes itself
// once it has, and goes with its owner.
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

    // sent: the bytes the store carried; rangeStart: where in the file a store by range wrote them
    // (-1: the whole file). Without status (or for an offline project, which nothing polls) only
    // the first read is made; a read that fails otherwise than unanswered ends it, logged.
    static void Start(QObject *owner, ShowFileRequests *requests, DeviceStatus *status, const QString &path,
                      const QByteArray &sent, qint64 rangeStart, std::function<void(const Held &held)> done);

    // Whether bytes are what a store of sent wrote, at rangeStart (-1: the whole file).
    static bool Holds(const QByteArray &bytes, const QByteArray &sent, qint64 rangeStart);

private:
    StoreReadBack(QObject *owner, ShowFileRequests *requests, DeviceStatus *status);
    void Read();
    void Ended(const RequestOutcome &outcome, const QByteArray &bytes);

    FileRequestsLink mRequests;
    FaceLink<DeviceStatus> mStatus;
    DeviceAnswerWait *mWait = nullptr;
    QString mPath;
    QByteArray mSent;
    qint64 mRangeStart = -1;
    std::function<void(const Held &held)> mDone;
};
