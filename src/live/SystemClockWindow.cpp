#include "live/SystemClockWindow.h"

#include <QEvent>
#include <algorithm>

#include "live/LeastSize.h"

namespace {

constexpr int kClockWindowWidth = 422;
constexpr int kClockWindowHeight = 368;

} // namespace

SystemClockWindow::SystemClockWindow() : QVMonitorWindow(new ClockViewPanel, true)
{
    // The designed height leaves the NTP line below the window's edge, where nobody can open it: the
    // window takes what its view needs, and follows the server list as it opens and closes.
    Panel()->installEventFilter(this);
    FitView();
}

bool SystemClockWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Panel() && event->type() == QEvent::DynamicPropertyChange)
        FitView();
    return QVMonitorWindow::eventFilter(watched, event);
}

void SystemClockWindow::FitView()
{
    setFixedSize(kClockWindowWidth, std::max(kClockWindowHeight, LeastSize::Of(Panel()).height()));
}
