/*
 * Hosts a new variables panel in a resizable window with a minimum size.
 */
#include "live/VariablesWindow.h"

VariablesWindow::VariablesWindow() : QVMonitorWindow(new VariableViewPanel, true)
{
    resize(300, 400);
    setMinimumSize(220, 130);
}
