#include "live/ZonesWindow.h"

ZonesWindow::ZonesWindow() : QVMonitorWindow(new ZonesEditorPanel, false)
{
    // The page's own size, so its bar and scroll area have their room.
    resize(620, 400);
}
