#pragma once
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "device/QVHTTPListener.h"
#include "device/RequestSent.h"
#include "panels/FaceLink.h"

class DeviceCommands;

// A request the user asked for, followed to its end. When it is lost (no connection took it, the
// device did not answer, or answered with an error status) the user is told once, in the window
// where it was asked for, from the event loop. One that may leave the device in a state the user
// did not mean (a button held, a recording running) waits for a free connection and tries again.
class DeviceCommand : public QObject, public RequestOutcomeListener {
    Q_OBJECT
public:
    // Makes the request with listener as its listener.
    using Issue = std::function<RequestSent(DeviceCommands &device, QVHTTPListener *listener)>;

    enum class Retry { No, WhenConnectionFrees };
    // Tries made for a request no connection took, the first one included.
    static constexpr int kMostTries = 5;

    struct Failure {
        QObject *window = nullptr; // where it is told: a window or a widget in it
        QString message;           // what was not done, as one sentence
    };

    // A command line for the device, under the user number usr. False when it is lost at once (told,
    // or waiting to be tried again); true when it is under way. An offline project has no device:
    // nothing is sent.
    static bool Send(DeviceCommands *device, const QString &command, const Failure &failure, Retry retry = Retry::No,
                     qint64 usr = -1);
    // Any request through issue, followed the same way.
    static bool Request(DeviceCommands *device, Issue issue, const Failure &failure, Retry retry = Retry::No);

    // A colour of a station (station and button -1 for every one) shown on the device, as a preview.
    static bool ShowStationColor(DeviceCommands *device, qint64 station, qint64 button, const QString &key,
                                 uint32_t colour, const Failure &failure);

    // A script's test line run on device while a window edits its running show; when none does, an
    // alert. True when the line went out, or is empty and could.
    static bool TestScript(DeviceCommands &device, const QString &script);

    void HTTP_Complete(const RequestOutcome &outcome, qint64 requestType, const QVariant &userData) override;

private:
    DeviceCommand(DeviceCommands &device, Issue issue, const Failure &failure, Retry retry);
    void Try();
    void TryAgain();
    void Fail(const RequestOutcome &outcome);
    void Finish();

    FaceLink<DeviceCommands> mDevice;
    QMetaObject::Connection mWaiting;
    Issue mIssue;
    QPointer<QObject> mWindow;
    QString mMessage;
    Retry mRetry;
    int mTries = 0;
    bool mUnderWay = false;
    bool mFinished = false;
};
