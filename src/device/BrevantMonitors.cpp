// The live windows a device opens at most once each. The window classes live above the device
// layer; the device knows them only as objects the installed factory makes, shows and closes.
#include "device/Brevant.h"

#include <QEvent>

#include "core/Logging.h"

namespace {
// Keeps at most one live window for each monitor kind and device, made by a factory that is shared
// by all devices. Showing a kind again brings its window forward; a first showing makes it and
// puts the device's event filter on it. That filter sees the window close and calls the handler
// for its kind.
Brevant::MonitorWindowFactory &InstalledMonitorWindowFactory()
{
    static Brevant::MonitorWindowFactory factory;
    return factory;
}
} // namespace

Brevant::MonitorWindowFactory Brevant::InstallMonitorWindowFactory(MonitorWindowFactory factory)
{
    // Handing back the old factory lets the caller install it again later.
    MonitorWindowFactory previous = std::move(InstalledMonitorWindowFactory());
    InstalledMonitorWindowFactory() = std::move(factory);
    return previous;
}

void Brevant::ShowMonitorWindow(MonitorWindow kind)
{
    QPointer<QObject> &window = mMonitorWindows[int(kind)];
    // The QPointer turns null once the window is deleted, so the next call makes a new one.
    if (window) {
        if (const auto &bringForward = mMonitorWindowMakers[int(kind)].bringForward)
            bringForward(window);
        return;
    }
    // A copy: the factory may install another while it makes the window.
    const MonitorWindowFactory factory = InstalledMonitorWindowFactory();
    if (!factory) {
        qCWarning(lcDevice) << "no monitor window can be made: none are installed";
        return;
    }
    // Indexed by the kind's number, so the order must follow the MonitorWindow values. Stage on a
    // device named Desk gives "Stage (Desk)".
    static const char *const titles[] = {"CPU Info", "Front Panel", "Playbacks", "Stage", "System Clock",
                                         "System Log", "Timecode", "Variables", "Zones"};
    window = factory.make(kind, this,
                          QString::fromLatin1(titles[int(kind)]) + QStringLiteral(" (") + mIdentity.deviceName + u')');
    if (window) {
        // Kept for each window, so that it is shown and closed by the factory that made it, even
        // after another is installed.
        mMonitorWindowMakers[int(kind)] = factory;
        window->installEventFilter(this);
    }
}

void Brevant::CloseMonitorWindows()
{
    // A monitor window shows one device: it goes with it.
    for (size_t i = 0; i < mMonitorWindows.size(); ++i) {
        if (QObject *window = mMonitorWindows[i]) {
            // The filter comes off before closing, so this close does not run the DelegateClose
            // handlers.
            window->removeEventFilter(this);
            if (const auto &close = mMonitorWindowMakers[i].close)
                close(window);
        }
    }
}

bool Brevant::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Close) {
        for (int i = 0; i < int(mMonitorWindows.size()); ++i) {
            if (mMonitorWindows[i] != watched)
                continue;
            switch (MonitorWindow(i)) {
            case MonitorWindow::CPUInfo: DelegateCloseCPUInfoWindow(watched); break;
            case MonitorWindow::FrontPanel: DelegateCloseFrontPanelWindow(watched); break;
            case MonitorWindow::Playbacks: DelegateClosePlaybacksWindow(watched); break;
            case MonitorWindow::Stage: DelegateCloseStageWindow(watched); break;
            case MonitorWindow::SystemClock: DelegateCloseSystemClockWindow(watched); break;
            case MonitorWindow::SystemLog: DelegateCloseSystemLogWindow(watched); break;
            case MonitorWindow::Timecode: DelegateCloseTimecodeWindow(watched); break;
            case MonitorWindow::Variables: DelegateCloseVariablesWindow(watched); break;
            case MonitorWindow::Zones: DelegateCloseZonesWindow(watched); break;
            }
        }
    }
    // The close event is only observed: the base class returns false, and the window still
    // receives it.
    return QObject::eventFilter(watched, event);
}
