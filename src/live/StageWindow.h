#pragma once
#include "live/QVMonitorWindow.h"
#include "live/StageEditorPanel.h"

// The stage: the channel levels the device outputs, in a window of its own.
class StageWindow : public QVMonitorWindow {
    Q_OBJECT
public:
    StageWindow();
    StageEditorPanel *StagePanel() const { return static_cast<StageEditorPanel *>(Panel()); }
};
