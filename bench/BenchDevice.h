#pragma once
#include <QString>
#include <memory>

#include "device/Brevant.h"

// A device at address as the transfer benchmarks use it: reached by address, never polled.
inline std::shared_ptr<Brevant> MakeBenchDevice(const QString &address)
{
    auto device = Brevant::MakeShared();
    device->model = -1; // no polls of its own
    device->ipAddress = address;
    device->isRemote = true;
    device->deviceName = "Bench";
    device->serialNumber = "QV2-1";
    return device;
}
