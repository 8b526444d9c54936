#include "live/StageWindow.h"

StageWindow::StageWindow() : QVMonitorWindow(new StageEditorPanel, false) {}
