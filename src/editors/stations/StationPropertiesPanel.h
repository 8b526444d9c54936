#pragma once
#include "editors/stations/StationNamePanel.h"
#include "model/StationResource.h"

// The properties of a station: its name so far.
class StationPropertiesPanel : public StationNamePanel<StationResource> {
    Q_OBJECT
public:
    explicit StationPropertiesPanel(QWidget *parent = nullptr) : StationNamePanel(QStringLiteral("Station"), parent) {}
};
