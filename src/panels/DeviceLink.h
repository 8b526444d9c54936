#pragma once
#include <QObject>
#include <QPointer>

#include "panels/PageDevice.h"

class Brevant;

// A device a page holds beyond one call, read as none once the device is gone. The page reaches it
// through its faces, or hands it on whole to a panels helper, without seeing the device itself.
class DeviceLink final : public PageDevice {
public:
    DeviceLink(Brevant *device = nullptr);
    DeviceLink &operator=(Brevant *device);

    Brevant *data() const;
    operator Brevant *() const { return data(); }
    Brevant *operator->() const { return data(); }

    DeviceStatus *deviceStatus() const override;
    DeviceCommands *deviceCommands() const override;
    DeviceSettings *deviceSettings() const override;
    DeviceRequestQueue *deviceRequests() const override;

private:
    QPointer<QObject> mDevice;
};
