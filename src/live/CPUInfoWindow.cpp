#include "live/CPUInfoWindow.h"

CPUInfoWindow::CPUInfoWindow() : QVMonitorWindow(new CPUInfoViewPanel, true) {}
