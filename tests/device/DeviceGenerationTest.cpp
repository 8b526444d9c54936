#include <QPointer>
#include <gtest/gtest.h>
#include <memory>

#include "IdentitySetup.h"
#include "core/BrevantDeviceExtensions.h"
#include "device/Brevant.h"

// The generation tests read the device object's model id, however the device is held.
TEST(DeviceGeneration, ReadsTheDeviceModel)
{
    auto device = std::make_shared<Brevant>();
    SetUpIdentity(device).model = 0xB0;
    EXPECT_TRUE(BrevantDeviceExtensions::IsBrevant2(device));
    EXPECT_FALSE(BrevantDeviceExtensions::IsTessel(device.get()));
    SetUpIdentity(device).model = 4112;
    EXPECT_TRUE(BrevantDeviceExtensions::IsTessel(QPointer<Brevant>(device.get())));
    EXPECT_FALSE(BrevantDeviceExtensions::IsBrevant2(std::shared_ptr<Brevant>()));
    EXPECT_FALSE(BrevantDeviceExtensions::IsTessel(QPointer<Brevant>()));
}
