#pragma once
#include "live/QVLiveViewPanel.h"

// The timecode the device reads.
class TimecodeViewPanel : public QVLiveViewPanel {
    Q_OBJECT
public:
    explicit TimecodeViewPanel(QWidget *parent = nullptr);
};
