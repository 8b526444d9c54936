#pragma once
#include "editors/stations/StationNamePanel.h"
#include "model/OutputResource.h"

// The properties of a station's output: its name so far.
class OutputPropertiesPanel : public StationNamePanel<OutputResource> {
    Q_OBJECT
public:
    explicit OutputPropertiesPanel(QWidget *parent = nullptr) : StationNamePanel(QStringLiteral("Output"), parent) {}
};
