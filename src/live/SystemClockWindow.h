#pragma once
#include "live/QVMonitorWindow.h"
#include "live/ClockViewPanel.h"

// The device's clock, in a window of its own.
class SystemClockWindow : public QVMonitorWindow {
    Q_OBJECT
public:
    SystemClockWindow();
    ClockViewPanel *ClockPanel() const { return static_cast<ClockViewPanel *>(Panel()); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FitView();
};
