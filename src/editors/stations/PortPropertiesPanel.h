#pragma once
#include "editors/stations/StationNamePanel.h"
#include "model/PortResource.h"

// The properties of a station's serial port: its name so far.
class PortPropertiesPanel : public StationNamePanel<PortResource> {
    Q_OBJECT
public:
    explicit PortPropertiesPanel(QWidget *parent = nullptr) : StationNamePanel(QStringLiteral("Port"), parent) {}
};
