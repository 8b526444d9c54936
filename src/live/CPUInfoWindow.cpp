/*
 * Puts a new CPUInfoViewPanel in a monitor window that can shrink from its first size but not grow
 * beyond it.
 */
#include "live/CPUInfoWindow.h"

CPUInfoWindow::CPUInfoWindow() : QVMonitorWindow(new CPUInfoViewPanel, true)
{
    resize(620, 360);
    setMinimumSize(400, 160);
    setMaximumSize(620, 360);
}
