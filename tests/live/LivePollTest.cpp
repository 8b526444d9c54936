#include <functional>

#include "DeviceMarker.h"
#include "LiveTesting.h"
#include "WaitUntil.h"
#include "live/QVPlaybackView.h"
#include "live/QVZonesView.h"
#include "live/StageView.h"

namespace {

// One row per live view: how to make it, what it asks for, and a good answer.
struct ViewKind {
    const char *name;
    std::function<QVCanvas *(QWidget *host)> make;
    std::function<LivePoller &(QVCanvas *)> poller;
    QByteArray target;
    QByteArray good;
};

QList<ViewKind> Kinds()
{
    return {
        {"playbacks", [](QWidget *h) { return new QVPlaybackView(h); },
         [](QVCanvas *v) -> LivePoller & { return static_cast<QVPlaybackView *>(v)->Poller(); },
         "/get.cgi?req=fed", LiveReplies::FadeEngine({LiveReplies::Playback()})},
        {"zones", [](QWidget *h) { return new QVZonesView(h); },
         [](QVCanvas *v) -> LivePoller & { return static_cast<QVZonesView *>(v)->Poller(); },
         "/get.cgi?req=zones", LiveReplies::Zones({LiveReplies::Zone{"A"}})},
        {"stage", [](QWidget *h) { auto *v = new StageView(h); v->viewSource = 255; return v; },
         [](QVCanvas *v) -> LivePoller & { return static_cast<StageView *>(v)->Poller(); },
         "/get.cgi?req=po", QByteArray(8, '\x20')},
    };
}

using LivePollTest = LiveTest;

TEST_F(LivePollTest, EachViewPollsAtOnceThenCloseAfterGoodRepliesAndSlowlyAfterFailures)
{
    for (const ViewKind &kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        {
            // A retry period beyond every wait: polls that come at all came from the first period
            // and from the after-reply period.
            LivePollPeriods::Defaults() = {1, 20, 600000};
            QWidget host;
            host.resize(600, 400);
            QVCanvas *view = kind.make(&host);
            view->device = device.get();
            host.show();
            fake.Script(kind.target, kind.good);
            LivePoller &poller = kind.poller(view);
            EXPECT_EQ(poller.PendingPeriod(), 1);
            const int before = CountOf(kind.target);
            view->Visible(true);
            ASSERT_TRUE(waitUntil([&] { return CountOf(kind.target) >= before + 4; }));
            EXPECT_TRUE(poller.LastGoodReply().isValid());
            view->Visible(false);
        }
        {
            // And now an after-reply period beyond every wait: polls that follow failures came
            // from the retry period.
            LivePollPeriods::Defaults() = {1, 600000, 100};
            QWidget host;
            host.resize(600, 400);
            QVCanvas *view = kind.make(&host);
            view->device = device.get();
            host.show();
            fake.Script(kind.target, FakeDevice::Reply("<html>500 Internal Server Error</html>", 500));
            LivePoller &poller = kind.poller(view);
            const int before = CountOf(kind.target);
            view->Visible(true);
            ASSERT_TRUE(waitUntil([&] { return CountOf(kind.target) >= before + 3 && !poller.Outstanding(); }));
            EXPECT_TRUE(poller.IsStale());
            EXPECT_FALSE(poller.LastGoodReply().isValid());
            EXPECT_EQ(poller.PendingPeriod(), 100) << "after a failure the retry period stands";
            view->Visible(false);
        }
    }
}

TEST_F(LivePollTest, HidingDropsTheReplyOnItsWay)
{
    for (const ViewKind &kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        QWidget host;
        QVCanvas *view = kind.make(&host);
        view->device = device.get();
        host.show();
        fake.Script(kind.target, kind.good);
        FakeDevice::Held held = fake.Hold(kind.target);
        const int before = CountOf(kind.target);
        view->Visible(true);
        ASSERT_TRUE(waitUntil([&] { return held.Waiting() == 1; }));
        view->Visible(false);
        EXPECT_EQ(device->BusyHTTPSockets(), 0);
        EXPECT_FALSE(kind.poller(view).IsRunning());
        // The device sees the connection dropped: the reply let go now has nowhere to go.
        ASSERT_TRUE(waitUntil([&] { return fake.inFlight.value(kind.target) == 0; }));
        held.Release();
        // The fake device has let the reply go before it answers this one, with the view's device
        // idle after it.
        ASSERT_TRUE(DeviceMarkerAnswered(*device, fake));
        EXPECT_FALSE(kind.poller(view).LastGoodReply().isValid());
        EXPECT_EQ(CountOf(kind.target), before + 1) << "nothing more was asked";
    }
}

TEST_F(LivePollTest, ASlowDeviceNeverHasTwoRequestsFromOneView)
{
    periods = {1, 5, 20};
    LivePollPeriods::Defaults() = periods;
    for (const ViewKind &kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        QWidget host;
        QVCanvas *view = kind.make(&host);
        view->device = device.get();
        host.show();
        fake.Script(kind.target, kind.good);
        LivePoller &poller = kind.poller(view);
        const int before = CountOf(kind.target);
        fake.peakInFlight.remove(kind.target);
        FakeDevice::Held held = fake.Hold(kind.target);
        view->Visible(true);
        for (int round = 1; round <= 3; ++round) {
            SCOPED_TRACE(round);
            ASSERT_TRUE(waitUntil([&] { return held.Waiting() == 1; }));
            // A retry tick has come while the reply is held: it found the request on its way.
            ASSERT_TRUE(waitUntil([&] { return poller.IsStale(); }));
            EXPECT_EQ(device->BusyHTTPSockets(), 1) << "the tick sent nothing";
            // The request that follows the released reply is held in its turn; its arrival shows
            // the device everything the view sent before it.
            FakeDevice::Held next = fake.Hold(kind.target);
            held.Release();
            held = next;
        }
        ASSERT_TRUE(waitUntil([&] { return held.Waiting() == 1; }));
        EXPECT_EQ(CountOf(kind.target), before + 4);
        EXPECT_EQ(fake.peakInFlight.value(kind.target), 1);
        view->Visible(false);
        ASSERT_TRUE(waitUntil([&] { return fake.inFlight.value(kind.target) == 0; }));
        held.Release();
    }
}

TEST_F(LivePollTest, AStageReplyIsFiledUnderTheLayerItsPollAskedFor)
{
    periods = {1, 400, 1000};
    LivePollPeriods::Defaults() = periods;
    QWidget host;
    auto *view = new StageView(&host);
    view->device = device.get();
    view->viewSource = 3;
    host.show();
    fake.Script("/get.cgi?req=p3", QByteArray("\x40\x41\x01\x01", 4));
    FakeDevice::Held held = fake.Hold("/get.cgi?req=p3");
    fake.Script("/get.cgi?req=po", QByteArray("\x10\x00", 2));
    view->Visible(true);
    ASSERT_TRUE(waitUntil([&] { return held.Waiting() == 1; }));
    view->viewSource = 255; // switched while the reply is on its way
    held.Release();
    ASSERT_TRUE(waitUntil([&] { return view->Poller().LastGoodReply().isValid(); }));
    EXPECT_EQ(view->mDataSource, 3);
    EXPECT_EQ(*view->mData, QByteArray("\x40\x41\x01\x01", 4));
    ASSERT_TRUE(waitUntil([&] { return CountOf("/get.cgi?req=po") == 1; }));
    ASSERT_TRUE(waitUntil([&] { return view->mDataSource == 255; }));
}

TEST_F(LivePollTest, AStageLayerOutsideTheDevicesPollsNothing)
{
    QWidget host;
    auto *view = new StageView(&host);
    view->device = device.get();
    view->viewSource = 40;
    host.show();
    view->Visible(true);
    ASSERT_TRUE(waitUntil([&] { return view->Poller().IsStale(); }));
    EXPECT_TRUE(fake.requests.isEmpty());
    EXPECT_EQ(view->Poller().PendingPeriod(), periods.retryMs);
}

} // namespace
