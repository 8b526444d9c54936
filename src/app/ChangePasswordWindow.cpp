#include "app/ChangePasswordWindow.h"

#include "device/Brevant.h"

ChangePasswordWindow::ChangePasswordWindow(const std::shared_ptr<Brevant> &device, QWidget *parent)
    : DeviceSettingsWindow(device, QStringLiteral("Change Password"),
                           device ? "Password for " + device->deviceName + " (" + device->ipAddress + "):"
                                        + (device->hasPassword ? QString() : QStringLiteral(" None"))
                                  : QString(),
                           parent)
{
}
