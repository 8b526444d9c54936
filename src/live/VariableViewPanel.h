#pragma once
#include <QPointer>

#include "device/RequestOutcome.h"
#include "device/SystemStatusObserver.h"
#include "live/LivePollReply.h"
#include "panels/FaceLink.h"
#include "panels/LivePoller.h"
#include "panels/QVEditorPanel.h"

class QLabel;
namespace platform {
class ListBox;
class ProgressWheel;
} // namespace platform

// The device's user variables and their values, sorted by name. While active it asks for the list
// periodically and at once when the status record says the variables changed; one request at a
// time is on its way.
class VariableViewPanel : public QVEditorPanel, public SystemStatusObserver {
    Q_OBJECT
public:
    explicit VariableViewPanel(QWidget *parent = nullptr);
    ~VariableViewPanel() override;

    // The periods new views take: at activation, then every 5 s; tests shorten them.
    static LivePollPeriods &PollPeriods();

    void ActivatePanel();
    void DeactivatePanel();
    bool IsActive() const { return mPoller.IsRunning(); }
    LivePoller &Poller() { return mPoller; }

    void SystemStatusChanged(SystemStatus status, bool isActive) override;
    // The answer to a poll: the table shown, or the failure.
    void TakeVariables(const RequestOutcome &outcome);

    // Replaces every row by the pairs of a reply, sorted by name.
    void PopulateVariableTable(const QByteArray &content);

    platform::ProgressWheel *LoadIndicator = nullptr;
    platform::ListBox *VariableTable = nullptr;
    QLabel *Label1 = nullptr;

protected:
    void Event_PanelDidBecomeActive() override { ActivatePanel(); }
    void Event_PanelWillBecomeInactive() override { DeactivatePanel(); }

private:
    bool RequestVariables();

    LivePoller mPoller;
    LivePollReply mPoll;
    int mLastVariableSeed = -1;
    FaceLink<DeviceStatus> mObserved;
    FaceLink<DeviceRequestQueue> mObservedRequests;
};
