#include "panels/ListRetry.h"

#include <utility>

#include "device/DeviceStatus.h"

ListRetry::ListRetry(std::function<void()> askAgain, QObject *parent) : QObject(parent), mAskAgain(std::move(askAgain))
{
}

ListRetry::~ListRetry()
{
    if (DeviceStatus *device = mDevice.Get())
        device->SystemStatusObserverRemove(this);
}

void ListRetry::Failed(bool onRetry)
{
    mWaiting = true;
    if (onRetry)
        mAwaitReturn = true;
    Watch();
}

void ListRetry::Watch()
{
    DeviceStatus *device = deviceStatus ? deviceStatus() : nullptr;
    if (!device || device->IsOffline() || device == mDevice.Get())
        return;
    if (DeviceStatus *old = mDevice.Get())
        old->SystemStatusObserverRemove(this);
    mDevice = device;
    mJoining = true;
    device->SystemStatusObserverAdd(this, nullptr);
    mJoining = false;
}

void ListRetry::Shown(bool shown)
{
    const bool again = shown && !mShown;
    mShown = shown;
    if (again && std::exchange(mReturnUnseen, false) && returned)
        returned();
    if (again && mWaiting)
        AskAgain();
}

void ListRetry::Follow()
{
    mFollowing = true;
    Watch();
}

void ListRetry::SystemStatusChanged(SystemStatus, bool)
{
    if (mJoining)
        return;
    if (std::exchange(mDeviceLost, false) && mFollowing) {
        if (!mShown)
            mReturnUnseen = true;
        else if (returned)
            returned();
    }
    if (!mWaiting || mAwaitReturn || !mShown)
        return;
    AskAgain();
}

void ListRetry::SystemStatusFailed(const RequestOutcome &, const QDateTime &)
{
    // Its next good record is the device answering again.
    mAwaitReturn = false;
    // Only a device that reached nobody may come back as another: an error page is an answer.
    if (DeviceStatus *device = mDevice.Get(); device && !device->IsAnswering())
        mDeviceLost = true;
}

void ListRetry::AskAgain()
{
    mWaiting = false;
    if (mAskAgain)
        mAskAgain();
}
