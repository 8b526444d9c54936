#include <gtest/gtest.h>
#include <memory>

#include "device/Brevant.h"
#include "panels/DeviceLink.h"
#include "panels/QVEditorPanel.h"

namespace {

// The faces a page and a held link give are the device's own, and none once the device is gone: a
// page that outlives its device must never call into a deleted one.
TEST(PageDeviceTest, APageAndALinkReachTheDeviceThroughItsFacesUntilItGoes)
{
    auto device = std::make_unique<Brevant>();
    QVEditorPanel page;
    page.SetDevice(device.get());
    DeviceLink link(device.get());
    const PageDevice *holders[] = {&page, &link};

    for (const PageDevice *holder : holders) {
        EXPECT_EQ(holder->deviceStatus(), static_cast<DeviceStatus *>(device.get()));
        EXPECT_EQ(holder->deviceCommands(), static_cast<DeviceCommands *>(device.get()));
        EXPECT_EQ(holder->deviceSettings(), static_cast<DeviceSettings *>(device.get()));
        EXPECT_EQ(holder->deviceRequests(), static_cast<DeviceRequestQueue *>(device.get()));
        EXPECT_EQ(holder->deviceFiles(), static_cast<DeviceFiles *>(device.get()));
        EXPECT_EQ(holder->deviceLiveData(), static_cast<DeviceLiveData *>(device.get()));
    }
    link.deviceCommands()->SetCaptureSource(3);
    EXPECT_EQ(device->Identity().lastCaptureSource, 3);
    EXPECT_EQ(page.deviceCommands()->CaptureSource(), 3);

    device.reset();
    EXPECT_FALSE(link);
    for (const PageDevice *holder : holders) {
        EXPECT_EQ(holder->deviceStatus(), nullptr);
        EXPECT_EQ(holder->deviceCommands(), nullptr);
        EXPECT_EQ(holder->deviceSettings(), nullptr);
        EXPECT_EQ(holder->deviceRequests(), nullptr);
        EXPECT_EQ(holder->deviceFiles(), nullptr);
        EXPECT_EQ(holder->deviceLiveData(), nullptr);
    }
}

} // namespace
