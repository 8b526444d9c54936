#include "live/TimecodeViewPanel.h"

TimecodeViewPanel::TimecodeViewPanel(QWidget *parent)
    : QVLiveViewPanel(false, [](Brevant &device, QVHTTPListener *listener) { return device.RequestSMPTEInfo(listener); }, 250, parent)
{
}
