/*
 * Ties polling and status observation to visibility: showing the view starts both, while hiding,
 * closing or destroying it ends both and withdraws the outstanding reply. The poller asks the
 * subclass through TimerSend, and PollReply makes the reply that stopping can take back.
 */
#include "live/LivePolledView.h"

#include <utility>

#include "device/DeviceRequestQueue.h"
#include "device/DeviceStatus.h"
#include "device/SystemStatusObserver.h"

LivePolledView::LivePolledView(QWidget *parent) : QVCanvas(parent), mPoller([this] { return TimerSend(); }, this)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    hide();
    connect(&mPoller, &LivePoller::StaleChanged, this, [this] { update(); });
}

LivePolledView::~LivePolledView()
{
    StopPolling();
}

void LivePolledView::Event_VisibilityChanged(bool visible)
{
    if (visible)
        StartPolling();
    else
        StopPolling();
}

void LivePolledView::Close()
{
    StopPolling();
}

RequestReply *LivePolledView::PollReply(const QString &what, std::function<void(const RequestOutcome &)> take)
{
    return mPoll.Make(this, what, std::move(take));
}

void LivePolledView::StartPolling()
{
    mPoller.Start();
    auto *observer = dynamic_cast<SystemStatusObserver *>(this);
    DeviceStatus *status = device.deviceStatus();
    // A second start without a stop in between keeps the first registration, since mObserved is
    // still set.
    if (observer && status && !mObserved.Get()) {
        mObserved = status;
        mStatusObserver = observer;
        status->SystemStatusObserverAdd(observer, window());
    }
}

void LivePolledView::StopPolling()
{
    mPoller.Stop();
    mPoll.Withdraw(device.deviceRequests());
    // Once stopped, the link is empty, so the destructor's call after a Close removes nothing
    // twice.
    if (DeviceStatus *observed = mObserved.Get())
        observed->SystemStatusObserverRemove(mStatusObserver);
    mObserved = nullptr;
    mStatusObserver = nullptr;
}
