#pragma once

#include "device/SystemStatus.h"

// Receives every status record a device decodes. Implementers are QObjects.
class SystemStatusObserver {
public:
    virtual ~SystemStatusObserver() = default;
    virtual void SystemStatusChanged(SystemStatus status, bool isActive) = 0;
};
