#pragma once
#include <QtGlobal>

class QString;


class QVHTTPListener;

// The settings a page changes on a device at once, while its user moves a control.
class DeviceSettings {
public:
    virtual void RequestSetAudioVolume(qint64 volume, QVHTTPListener *listener, qint64 userData) = 0;
    virtual void RequestSetLCDBacklight(qint64 level, QVHTTPListener *listener, qint64 userData) = 0;
    virtual void RequestSetLCDField(qint64 field, qint64 id, QVHTTPListener *listener, qint64 userData) = 0;
    // Which variables keep their values over a restart (nonvolatile) and which start anew.
    virtual void RequestSetVariableScope(const QString &volatileList, const QString &nonvolatileList,
                                         QVHTTPListener *listener, qint64 userData) = 0;

protected:
    ~DeviceSettings() = default;
};
