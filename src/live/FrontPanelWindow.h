#pragma once
#include "live/QVMonitorWindow.h"
#include "live/StatusViewPanel.h"

// The device's front panel: display text and indicators, in a window of its own.
class FrontPanelWindow : public QVMonitorWindow {
    Q_OBJECT
public:
    FrontPanelWindow();
    StatusViewPanel *StatusPanel() const { return static_cast<StatusViewPanel *>(Panel()); }
};
