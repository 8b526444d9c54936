#pragma once

#include "device/Brevant.h"

// Receives every status record a device decodes. Implementers are QObjects.
class SystemStatusObserver {
public:
    virtual ~SystemStatusObserver() = default;
    virtual void SystemStatusChanged(Brevant::SystemStatus status, bool isActive) = 0;
};
