#pragma once
#include <QObject>
#include <QPointer>

#include "panels/PageDevice.h"

class Brevant;

// A device a page holds beyond one call, read as none once the device is gone. The page reaches it
// through its faces, or hands it on whole to a part of itself (a panel inside it), without seeing the
// device itself.
class DeviceLink final : public PageDevice {
public:
    DeviceLink(Brevant *device = nullptr);
    DeviceLink &operator=(Brevant *device);

    explicit operator bool() const { return !mDevice.isNull(); }

    DeviceStatus *deviceStatus() const override;
    DeviceCommands *deviceCommands() const override;
    DeviceSettings *deviceSettings() const override;
    DeviceRequestQueue *deviceRequests() const override;
    DeviceFiles *deviceFiles() const override;
    DeviceLiveData *deviceLiveData() const override;

private:
    // The whole device, only to hand out its faces.
    Brevant *data() const;

    QPointer<QObject> mDevice;
};
