#include "live/StageWindow.h"

StageWindow::StageWindow() : QVMonitorWindow(new StageEditorPanel, false)
{
    // The page's own size, so its bar and scroll area have their room.
    resize(620, 400);
}
