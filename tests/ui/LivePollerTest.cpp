#include <gtest/gtest.h>

#include <QObject>
#include <functional>

#include "FakeDevice.h"
#include "WaitUntil.h"
#include "device/Brevant.h"
#include "device/DeviceCodes.h"
#include "device/RequestOutcome.h"
#include "device/TransportCodes.h"
#include "panels/LivePoller.h"

namespace {

TEST(LivePollerTest, TheRealPeriodsAreOneFiftyAndTwoThousand)
{
    const LivePollPeriods real;
    EXPECT_EQ(real.firstMs, 1);
    EXPECT_EQ(real.afterReplyMs, 50);
    EXPECT_EQ(real.retryMs, 2000);

    int sends = 0;
    LivePoller poller([&] { return ++sends, true; });
    poller.SetPeriods(real);
    EXPECT_EQ(poller.PendingPeriod(), 1);
    poller.Start();
    ASSERT_TRUE(waitUntil([&] { return sends == 1; }));
    EXPECT_EQ(poller.PendingPeriod(), 2000) << "each tick re-arms for the retry";
    poller.ReplyArrived(true);
    EXPECT_EQ(poller.PendingPeriod(), 50) << "a good reply moves the next poll close";
    ASSERT_TRUE(waitUntil([&] { return sends == 2; }));
    poller.ReplyArrived(false);
    EXPECT_EQ(poller.PendingPeriod(), 2000) << "a failed reply leaves the retry standing";
    EXPECT_TRUE(poller.IsRunning());
    poller.Stop();
    EXPECT_FALSE(poller.IsRunning());
}

TEST(LivePollerTest, OneRequestOnItsWayAndUnsentOnesDoNotCount)
{
    int sends = 0;
    bool deviceSends = true;
    LivePoller poller([&] { return ++sends, deviceSends; });
    poller.SetPeriods({1, 5, 15});
    poller.Start();
    ASSERT_TRUE(waitUntil([&] { return sends == 1; }));
    // Unanswered: the ticks that follow send nothing and say the picture is old.
    ASSERT_TRUE(waitUntil([&] { return poller.IsStale(); }));
    EXPECT_EQ(sends, 1);
    EXPECT_TRUE(poller.Outstanding());
    poller.ReplyArrived(true);
    EXPECT_FALSE(poller.IsStale());
    EXPECT_TRUE(poller.LastGoodReply().isValid());
    ASSERT_TRUE(waitUntil([&] { return sends == 2; }));
    poller.ReplyArrived(true);
    // A request the device did not send is not waited for.
    deviceSends = false;
    ASSERT_TRUE(waitUntil([&] { return sends >= 5; }));
    EXPECT_FALSE(poller.Outstanding());
    EXPECT_TRUE(poller.IsStale());
}

TEST(LivePollerTest, ADeviceThatAnswersInsideTheCallLeavesNothingOutstanding)
{
    LivePoller *self = nullptr;
    int sends = 0;
    LivePoller poller([&] {
        ++sends;
        self->ReplyArrived(false); // an unreachable device calls back at once, then answers False
        return false;
    });
    self = &poller;
    poller.SetPeriods({1, 5, 10});
    poller.Start();
    ASSERT_TRUE(waitUntil([&] { return sends >= 3; }));
    EXPECT_FALSE(poller.Outstanding());
}

TEST(LivePollerTest, AnIgnoredReplyOnlyClearsTheWayAndARestartAsksAtOnce)
{
    int sends = 0;
    LivePoller poller([&] { return ++sends, true; });
    poller.SetPeriods({1, 5, 600000});
    poller.Start();
    ASSERT_TRUE(waitUntil([&] { return sends == 1; }));
    poller.Tick();
    ASSERT_TRUE(poller.IsStale());
    // A reply the view does not show: the next tick may send, but nothing is confirmed.
    poller.ReplyIgnored();
    EXPECT_FALSE(poller.Outstanding());
    EXPECT_TRUE(poller.IsStale());
    EXPECT_EQ(poller.PendingPeriod(), 600000);
    EXPECT_FALSE(poller.LastGoodReply().isValid());
    poller.Tick();
    EXPECT_EQ(sends, 2);
    // A request asked for now while one is on its way follows the reply, ignored or not.
    poller.PollNow();
    EXPECT_EQ(sends, 2);
    poller.ReplyIgnored();
    ASSERT_TRUE(waitUntil([&] { return sends == 3; }));

    // Restarting while the retry is far off brings the next poll to the first period.
    poller.ReplyArrived(false);
    ASSERT_EQ(poller.PendingPeriod(), 600000);
    poller.Restart();
    EXPECT_EQ(poller.PendingPeriod(), 1);
    ASSERT_TRUE(waitUntil([&] { return sends == 4; }));
    poller.Stop();
}

TEST(LivePollerTest, AFailedReplyMakesTheDataOldUnlessThereIsNoDevice)
{
    struct Case {
        RequestOutcome outcome;
        bool stale;
    };
    const Case cases[] = {{RequestOutcome::TransportFailure(TransportCodes::LostConnection), true},
                          {RequestOutcome::TransportFailure(TransportCodes::TimedOut), true},
                          {RequestOutcome::Refusal(500), true},
                          {RequestOutcome::NotSent(DeviceCodes::NoDevice), false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(DescribeOutcome(c.outcome).toStdString());
        int sends = 0;
        LivePoller poller([&] { return ++sends, true; });
        poller.SetPeriods({600000, 600000, 600000});
        poller.Tick();
        poller.ReplyArrived(true);
        poller.Tick();
        ASSERT_TRUE(poller.Outstanding());
        poller.ReplyFailed(c.outcome);
        EXPECT_FALSE(poller.Outstanding());
        EXPECT_EQ(poller.IsStale(), c.stale);
        poller.Tick();
        EXPECT_EQ(sends, 3) << "the way is clear for the next request";
    }
}

// A mark that says why the data is old is told when the reason changes, not only when the data
// becomes old: one error page after another, then no answer at all.
TEST(LivePollerTest, WhileStaleAChangedReasonIsTold)
{
    LivePoller poller([] { return true; });
    poller.SetPeriods({600000, 600000, 600000});
    int told = 0;
    QObject::connect(&poller, &LivePoller::StaleChanged, [&] { ++told; });
    poller.Tick();
    poller.ReplyArrived(true);
    const struct {
        const char *what;
        std::function<void()> step;
        std::optional<RequestOutcome> failure;
        int told;
    } steps[] = {
        {"not found", [&] { poller.ReplyFailed(RequestOutcome::Refusal(404)); }, RequestOutcome::Refusal(404), 1},
        {"not found again", [&] { poller.ReplyFailed(RequestOutcome::Refusal(404)); }, RequestOutcome::Refusal(404), 1},
        {"server error", [&] { poller.ReplyFailed(RequestOutcome::Refusal(500)); }, RequestOutcome::Refusal(500), 2},
        {"unanswered", [&] { poller.Tick(), poller.Tick(); }, std::nullopt, 3},
        {"answered", [&] { poller.ReplyArrived(true); }, std::nullopt, 4},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        step.step();
        EXPECT_EQ(poller.Failure(), step.failure);
        EXPECT_EQ(told, step.told);
    }
}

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
    Brevant device(DeviceIdentity::AddedByAddress(fake.Address()));
    device.SetHTTPTimeout(60000); // the replies, not a time-out, drive the poll
    LivePoller *pollerOfListener = nullptr;
    PollListener listener(pollerOfListener);
    LivePoller poller([&] {
        device.RequestCPUInfo(&listener, 0);
        return true;
    });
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
