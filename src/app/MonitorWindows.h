#pragma once
#include <functional>

#include "device/Brevant.h"

class PageHost;
class QWidget;

// The device's monitor windows, made for the device object on request.
namespace MonitorWindows {

// The editor window whose show a device's monitor windows show: the one editing the show the device
// runs, looked up each time a view asks, since another window may edit it by then.
using RunningShowHost = std::function<PageHost *(Brevant *device)>;

// The window of kind for device: titled, its panel given the device and a host that follows
// runningShowHost, shown and activated.
QWidget *Make(Brevant::MonitorWindow kind, Brevant *device, const QString &title,
              const RunningShowHost &runningShowHost);
// Lets every device object open its monitor windows; answers the factory it replaced. Without
// runningShowHost the windows show no show's names.
Brevant::MonitorWindowFactory Install(RunningShowHost runningShowHost = {});

} // namespace MonitorWindows
