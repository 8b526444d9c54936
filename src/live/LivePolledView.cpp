#include "live/LivePolledView.h"

#include "device/Brevant.h"
#include "device/SystemStatusObserver.h"

LivePolledView::LivePolledView(QWidget *parent) : QVCanvas(parent), mPoller([this] { return TimerSend(); })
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

void LivePolledView::StartPolling()
{
    mPoller.Start();
    auto *observer = dynamic_cast<SystemStatusObserver *>(this);
    if (observer && brevant && !mObserved) {
        mObserved = brevant;
        mStatusObserver = observer;
        brevant->SystemStatusObserverAdd(observer, window());
    }
}

void LivePolledView::StopPolling()
{
    mPoller.Stop();
    if (brevant)
        brevant->DequeueRequestsForListener(this);
    if (mObserved)
        mObserved->SystemStatusObserverRemove(mStatusObserver);
    mObserved = nullptr;
    mStatusObserver = nullptr;
}
