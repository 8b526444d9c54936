#pragma once
#include "live/QVLiveViewPanel.h"

// The device's clock.
class ClockViewPanel : public QVLiveViewPanel {
    Q_OBJECT
public:
    explicit ClockViewPanel(QWidget *parent = nullptr);
};
