#include "live/MonitorDeviceNames.h"

namespace MonitorDeviceNames {

namespace {
Lookup &InstalledDeviceNameLookup()
{
    static Lookup lookup;
    return lookup;
}
} // namespace

void Install(Lookup lookup)
{
    InstalledDeviceNameLookup() = std::move(lookup);
}

std::optional<QString> NameAt(const QString &address)
{
    const Lookup &lookup = InstalledDeviceNameLookup();
    return lookup ? lookup(address) : std::nullopt;
}

} // namespace MonitorDeviceNames
