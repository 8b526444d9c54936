#pragma once
#include "live/QVLiveViewPanel.h"

// The device's variables.
class VariableViewPanel : public QVLiveViewPanel {
    Q_OBJECT
public:
    explicit VariableViewPanel(QWidget *parent = nullptr);
};
