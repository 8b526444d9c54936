#pragma once
#include "editors/stations/StationNamePanel.h"
#include "model/TriggerResource.h"

// The properties of a button or contact: its name so far.
class TriggerPropertiesPanel : public StationNamePanel<TriggerResource> {
    Q_OBJECT
public:
    explicit TriggerPropertiesPanel(QWidget *parent = nullptr) : StationNamePanel(QStringLiteral("Trigger"), parent) {}
};
