#pragma once
#include "device/Brevant.h"

// The identity of a device under test, set up after the device is made: an address known once a
// server listens, or what discovery would have announced. The program changes it only through
// the device's own calls.
struct IdentitySetup {
    static DeviceIdentity &Of(Brevant &device) { return device.mIdentity; }
};

inline DeviceIdentity &SetUpIdentity(Brevant &device)
{
    return IdentitySetup::Of(device);
}

// The same through a pointer of any kind.
template <typename Pointer>
DeviceIdentity &SetUpIdentity(const Pointer &device)
{
    return IdentitySetup::Of(*device);
}
