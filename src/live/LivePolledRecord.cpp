#include "live/LivePolledRecord.h"

#include "device/DeviceRequestQueue.h"

bool StartLivePolling(LivePoller &poller, const DeviceStatus *device, const LivePollPeriods &periods)
{
    if (!device || poller.IsRunning())
        return false;
    poller.SetPeriods(periods);
    poller.Start();
    return true;
}

void StopLivePolling(LivePoller &poller, DeviceRequestQueue *device, QVHTTPListener *listener)
{
    poller.Stop();
    if (device)
        device->DequeueRequestsForListener(listener);
}
