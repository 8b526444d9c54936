#include "live/SystemLogWindow.h"

SystemLogWindow::SystemLogWindow() : QVMonitorWindow(new LogViewPanel, true) {}
