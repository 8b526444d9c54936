#pragma once
#include <QString>
#include <QVariant>
#include <cstdint>

class DeviceStatus;
class QObject;
class QVHTTPListener;
struct CmdContext;

// The commands and command-side requests a page sends to a device: a script, the state of a cue
// stack, the recording in progress, the variables, and what the device's command line holds.
class DeviceCommands {
public:
    // The state of the device the commands go to: an offline project takes none.
    virtual const DeviceStatus &Status() const = 0;
    // Runs a script on the device; the listener hears how it ended.
    virtual void SendKelscript(const QString &text, QVHTTPListener *listener,
                               const QVariant &userData = {}, qint64 usr = -1) = 0;
    // Runs a line on the device while a window edits its running show; listener hears how it ended,
    // as every request's listener does: not sent (DeviceCodes::NotRunningShow) while no window edits
    // that show, and an empty line, which there is nothing to send of, as an empty answer.
    virtual void TestKelscript(const QString &text, QVHTTPListener *listener) = 0;
    // Shows a colour of a station (station and button -1 for every one) on the device, as a preview.
    virtual void RequestSetStationColor(qint64 station, qint64 button, const QString &key, uint32_t colour,
                                        QVHTTPListener *listener, qint64 userData) = 0;
    virtual void RequestCueStackInfo(QVHTTPListener *listener, const QString &name, bool cueStack,
                                     const QVariant &userData = {}) = 0;
    virtual void RequestRecordStreamInfo(QVHTTPListener *listener) = 0;
    // The values of the show's variables.
    virtual void RequestVariables(QVHTTPListener *listener, const QVariant &userData = {}) = 0;
    // The source the last capture recorded from, which the next capture offers first.
    virtual qint64 CaptureSource() const = 0;
    virtual void SetCaptureSource(qint64 source) = 0;
    // The last decoded command context; all zero until the first good reply.
    virtual const CmdContext &CommandContext() const = 0;

protected:
    ~DeviceCommands() = default;
};
