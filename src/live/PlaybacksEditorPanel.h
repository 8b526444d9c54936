#pragma once
#include "live/QVLiveViewPanel.h"

// The device's playbacks and their levels.
class PlaybacksEditorPanel : public QVLiveViewPanel {
    Q_OBJECT
public:
    explicit PlaybacksEditorPanel(QWidget *parent = nullptr);
};
