#include "live/LivePolledRecord.h"

#include "device/Brevant.h"

bool StartLivePolling(LivePoller &poller, Brevant *device, const LivePollPeriods &periods)
{
    if (!device || poller.IsRunning())
        return false;
    poller.SetPeriods(periods);
    poller.Start();
    return true;
}

void StopLivePolling(LivePoller &poller, Brevant *device, QVHTTPListener *listener)
{
    poller.Stop();
    if (device)
        device->DequeueRequestsForListener(listener);
}
