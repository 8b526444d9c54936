#include "live/CPUInfoViewPanel.h"

CPUInfoViewPanel::CPUInfoViewPanel(QWidget *parent)
    : QVLiveViewPanel(true, [](Brevant &device, QVHTTPListener *listener) { return device.RequestCPUInfo(listener, 0); }, 1000, parent)
{
}
