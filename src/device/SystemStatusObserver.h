#pragma once

#include <QDateTime>

#include "device/RequestOutcome.h"
#include "device/SystemStatus.h"

// Receives every status record a device decodes. Implementers are QObjects.
class SystemStatusObserver {
public:
    virtual ~SystemStatusObserver() = default;
    virtual void SystemStatusChanged(SystemStatus status, bool isActive) = 0;
    // The device's status poll failed as failure says (or brought no record it could read): the
    // last record, from lastGoodStatus, is old now. The next good record ends it.
    virtual void SystemStatusFailed(const RequestOutcome &failure, const QDateTime &lastGoodStatus)
    {
        Q_UNUSED(failure)
        Q_UNUSED(lastGoodStatus)
    }
};
