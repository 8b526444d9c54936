#include "panels/DeviceLink.h"

#include "device/Brevant.h"

DeviceLink::DeviceLink(Brevant *device) : mDevice(device) {}

DeviceLink &DeviceLink::operator=(Brevant *device)
{
    mDevice = device;
    return *this;
}

Brevant *DeviceLink::data() const
{
    return static_cast<Brevant *>(mDevice.data());
}

DeviceStatus *DeviceLink::deviceStatus() const
{
    return data();
}

DeviceCommands *DeviceLink::deviceCommands() const
{
    return data();
}

DeviceSettings *DeviceLink::deviceSettings() const
{
    return data();
}

DeviceRequestQueue *DeviceLink::deviceRequests() const
{
    return data();
}

DeviceFiles *DeviceLink::deviceFiles() const
{
    return data();
}

DeviceLiveData *DeviceLink::deviceLiveData() const
{
    return data();
}
