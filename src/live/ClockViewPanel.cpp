#include "live/ClockViewPanel.h"

ClockViewPanel::ClockViewPanel(QWidget *parent)
    : QVLiveViewPanel(false, [](Brevant &device, QVHTTPListener *listener) { return device.RequestTimeInfo(listener); }, 1000, parent)
{
}
