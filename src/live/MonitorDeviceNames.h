#pragma once
#include <QString>
#include <functional>
#include <optional>

// How the network monitors name a sender: the navigator's device list answers with the name of
// the device at an address. The monitors keep no device; they ask anew for every datagram.
namespace MonitorDeviceNames {

using Lookup = std::function<std::optional<QString>(const QString &address)>;

// The application installs the navigator's lookup; tests install their own. Empty: no names.
void Install(Lookup lookup);
// The listed device's name at address; none when no device has that address.
std::optional<QString> NameAt(const QString &address);

} // namespace MonitorDeviceNames
