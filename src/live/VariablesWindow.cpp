#include "live/VariablesWindow.h"

VariablesWindow::VariablesWindow() : QVMonitorWindow(new VariableViewPanel, true) {}
