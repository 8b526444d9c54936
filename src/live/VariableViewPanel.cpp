#include "live/VariableViewPanel.h"

VariableViewPanel::VariableViewPanel(QWidget *parent)
    : QVLiveViewPanel(true, [](Brevant &device, QVHTTPListener *listener) { return device.RequestVariables(listener); }, 1000, parent)
{
}
