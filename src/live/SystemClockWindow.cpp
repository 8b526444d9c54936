#include "live/SystemClockWindow.h"

SystemClockWindow::SystemClockWindow() : QVMonitorWindow(new ClockViewPanel, true)
{
    setFixedSize(422, 368);
}
