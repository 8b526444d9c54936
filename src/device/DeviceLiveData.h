#pragma once
#include <QtGlobal>

#include "device/MonitorWindow.h"

class RequestReply;

// The records a live view polls a device for while it is shown: the levels it puts out or takes in,
// its fade engine, its zones, its processor, log, clock and timecode; and the monitor windows that
// show them apart from any show. Each request goes with its reply, which hears the record.
class DeviceLiveData {
public:
    virtual void RequestDMXInput(RequestReply *reply) = 0;
    // The levels of one playback (1 to 32).
    virtual void RequestPlaybackValues(RequestReply *reply, qint64 playback) = 0;
    virtual void RequestPlaybackOutput(RequestReply *reply) = 0;
    virtual void RequestFadeEngineData(RequestReply *reply) = 0;
    virtual void RequestZoneData(RequestReply *reply) = 0;
    // The device's processor load, its log, its clock and the timecode it reads.
    virtual void RequestCPUInfo(RequestReply *reply) = 0;
    virtual void RequestSystemLog(RequestReply *reply) = 0;
    virtual void RequestTimeStatus(RequestReply *reply) = 0;
    virtual void RequestSMPTEInfo(RequestReply *reply) = 0;
    // Opens the device's monitor window of a kind, or brings the one open forward.
    virtual void ShowMonitorWindow(MonitorWindow kind) = 0;

protected:
    ~DeviceLiveData() = default;
};
