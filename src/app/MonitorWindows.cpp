/*
 * Builds a device's monitor windows and supplies the callbacks that open, raise and close them.
 * Install packs the three operations into a factory; its make callback leads through Make to
 * NewWindow, which picks the class. The editor window whose show is displayed is looked up through
 * runningShowHost at each request, so it isn't fixed when the window is made.
 */
#include "app/MonitorWindows.h"

#include "live/CPUInfoWindow.h"
#include "live/FrontPanelWindow.h"
#include "live/PlaybacksWindow.h"
#include "live/StageWindow.h"
#include "live/SystemClockWindow.h"
#include "live/SystemLogWindow.h"
#include "live/TimecodeWindow.h"
#include "live/VariablesWindow.h"
#include "live/ZonesWindow.h"
#include "panels/PageHost.h"

namespace MonitorWindows {

namespace {
// Null for a value outside the listed kinds, which Make passes on. A new kind needs its case here.
QVMonitorWindow *NewWindow(Brevant::MonitorWindow kind)
{
    using K = Brevant::MonitorWindow;
    switch (kind) {
    case K::CPUInfo: return new CPUInfoWindow;
    case K::FrontPanel: return new FrontPanelWindow;
    case K::Playbacks: return new PlaybacksWindow;
    case K::Stage: return new StageWindow;
    case K::SystemClock: return new SystemClockWindow;
    case K::SystemLog: return new SystemLogWindow;
    case K::Timecode: return new TimecodeWindow;
    case K::Variables: return new VariablesWindow;
    case K::Zones: return new ZonesWindow;
    }
    return nullptr;
}
} // namespace

QWidget *Make(Brevant::MonitorWindow kind, Brevant *device, const QString &title,
              const RunningShowHost &runningShowHost)
{
    QVMonitorWindow *window = NewWindow(kind);
    if (!window)
        return nullptr;
    window->setWindowTitle(title);
    QVEditorPanel *panel = window->Panel();
    panel->SetDevice(device);
    if (runningShowHost) {
        // The device pointer is guarded because the window may outlive the device: once that is
        // gone, the lookup answers null instead of calling runningShowHost with a dangling
        // pointer.
        panel->SetHost(PageHostPointer::Following([runningShowHost, guard = QPointer<Brevant>(device)]() -> PageHost * {
            return guard ? runningShowHost(guard) : nullptr;
        }));
    }
    window->show();
    panel->Visible(true);
    panel->NotifyPanelDidBecomeActive();
    return window;
}

Brevant::MonitorWindowFactory Install(RunningShowHost runningShowHost)
{
    Brevant::MonitorWindowFactory factory;
    factory.make = [runningShowHost = std::move(runningShowHost)](Brevant::MonitorWindow kind, Brevant *device,
                                                                 const QString &title) -> QObject * {
        return Make(kind, device, title, runningShowHost);
    };
    factory.bringForward = [](QObject *window) {
        // The cast gives null for a null object or one that isn't a widget, and the call then does
        // nothing.
        if (auto *widget = qobject_cast<QWidget *>(window)) {
            widget->show();
            widget->raise();
            widget->activateWindow();
        }
    };
    factory.close = [](QObject *window) {
        if (auto *widget = qobject_cast<QWidget *>(window))
            widget->close();
    };
    return Brevant::InstallMonitorWindowFactory(std::move(factory));
}

} // namespace MonitorWindows
