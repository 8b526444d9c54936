#pragma once
#include <QPointer>

#include "device/RequestOutcome.h"
#include "device/SystemStatusObserver.h"
#include "live/LivePollReply.h"
#include "panels/FaceLink.h"
#include "panels/LivePoller.h"
#include "panels/QVEditorPanel.h"

class SuperPushButton;
class SuperTextArea;
namespace platform {
class ProgressWheel;
}

// The device's system log, kept current while active: asked for at once, every 5 s and whenever
// the status record says the log changed, one request at a time. Its buttons clear the device's
// message indicator, add a mark or a line of text, copy the log, choose the debug messages and
// empty the log.
class LogViewPanel : public QVEditorPanel, public SystemStatusObserver {
    Q_OBJECT
public:
    explicit LogViewPanel(QWidget *parent = nullptr);
    ~LogViewPanel() override;

    // The periods new views take: at activation, then every 5 s; tests shorten them.
    static LivePollPeriods &PollPeriods();
    // The debug button's caption for a flag byte.
    static QString DebugCaption(uint8_t flags);

    void ActivatePanel();
    void DeactivatePanel();
    bool IsActive() const { return mPoller.IsRunning(); }
    LivePoller &Poller() { return mPoller; }

    void SystemStatusChanged(SystemStatus status, bool isActive) override;
    // The answer to a poll: the log shown, or the failure.
    void TakeLog(const RequestOutcome &outcome);
    // Sends the text as a line of the log; text a quote could break out of is refused.
    void AddLogHandler(const QString &text);

    SuperTextArea *LogField = nullptr;
    platform::ProgressWheel *LoadIndicator = nullptr;
    SuperPushButton *ClearButton = nullptr;
    SuperPushButton *MarkButton = nullptr;
    SuperPushButton *TextButton = nullptr;
    SuperPushButton *CopyButton = nullptr;
    SuperPushButton *DebugButton = nullptr;
    SuperPushButton *ResetButton = nullptr;

protected:
    void Event_PanelDidBecomeActive() override { ActivatePanel(); }
    void Event_PanelWillBecomeInactive() override { DeactivatePanel(); }
    void resizeEvent(QResizeEvent *event) override;

private:
    // The buttons in three columns of two where the width allows, else in two columns of three;
    // the log takes the rest.
    void PlaceControls();
    bool RequestLog();
    void SendCommand(const QString &text);
    void TextButton_Action();
    void CopyButton_Action();
    void DebugButton_Action();
    void ResetButton_Action();

    LivePoller mPoller;
    LivePollReply mPoll;
    QByteArray mShownLog;
    uint8_t mDebugFlags = 0;
    int64_t mLastLogMessages = 0;
    FaceLink<DeviceStatus> mObserved;
    FaceLink<DeviceRequestQueue> mObservedRequests;
    // Each button column's width: as designed, or what its longest caption needs.
    int mColumnWidths[3] = {};
};
