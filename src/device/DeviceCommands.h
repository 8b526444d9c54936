#pragma once
#include <QString>
#include <QVariant>

#include "device/RequestSent.h"

class QVHTTPListener;
struct CmdContext;

// The commands and command-side requests a page sends to a device: a script, the state of a cue
// stack, the recording in progress, the variables, and what the device's command line holds.
class DeviceCommands {
public:
    // Runs a script on the device; the listener, when there is one, hears the outcome.
    virtual RequestSent SendKelscript(const QString &text, QVHTTPListener *listener = nullptr,
                                      const QVariant &userData = {}, qint64 usr = -1) = 0;
    virtual RequestSent RequestCueStackInfo(QVHTTPListener *listener, const QString &name, bool cueStack,
                                            const QVariant &userData = {}) = 0;
    virtual RequestSent RequestRecordStreamInfo(QVHTTPListener *listener) = 0;
    // The values of the show's variables.
    virtual RequestSent RequestVariables(QVHTTPListener *listener, const QVariant &userData = {}) = 0;
    // The source the last capture recorded from, which the next capture offers first.
    virtual qint64 CaptureSource() const = 0;
    virtual void SetCaptureSource(qint64 source) = 0;
    // The last decoded command context; all zero until the first good reply.
    virtual const CmdContext &CommandContext() const = 0;

protected:
    ~DeviceCommands() = default;
};
