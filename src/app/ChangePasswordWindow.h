#pragma once
#include "app/DeviceSettingsWindow.h"
#include "platform/Application.h"

// The password of a device: labelled with the device's name and address; "None" stands for the
// current password of a device that has none.
class ChangePasswordWindow : public DeviceSettingsWindow {
    Q_OBJECT
public:
    explicit ChangePasswordWindow(const std::shared_ptr<Brevant> &device, QWidget *parent = nullptr);

private:
    // Discovery and status polls wait while the password changes.
    platform::Application::PollingPause mPollingPause;
};
