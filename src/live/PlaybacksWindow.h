#pragma once
#include "live/QVMonitorWindow.h"
#include "live/PlaybacksEditorPanel.h"

// The device's playbacks and their levels, in a window of its own.
class PlaybacksWindow : public QVMonitorWindow {
    Q_OBJECT
public:
    PlaybacksWindow();
    PlaybacksEditorPanel *PlaybacksPanel() const { return static_cast<PlaybacksEditorPanel *>(Panel()); }
};
