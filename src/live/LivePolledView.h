#pragma once
#include "device/QVHTTPListener.h"
#include "panels/FaceLink.h"
#include "panels/LivePoller.h"
#include "panels/QVCanvas.h"

class DeviceStatus;
class SystemStatusObserver;

// A live view that polls its device while it is shown. Views that also observe the device's status
// records are registered with the device for as long as they poll.
class LivePolledView : public QVCanvas, public QVHTTPListener {
    Q_OBJECT
public:
    ~LivePolledView() override;

    void StartPolling();
    void StopPolling();
    LivePoller &Poller() { return mPoller; }

protected:
    explicit LivePolledView(QWidget *parent = nullptr);

    // Sends the view's one request; false when the device took none.
    virtual bool TimerSend() = 0;

    void Event_VisibilityChanged(bool visible) override;
    void Close() override;

    LivePoller mPoller;

private:
    FaceLink<DeviceStatus> mObserved;
    // Kept from the registration: the base's destructor can no longer find it by a cast.
    SystemStatusObserver *mStatusObserver = nullptr;
};
