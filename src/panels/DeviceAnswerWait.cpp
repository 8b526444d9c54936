#include "panels/DeviceAnswerWait.h"

#include <QTimer>
#include <utility>

#include "device/DeviceStatus.h"

DeviceAnswerWait::DeviceAnswerWait(QObject *owner) : QObject(owner) {}

DeviceAnswerWait::~DeviceAnswerWait()
{
    Stop();
}

void DeviceAnswerWait::Wait(DeviceStatus *device, std::function<void()> then)
{
    Stop();
    mThen = std::move(then);
    if (!device) {
        QTimer::singleShot(0, this, [this] { SystemStatusChanged({}, false); });
        return;
    }
    mDevice = device;
    mJoining = true;
    device->SystemStatusObserverAdd(this, parent());
    mJoining = false;
}

void DeviceAnswerWait::SystemStatusChanged(SystemStatus, bool)
{
    if (mJoining || !mThen)
        return;
    const std::function<void()> then = std::exchange(mThen, {});
    Stop();
    then();
}

void DeviceAnswerWait::Stop()
{
    if (DeviceStatus *device = mDevice.Get())
        device->SystemStatusObserverRemove(this);
    mDevice = nullptr;
}
