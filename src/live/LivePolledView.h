#pragma once
#include <QString>
#include <functional>

#include "device/RequestOutcome.h"
#include "live/LivePollReply.h"
#include "panels/FaceLink.h"
#include "panels/LivePoller.h"
#include "panels/QVCanvas.h"

class DeviceStatus;
class RequestReply;
class SystemStatusObserver;

// A live view that polls its device while it is shown. Views that also observe the device's status
// records are registered with the device for as long as they poll.
class LivePolledView : public QVCanvas {
    Q_OBJECT
public:
    ~LivePolledView() override;

    void StartPolling();
    void StopPolling();
    LivePoller &Poller() { return mPoller; }

protected:
    explicit LivePolledView(QWidget *parent = nullptr);

    // Sends the view's one request, with the reply PollReply makes; false when the device took none.
    virtual bool TimerSend() = 0;
    // The reply of the poll TimerSend sends, whose answer goes to take; stopping withdraws it.
    RequestReply *PollReply(const QString &what, std::function<void(const RequestOutcome &)> take);

    void Event_VisibilityChanged(bool visible) override;
    void Close() override;

    LivePoller mPoller;

private:
    LivePollReply mPoll;
    FaceLink<DeviceStatus> mObserved;
    // Kept from the registration: the base's destructor can no longer find it by a cast.
    SystemStatusObserver *mStatusObserver = nullptr;
};
