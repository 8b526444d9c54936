/*
 * Hosts a new status panel in a monitor window of fixed size.
 */
#include "live/FrontPanelWindow.h"

FrontPanelWindow::FrontPanelWindow() : QVMonitorWindow(new StatusViewPanel, true)
{
    setFixedSize(528, 248);
}
