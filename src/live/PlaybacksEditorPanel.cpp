#include "live/PlaybacksEditorPanel.h"

PlaybacksEditorPanel::PlaybacksEditorPanel(QWidget *parent) : LiveMonitorPanel(parent) {}

LiveContainer *PlaybacksEditorPanel::MakeContainer()
{
    return new PlaybackContainer;
}
