#pragma once
#include "live/QVLiveViewPanel.h"

// The device's zones.
class ZonesEditorPanel : public QVLiveViewPanel {
    Q_OBJECT
public:
    explicit ZonesEditorPanel(QWidget *parent = nullptr);
};
