#pragma once
#include <QPointer>

#include "device/SystemStatusObserver.h"
#include "panels/FaceLink.h"
#include "panels/LivePoller.h"
#include "panels/QVEditorPanel.h"

class LCDView;
class LEDIndicator;
class QLabel;

// The device's front panel, as its status record tells it: the two-line LCD with its backlight and
// the eight indicator lamps. It asks nothing of its own; while active it follows the record.
class StatusViewPanel : public QVEditorPanel, public SystemStatusObserver {
    Q_OBJECT
public:
    explicit StatusViewPanel(QWidget *parent = nullptr);
    ~StatusViewPanel() override;

    void ActivatePanel();
    void DeactivatePanel();
    bool IsActive() const { return mObserved.Get() != nullptr; }

    void SystemStatusChanged(SystemStatus status, bool isActive) override;
    void SystemStatusFailed(const RequestOutcome &failure, const QDateTime &lastGoodStatus) override;
    // Whether the record shown is still the device's: the device's own polls fill it.
    const LivePoller &Staleness() const { return mStaleness; }

    QLabel *LCDDisplayLabel = nullptr;
    LCDView *LCDDisplay = nullptr;
    QLabel *IndicatorLabel = nullptr;
    // Power, storage card, RS-232, RS-485, DMX ports A to D: the record's indicator bytes 0 to 7.
    LEDIndicator *LEDs[8] = {};
    QLabel *LEDLabels[8] = {};

protected:
    void Event_PanelDidBecomeActive() override { ActivatePanel(); }
    void Event_PanelWillBecomeInactive() override { DeactivatePanel(); }

private:
    int mBoardID = 0;
    // Sends nothing: it only follows the device's status polls, for the stale mark.
    LivePoller mStaleness{nullptr, this};
    FaceLink<DeviceStatus> mObserved;
};
