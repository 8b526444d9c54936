#pragma once
#include "device/Brevant.h"

// The identity of a device under test, set up after the device is made: an address known once a
// server listens, or what discovery would have announced. The program changes it only through
// the device's own calls.
struct IdentitySetup {
    static DeviceIdentity &Of(Brevant &device) { return device.mIdentity; }
    static Brevant::CmdContext &ContextOf(Brevant &device) { return device.mContext; }
};

// The command context a test gives the device, as its poll would have brought it.
inline Brevant::CmdContext &SetUpContext(Brevant &device)
{
    return IdentitySetup::ContextOf(device);
}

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

// A controller of the second generation at address, reached there as one added by address but
// polled for its status as discovery would find it.
inline DeviceIdentity PolledController(const QString &address, const QString &serial = {})
{
    DeviceIdentity identity;
    identity.ipAddress = address;
    identity.isRemote = true;
    identity.model = 200;
    identity.serialNumber = serial;
    return identity;
}
