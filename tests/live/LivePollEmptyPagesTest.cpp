#include <gtest/gtest.h>

#include <QObject>

#include "FakeDevice.h"
#include "WaitUntil.h"
#include "device/Brevant.h"
#include "live/LivePoller.h"

namespace {

// Hands each outcome to the poller, as a live view does, and keeps it.
class PollListener : public QObject, public QVHTTPListener {
public:
    explicit PollListener(LivePoller *&poller) : mPoller(poller) {}
    void HTTP_ReceiveResponse(const QByteArray &text, qint64, const QVariant &, qint64 errorCode) override
    {
        outcomes.append({text, errorCode});
        mPoller->ReplyArrived(errorCode == 0);
    }
    QList<QPair<QByteArray, qint64>> outcomes;

private:
    LivePoller *&mPoller;
};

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
    LivePoller *pollerOfListener = nullptr;
    PollListener listener(pollerOfListener);
    LivePoller poller([&] { return device.RequestCPUInfo(&listener, 0) == RequestSent::Sent; });
    pollerOfListener = &poller;
    poller.SetPeriods({1, 1, 600000});
    poller.Start();
    ASSERT_TRUE(waitUntil([&] { return listener.outcomes.size() >= 4; }));
    poller.Stop();
    device.DequeueRequestsForListener(&listener);
    for (const auto &[text, errorCode] : listener.outcomes) {
        EXPECT_EQ(errorCode, 0);
        EXPECT_TRUE(text.isEmpty());
    }
    EXPECT_GE(fake.requests.size(), 4);
}

} // namespace
