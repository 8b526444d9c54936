#pragma once
#include <QObject>
#include <QString>
#include <functional>

#include "device/DeviceErrorText.h"
#include "device/RequestReply.h"

class DeviceCommands;
class RequestOutcome;

// A request the user asked for, followed to its end by a reply of its own. When it is lost (the
// device did not answer, answered with an error status, or could not be reached) the user is told
// once, in the window where it was asked for, from the event loop; one that went out unanswered may
// have been carried out, and the user is told so rather than that it was not. A request made while
// every connection is busy waits for one, in the order made, until its time is up; one still waiting
// then is never sent, and the user is told that it was not. One with no device to go to (none, or an
// offline project) is not sent and not told: its end hears that, from the event loop, like any other.
class DeviceCommand {
public:
    // Makes the request with reply as its listener.
    using Issue = std::function<void(DeviceCommands &device, RequestReply *reply)>;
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

    // A command line for the device, under the user number usr.
    static void Send(DeviceCommands *device, const QString &command, const Failure &failure, qint64 usr = -1);
    // The same, and ended hears its outcome.
    static void Send(DeviceCommands *device, const QString &command, const Failure &failure, Ended ended);
    // Any request through issue, followed the same way.
    static void Request(DeviceCommands *device, Issue issue, const Failure &failure, Ended ended = {});
    // A setting shown on the device as the user moves a control (how timecode skips, a colour on the
    // stations), followed the same way, but as the failure's window's own: one still waiting behind
    // the last of its setting when that window closes is never sent. A failure is told once in a
    // window until a preview of the same sentence goes through there again (the user moving a control
    // would otherwise meet a message per step); the rest are logged, as Apply still stores the value.
    static void Preview(DeviceCommands *device, Issue issue, const Failure &failure);

    // A colour of a station (station and button -1 for every one) shown on the device, as a preview.
    // One picked while the last of that colour is under way waits for it, and a later pick replaces
    // it unsent and untold (see DeviceCommands::RequestSetStationColor). A preview (see Preview).
    static void ShowStationColor(DeviceCommands *device, qint64 station, qint64 button, const QString &key,
                                 uint32_t colour, const Failure &failure);

    // A script's test line run on device while a window edits its running show, a failure told over
    // window as a command's is; when no window edits it, an alert once the device has declined it.
    // True when a test can be run: a window edits the running show (what an empty line asks, to offer
    // the test).
    static bool TestScript(DeviceCommands &device, const QString &script, QObject *window);

private:
    static void Follow(QObject *owner, DeviceCommands *device, Issue issue, const Failure &failure, Ended ended,
                       bool preview = false);
};
