/*
 * Hosts a log view in a window that opens larger than its least size.
 */
#include "live/SystemLogWindow.h"

SystemLogWindow::SystemLogWindow() : QVMonitorWindow(new LogViewPanel, true)
{
    resize(620, 430);
    setMinimumSize(380, 180);
}
