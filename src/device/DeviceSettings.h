#pragma once
#include <QtGlobal>

class QString;
class RequestReply;

// The settings a page changes on a device at once, while its user moves a control. Each request goes
// with its reply (never none), which hears how it ended. A setting moved again while its last request
// is under way waits for that one's end, and only the latest value waits: a later value replaces the
// one waiting, whose reply hears it was not sent (DeviceCodes::Superseded). The device is left at the
// last value asked for, whatever order the connections would have carried them in.
class DeviceSettings {
public:
    virtual void RequestSetAudioVolume(qint64 volume, RequestReply *reply) = 0;
    virtual void RequestSetLCDBacklight(qint64 level, RequestReply *reply) = 0;
    // What the display shows in one of its four fields (1 to 4).
    virtual void RequestSetLCDField(qint64 field, qint64 id, RequestReply *reply) = 0;
    // How far timecode may jump forward, in seconds, before playback skips the events between; 0
    // skips none. Sent as the command line that sets it.
    virtual void RequestSetTimecodeSkip(qint64 seconds, RequestReply *reply) = 0;
    // Which variables keep their values over a restart (nonvolatile) and which start anew; sent on
    // Apply, not while a control moves, so it waits for nothing.
    virtual void RequestSetVariableScope(const QString &volatileList, const QString &nonvolatileList,
                                         RequestReply *reply) = 0;

protected:
    ~DeviceSettings() = default;
};
