#pragma once
#include <QVariant>
#include <QtGlobal>

#include "device/RequestSent.h"

class QVHTTPListener;

// The records a live view polls a device for while it is shown: the levels it puts out or takes in,
// its fade engine, its zones.
class DeviceLiveData {
public:
    virtual RequestSent RequestDMXInput(QVHTTPListener *listener, qint64 userData) = 0;
    // The levels of one playback (1 to 32).
    virtual RequestSent RequestPlaybackValues(QVHTTPListener *listener, qint64 playback) = 0;
    virtual RequestSent RequestPlaybackOutput(QVHTTPListener *listener, qint64 userData) = 0;
    virtual RequestSent RequestFadeEngineData(QVHTTPListener *listener, const QVariant &userData = {}) = 0;
    virtual RequestSent RequestZoneData(QVHTTPListener *listener, const QVariant &userData = {}) = 0;

protected:
    ~DeviceLiveData() = default;
};
