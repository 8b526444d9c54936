#include "app/NetworkSettingsWindow.h"

#include "device/Brevant.h"

NetworkSettingsWindow::NetworkSettingsWindow(const std::shared_ptr<Brevant> &device, QWidget *parent)
    : DeviceSettingsWindow(device, QStringLiteral("Network Settings"),
                           device ? device->deviceName + " (" + device->ipAddressA + ", " + device->subnetMaskA + ")"
                                  : QString(),
                           parent)
{
    setWindowFlags(windowFlags() | Qt::Sheet);
}

NetworkSettingsWindowTouchscreen::NetworkSettingsWindowTouchscreen(const std::shared_ptr<Brevant> &device,
                                                                   QWidget *parent)
    : DeviceSettingsWindow(device, QStringLiteral("Network Settings"),
                           device ? device->deviceName + " (" + device->ipAddressA + "), controller "
                                        + device->ipAddressB + ", station " + QString::number(device->tag)
                                  : QString(),
                           parent)
{
    setWindowFlags(windowFlags() | Qt::Sheet);
}
