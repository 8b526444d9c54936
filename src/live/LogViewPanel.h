#pragma once
#include "live/QVLiveViewPanel.h"

// The device's system log.
class LogViewPanel : public QVLiveViewPanel {
    Q_OBJECT
public:
    explicit LogViewPanel(QWidget *parent = nullptr);
};
