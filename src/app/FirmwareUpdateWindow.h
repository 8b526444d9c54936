#pragma once
#include <QString>
#include <memory>

class Brevant;
class QWidget;

// Firmware updates of a device.
class FirmwareUpdateWindow {
public:
    // Starts the update of device within parent; the caller does not wait for it.
    static void StartFirmwareUpdate(const std::shared_ptr<Brevant> &device, QWidget *parent);
    // Updates started in this run, for those that watch them.
    static int Started();
};
