#pragma once
#include "live/QVMonitorWindow.h"
#include "live/ZonesEditorPanel.h"

// The device's zones, in a window of its own.
class ZonesWindow : public QVMonitorWindow {
    Q_OBJECT
public:
    ZonesWindow();
    ZonesEditorPanel *ZonesPanel() const { return static_cast<ZonesEditorPanel *>(Panel()); }
};
