#pragma once
#include <QString>
#include <cstdint>

class DeviceStatus;
class RequestReply;
struct CmdContext;

// The commands and command-side requests a page sends to a device: a script, the state of a cue
// stack, the recording in progress, the variables, and what the device's command line holds. Each
// request goes with its reply (never none), which hears how it ended.
class DeviceCommands {
public:
    // The state of the device the commands go to: an offline project takes none.
    virtual const DeviceStatus &Status() const = 0;
    // Runs a script on the device under the user number usr.
    virtual void SendKelscript(const QString &text, RequestReply *reply, qint64 usr = -1) = 0;
    // Runs a line on the device while a window edits its running show; the reply hears how it ended,
    // as every request's does: not sent (DeviceCodes::NotRunningShow) while no window edits that
    // show, and an empty line, which there is nothing to send of, as an empty answer.
    virtual void TestKelscript(const QString &text, RequestReply *reply) = 0;
    // Shows a colour of a station (station and button -1 for every one) on the device, as a preview.
    // Each colour of each station and button is a setting of its own (see DeviceSettings): the
    // device is left at the last one asked for.
    virtual void RequestSetStationColor(qint64 station, qint64 button, const QString &key, uint32_t colour,
                                        RequestReply *reply) = 0;
    virtual void RequestCueStackInfo(RequestReply *reply, const QString &name, bool cueStack) = 0;
    virtual void RequestRecordStreamInfo(RequestReply *reply) = 0;
    // The values of the show's variables.
    virtual void RequestVariables(RequestReply *reply) = 0;
    // The source the last capture recorded from, which the next capture offers first.
    virtual qint64 CaptureSource() const = 0;
    virtual void SetCaptureSource(qint64 source) = 0;
    // The last decoded command context; all zero until the first good reply.
    virtual const CmdContext &CommandContext() const = 0;

protected:
    ~DeviceCommands() = default;
};
