#pragma once
#include "live/QVLiveViewPanel.h"

// The device's front panel: display text and indicators.
class StatusViewPanel : public QVLiveViewPanel {
    Q_OBJECT
public:
    explicit StatusViewPanel(QWidget *parent = nullptr);
};
