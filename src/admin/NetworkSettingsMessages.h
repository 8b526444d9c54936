#pragma once
#include <QString>
#include <cstdint>

// The two forms in which new network settings leave for a device, as text: the "#SET|" settings line
// of a controller (one or two LANs) and that of a touch-screen panel. Addresses travel as eight
// upper-case hexadecimal digits, flags as "1" or "0", fields joined by "|" with nothing after the last.
namespace NetworkSettingsMessages {

struct ControllerSettings {
    QString serialNumber;
    uint32_t ipA = 0;
    uint32_t subA = 0;
    uint32_t gateway = 0;
    bool dhcpA = false;
    QString name;
    int interfaces = 1; // 1 or 2; with 1 the B fields go out as zeros
    uint32_t ipB = 0;
    uint32_t subB = 0;
    bool dhcpB = false;
};

struct TouchscreenSettings {
    QString serialNumber;
    uint32_t ip = 0;
    uint32_t sub = 0;
    uint32_t gateway = 0;
    bool dhcp = false;
    QString name;
    QString controller; // as typed
    int64_t station = 0;
};

QString ControllerLine(const ControllerSettings &settings);
QString TouchscreenLine(const TouchscreenSettings &settings);

// A text fit for one field of a settings line: without "|" and control characters (line breaks),
// which would shift the fields after it.
QString FieldText(const QString &text);
// The same for an address typed into a field: digits and "." only.
QString AddressText(const QString &text);

} // namespace NetworkSettingsMessages
