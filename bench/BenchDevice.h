#pragma once
#include <QString>
#include <memory>

#include "device/Brevant.h"

// A device at address as the transfer benchmarks use it: reached by address, never polled.
inline std::shared_ptr<Brevant> MakeBenchDevice(const QString &address)
{
    DeviceIdentity identity = DeviceIdentity::AddedByAddress(address);
    identity.deviceName = "Bench";
    identity.serialNumber = "QV2-1";
    auto device = Brevant::MakeShared(identity);
    return device;
}
