#include "live/PlaybacksEditorPanel.h"

PlaybacksEditorPanel::PlaybacksEditorPanel(QWidget *parent)
    : QVLiveViewPanel(true, [](Brevant &device, QVHTTPListener *listener) { return device.RequestFadeEngineData(listener); }, 500, parent)
{
}
