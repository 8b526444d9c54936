#include "live/StageEditorPanel.h"

StageEditorPanel::StageEditorPanel(QWidget *parent)
    : QVLiveViewPanel(false, [](Brevant &device, QVHTTPListener *listener) { return device.RequestPlaybackOutput(listener, 0); }, 500, parent)
{
}
