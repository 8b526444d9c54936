#pragma once
#include "live/QVMonitorWindow.h"
#include "live/CPUInfoViewPanel.h"

// The device's processor, memory and running services, in a window of its own.
class CPUInfoWindow : public QVMonitorWindow {
    Q_OBJECT
public:
    CPUInfoWindow();
    CPUInfoViewPanel *CPUInfoPanel() const { return static_cast<CPUInfoViewPanel *>(Panel()); }
};
