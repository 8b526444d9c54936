#pragma once
#include "device/Brevant.h"

class QWidget;

// The device's monitor windows, made for the device object on request.
namespace MonitorWindows {

// The window of kind for device: titled, its panel given the device, shown and activated.
QWidget *Make(Brevant::MonitorWindow kind, Brevant *device, const QString &title);
// Lets every device object open its monitor windows; answers the factory it replaced.
Brevant::MonitorWindowFactory Install();

} // namespace MonitorWindows
