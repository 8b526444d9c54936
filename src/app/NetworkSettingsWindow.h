#pragma once
#include "app/DeviceSettingsWindow.h"

// The network settings of a controller: filled from the device's cached network fields.
class NetworkSettingsWindow : public DeviceSettingsWindow {
    Q_OBJECT
public:
    explicit NetworkSettingsWindow(const std::shared_ptr<Brevant> &device, QWidget *parent = nullptr);
};

// The same for a touch-screen panel: one interface, its controller and its station.
class NetworkSettingsWindowTouchscreen : public DeviceSettingsWindow {
    Q_OBJECT
public:
    explicit NetworkSettingsWindowTouchscreen(const std::shared_ptr<Brevant> &device, QWidget *parent = nullptr);
};
