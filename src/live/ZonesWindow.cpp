#include "live/ZonesWindow.h"

ZonesWindow::ZonesWindow() : QVMonitorWindow(new ZonesEditorPanel, false) {}
