#pragma once
#include "live/LiveMonitorPanel.h"
#include "live/ZonesContainer.h"

// The device's zones, their presets and joins, live.
class ZonesEditorPanel : public LiveMonitorPanel {
    Q_OBJECT
public:
    explicit ZonesEditorPanel(QWidget *parent = nullptr);
    ZonesContainer *Panel() const { return static_cast<ZonesContainer *>(Container()); }

protected:
    LiveContainer *MakeContainer() override;
};
