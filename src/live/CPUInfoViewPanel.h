#pragma once
#include "live/QVLiveViewPanel.h"

// The device's processor, memory and running services.
class CPUInfoViewPanel : public QVLiveViewPanel {
    Q_OBJECT
public:
    explicit CPUInfoViewPanel(QWidget *parent = nullptr);
};
