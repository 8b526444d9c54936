#include <gtest/gtest.h>

#include "FakeDevice.h"
#include "RecordingListener.h"
#include "WaitUntil.h"
#include "device/Brevant.h"
#include "live/LivePoller.h"

namespace {

// A device that answers its polls with empty pages still answers: each reply moves the poll on.
// The retry is far off, so only the replies can bring the polls that follow the first.
TEST(LivePollerAgainstADevice, EmptyPagesKeepThePollGoing)
{
    FakeDevice fake;
    ASSERT_TRUE(fake.Start());
    fake.Script("/get.cgi?req=cpu", QByteArray());
    Brevant device;
    device.ipAddress = fake.Address();
    device.isRemote = true;
    device.model = -1; // not polled by itself
    device.httpTimeoutMs = 60000; // the replies, not a time-out, drive the poll
    RecordingListener listener;
    LivePoller poller([&] { return device.RequestCPUInfo(&listener, 0) == RequestSent::Sent; });
    listener.onCall = [&](const RecordingListener::Call &call) { poller.ReplyArrived(call.errorCode == 0); };
    poller.SetPeriods({1, 1, 600000});
    poller.Start();
    ASSERT_TRUE(waitUntil([&] { return listener.calls.size() >= 4; }));
    poller.Stop();
    device.DequeueRequestsForListener(&listener);
    for (const auto &call : listener.calls) {
        EXPECT_EQ(call.errorCode, 0);
        EXPECT_TRUE(call.text.isEmpty());
    }
    EXPECT_GE(fake.requests.size(), 4);
}

} // namespace
