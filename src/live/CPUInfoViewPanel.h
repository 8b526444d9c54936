#pragma once
#include <QPointer>

#include "device/RequestOutcome.h"
#include "device/SystemStatusObserver.h"
#include "live/LivePollReply.h"
#include "panels/FaceLink.h"
#include "panels/LivePoller.h"
#include "panels/QVEditorPanel.h"

class BarGraph;
class LEDIndicator;
class ModifierKeyDetector;
class QLabel;
namespace platform {
class ProgressWheel;
}

// The device's health: uptime, load averages and memory in use, asked for at once and every 5 s
// while active (one request at a time), and the twelve service processes as the status record
// reports them; Option shows the processes' own names.
class CPUInfoViewPanel : public QVEditorPanel, public SystemStatusObserver {
    Q_OBJECT
public:
    explicit CPUInfoViewPanel(QWidget *parent = nullptr);
    ~CPUInfoViewPanel() override;

    // The periods new views take: at activation, then every 5 s; tests shorten them.
    static LivePollPeriods &PollPeriods();

    void ActivatePanel();
    void DeactivatePanel();
    bool IsActive() const { return mPoller.IsRunning(); }
    LivePoller &Poller() { return mPoller; }

    void SystemStatusChanged(SystemStatus status, bool isActive) override;
    // The answer to a poll: the record shown, or the failure.
    void TakeCPUInfo(const RequestOutcome &outcome);

    QLabel *UptimeLabel = nullptr;
    QLabel *LoadLabels[3] = {};
    BarGraph *LoadBars[3] = {};
    BarGraph *MemoryBar = nullptr;
    QLabel *MemoryLabel = nullptr;
    QLabel *MemoryUsageLabel = nullptr;
    platform::ProgressWheel *LoadIndicator = nullptr;
    // The process lamps and their labels by bit, 0 to 11.
    LEDIndicator *ProcessLEDs[12] = {};
    QLabel *ProcessLabels[12] = {};
    ModifierKeyDetector *KeyDetector = nullptr;

protected:
    void Event_PanelDidBecomeActive() override { ActivatePanel(); }
    void Event_PanelWillBecomeInactive() override { DeactivatePanel(); }

private:
    bool RequestCPUInfo();
    void KeyDetector_OptionDown();
    void KeyDetector_OptionUp();

    LivePoller mPoller;
    LivePollReply mPoll;
    FaceLink<DeviceStatus> mObserved;
    FaceLink<DeviceRequestQueue> mObservedRequests;
};
