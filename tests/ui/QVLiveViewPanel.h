#pragma once
#include <QTimer>
#include <functional>

#include "device/QVHTTPListener.h"
#include "device/SystemStatusObserver.h"
#include "panels/QVEditorPanel.h"

class QLabel;

// The least live panel: while active it is told the device's status, polls its device with one
// request, or both, and shows what came last.
class QVLiveViewPanel : public QVEditorPanel, public SystemStatusObserver, public QVHTTPListener {
    Q_OBJECT
public:
    using Poll = std::function<bool(Brevant &device, QVHTTPListener *listener)>;
    QVLiveViewPanel(bool observesStatus, Poll poll, int pollPeriodMs, QWidget *parent = nullptr);
    ~QVLiveViewPanel() override;

    void SystemStatusChanged(SystemStatus status, bool isActive) override;
    void HTTP_ReceiveResponse(const QByteArray &text, qint64 requestType, const QVariant &userData,
                              qint64 errorCode) override;

    bool ObservesStatus() const { return mObservesStatus; }
    bool IsActive() const { return mActive; }
    bool IsPolling() const { return mPollTimer.isActive(); }
    int statusCount = 0;
    int replyCount = 0;
    QString ShownText() const;

protected:
    void Event_PanelDidBecomeActive() override;
    void Event_PanelWillBecomeInactive() override;

private:
    void PollTimerAction();
    // The whole device behind the panel's faces: a test's view polls it as the test likes.
    Brevant *Device() const;

    bool mObservesStatus;
    bool mActive = false;
    bool mOutstanding = false;
    Poll mPoll;
    QTimer mPollTimer;
    QLabel *mText = nullptr;
    QPointer<Brevant> mObserved;
};
