#pragma once
#include <QVariant>
#include <QtGlobal>

#include "device/MonitorWindow.h"

class QVHTTPListener;

// The records a live view polls a device for while it is shown: the levels it puts out or takes in,
// its fade engine, its zones, its processor, log, clock and timecode; and the monitor windows that
// show them apart from any show.
class DeviceLiveData {
public:
    virtual void RequestDMXInput(QVHTTPListener *listener, qint64 userData) = 0;
    // The levels of one playback (1 to 32).
    virtual void RequestPlaybackValues(QVHTTPListener *listener, qint64 playback) = 0;
    virtual void RequestPlaybackOutput(QVHTTPListener *listener, qint64 userData) = 0;
    virtual void RequestFadeEngineData(QVHTTPListener *listener, const QVariant &userData = {}) = 0;
    virtual void RequestZoneData(QVHTTPListener *listener, const QVariant &userData = {}) = 0;
    // The device's processor load, its log, its clock and the timecode it reads.
    virtual void RequestCPUInfo(QVHTTPListener *listener, qint64 userData) = 0;
    virtual void RequestSystemLog(QVHTTPListener *listener, const QVariant &userData = {}) = 0;
    virtual void RequestTimeStatus(QVHTTPListener *listener, const QVariant &userData = {}) = 0;
    virtual void RequestSMPTEInfo(QVHTTPListener *listener, const QVariant &userData = {}) = 0;
    // Opens the device's monitor window of a kind, or brings the one open forward.
    virtual void ShowMonitorWindow(MonitorWindow kind) = 0;

protected:
    ~DeviceLiveData() = default;
};
