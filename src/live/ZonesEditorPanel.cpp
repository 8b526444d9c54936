#include "live/ZonesEditorPanel.h"

ZonesEditorPanel::ZonesEditorPanel(QWidget *parent)
    : QVLiveViewPanel(false, [](Brevant &device, QVHTTPListener *listener) { return device.RequestZoneData(listener); }, 1000, parent)
{
}
