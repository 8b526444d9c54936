#pragma once
#include <QString>
#include <cstdint>

// Model ids as the devices report them: captions for the device list and the three generations.
namespace BrevantDeviceExtensions {

QString GetModelFromID(int64_t id);
// First generation: below 100.
bool IsBrevant1(int64_t id);
// Second generation: 100 to 4095.
bool IsBrevant2(int64_t id);
// Touch-screen panels: 4096 and above.
bool IsTessel(int64_t id);

// The same for a device object (any pointer to something with an identity); false for none.
template <typename Device>
    requires requires(const Device &device) { device->Identity().model; }
bool IsBrevant2(const Device &device)
{
    return !device ? false : IsBrevant2(int64_t(device->Identity().model));
}

template <typename Device>
    requires requires(const Device &device) { device->Identity().model; }
bool IsTessel(const Device &device)
{
    return !device ? false : IsTessel(int64_t(device->Identity().model));
}

} // namespace BrevantDeviceExtensions
