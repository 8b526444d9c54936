#pragma once
#include "live/QVMonitorWindow.h"
#include "live/LogViewPanel.h"

// The device's system log, in a window of its own.
class SystemLogWindow : public QVMonitorWindow {
    Q_OBJECT
public:
    SystemLogWindow();
    LogViewPanel *LogPanel() const { return static_cast<LogViewPanel *>(Panel()); }
};
