#include "live/PlaybacksWindow.h"

PlaybacksWindow::PlaybacksWindow() : QVMonitorWindow(new PlaybacksEditorPanel, false)
{
    // The page's own size, so its bar and scroll area have their room.
    resize(620, 400);
}
