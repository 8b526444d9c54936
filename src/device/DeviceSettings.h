#pragma once
#include <QtGlobal>

class QString;

#include "device/RequestSent.h"

class QVHTTPListener;

// The settings a page changes on a device at once, while its user moves a control.
class DeviceSettings {
public:
    virtual RequestSent RequestSetAudioVolume(qint64 volume, QVHTTPListener *listener, qint64 userData) = 0;
    virtual RequestSent RequestSetLCDBacklight(qint64 level, QVHTTPListener *listener, qint64 userData) = 0;
    virtual RequestSent RequestSetLCDField(qint64 field, qint64 id, QVHTTPListener *listener, qint64 userData) = 0;
    // Which variables keep their values over a restart (nonvolatile) and which start anew.
    virtual RequestSent RequestSetVariableScope(const QString &volatileList, const QString &nonvolatileList,
                                                QVHTTPListener *listener, qint64 userData) = 0;

protected:
    ~DeviceSettings() = default;
};
