#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "device/DeviceErrorText.h"
#include "device/QVHTTPListener.h"
#include "panels/FaceLink.h"

class DeviceCommands;

// A request the user asked for, followed to its end. When it is lost (the device did not answer,
// answered with an error status, or could not be reached) the user is told once, in the window where
// it was asked for, from the event loop; one that went out unanswered may have been carried out, and
// the user is told so rather than that it was not. A request made while every connection is busy
// waits for one, in the order made, until its time is up; one still waiting then is never sent, and
// the user is told that it was not.
class DeviceCommand : public QObject, public RequestOutcomeListener {
    Q_OBJECT
public:
    // Makes the request with listener as its listener.
    using Issue = std::function<void(DeviceCommands &device, QVHTTPListener *listener)>;
    // Hears how the request ended, after a failure has been told.
    using Ended = std::function<void(const RequestOutcome &outcome)>;

    struct Failure {
        Failure(QObject *where, QString notDone, UnsureChange perhaps = {})
            : window(where), message(std::move(notDone)), unsure(std::move(perhaps))
        {
        }
        QObject *window = nullptr; // where it is told: a window or a widget in it
        QString message;           // what was not done, as one sentence
        UnsureChange unsure;       // what may have been done when no answer came
    };

    // A command line for the device, under the user number usr. False when there is no device to ask
    // (none, or an offline project): nothing is sent. True when it is under way.
    static bool Send(DeviceCommands *device, const QString &command, const Failure &failure, qint64 usr = -1);
    // The same, and ended hears its outcome; only when it returns true.
    static bool Send(DeviceCommands *device, const QString &command, const Failure &failure, Ended ended);
    // Any request through issue, followed the same way.
    static bool Request(DeviceCommands *device, Issue issue, const Failure &failure, Ended ended = {});

    // A colour of a station (station and button -1 for every one) shown on the device, as a preview.
    static bool ShowStationColor(DeviceCommands *device, qint64 station, qint64 button, const QString &key,
                                 uint32_t colour, const Failure &failure);

    // A script's test line run on device while a window edits its running show; when none does, an
    // alert. True when the line went out, or is empty and could.
    static bool TestScript(DeviceCommands &device, const QString &script);

    void HTTP_Complete(const RequestOutcome &outcome, qint64 requestType, const QVariant &userData) override;

private:
    DeviceCommand(DeviceCommands &device, const Failure &failure, Ended ended);

    FaceLink<DeviceCommands> mDevice;
    QPointer<QObject> mWindow;
    QString mMessage;
    UnsureChange mUnsure;
    Ended mEnded;
    bool mFinished = false;
};
