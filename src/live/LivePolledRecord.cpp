/*
 * Pairs the poller's start and stop with the state of its outstanding request.
 */
#include "live/LivePolledRecord.h"

#include "live/LivePollReply.h"

bool StartLivePolling(LivePoller &poller, const DeviceStatus *device, const LivePollPeriods &periods)
{
    if (!device || poller.IsRunning())
        return false;
    poller.SetPeriods(periods);
    poller.Start();
    return true;
}

void StopLivePolling(LivePoller &poller, DeviceRequestQueue *device, LivePollReply &poll)
{
    // Stopping first keeps the poller from sending another request after the withdrawal.
    poller.Stop();
    poll.Withdraw(device);
}
