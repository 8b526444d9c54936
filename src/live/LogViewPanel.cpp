#include "live/LogViewPanel.h"

LogViewPanel::LogViewPanel(QWidget *parent)
    : QVLiveViewPanel(true, [](Brevant &device, QVHTTPListener *listener) { return device.RequestSystemLog(listener); }, 3000, parent)
{
}
