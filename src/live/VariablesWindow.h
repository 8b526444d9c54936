#pragma once
#include "live/QVMonitorWindow.h"
#include "live/VariableViewPanel.h"

// The device's variables, in a window of its own.
class VariablesWindow : public QVMonitorWindow {
    Q_OBJECT
public:
    VariablesWindow();
    VariableViewPanel *VariablesPanel() const { return static_cast<VariableViewPanel *>(Panel()); }
};
