/*
 * Hosts a new timecode panel in a window of fixed size.
 */
#include "live/TimecodeWindow.h"

TimecodeWindow::TimecodeWindow() : QVMonitorWindow(new TimecodeViewPanel, true)
{
    setFixedSize(468, 159);
}
