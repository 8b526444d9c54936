#pragma once
#include "live/QVMonitorWindow.h"
#include "live/TimecodeViewPanel.h"

// The timecode the device reads, in a window of its own.
class TimecodeWindow : public QVMonitorWindow {
    Q_OBJECT
public:
    TimecodeWindow();
    TimecodeViewPanel *TimecodePanel() const { return static_cast<TimecodeViewPanel *>(Panel()); }
};
