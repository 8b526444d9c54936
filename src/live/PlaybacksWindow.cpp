#include "live/PlaybacksWindow.h"

PlaybacksWindow::PlaybacksWindow() : QVMonitorWindow(new PlaybacksEditorPanel, false) {}
