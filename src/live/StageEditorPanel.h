#pragma once
#include "live/QVLiveViewPanel.h"

// The stage: the channel levels the device outputs.
class StageEditorPanel : public QVLiveViewPanel {
    Q_OBJECT
public:
    explicit StageEditorPanel(QWidget *parent = nullptr);
};
