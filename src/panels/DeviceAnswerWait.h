#pragma once
#include <QObject>
#include <functional>

#include "device/SystemStatusObserver.h"
#include "panels/FaceLink.h"

class DeviceStatus;

// Waits for a device that did not answer to answer again: the call runs once, at the next good status
// record the device's polls bring after Wait. Without a device to watch it runs at once, from the event
// loop. Waiting again before the call has run keeps the one call; the wait ends with its owner.
class DeviceAnswerWait : public QObject, public SystemStatusObserver {
    Q_OBJECT
public:
    explicit DeviceAnswerWait(QObject *owner);
    ~DeviceAnswerWait() override;

    void Wait(DeviceStatus *device, std::function<void()> then);
    bool Waiting() const { return bool(mThen); }

    void SystemStatusChanged(SystemStatus status, bool isActive) override;

private:
    void Stop();

    FaceLink<DeviceStatus> mDevice;
    std::function<void()> mThen;
    // The device shows a newcomer the record it has already: only a later one is an answer.
    bool mJoining = false;
};
