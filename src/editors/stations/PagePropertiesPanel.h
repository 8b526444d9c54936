#pragma once
#include "editors/stations/StationNamePanel.h"
#include "model/PageResource.h"

// The properties of a station's page: its name so far.
class PagePropertiesPanel : public StationNamePanel<PageResource> {
    Q_OBJECT
public:
    explicit PagePropertiesPanel(QWidget *parent = nullptr) : StationNamePanel(QStringLiteral("Page"), parent) {}
};
