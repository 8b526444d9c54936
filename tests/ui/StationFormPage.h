#pragma once
#include <cstdint>

#include "editors/stations/forms/StationFormHost.h"
#include "panels/QVEditorPanel.h"

// A page that shows one of the Stations page's forms on its own: the device and the window are the
// page's, as the Stations page hands on its own; the station and page shown are what the test says.
class StationFormPage : public QVEditorPanel, public StationFormHost {
public:
    using QVEditorPanel::QVEditorPanel;

    const PageDevice &pageDevice() const override { return *this; }
    const PageWindow &pageWindow() const override { return *this; }
    int64_t CurrentStationID() const override { return station; }
    int64_t CurrentPageID() const override { return stationPage; }
    bool IsVariableButtonStation() const override { return variableButtons; }
    int64_t newResource() const override { return newStation; }
    QVPageMenu *PageMenu() const override { return nullptr; }

    int64_t station = 0;
    int64_t stationPage = 0;
    bool variableButtons = false;
    int64_t newStation = -1;
};
