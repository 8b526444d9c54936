/*
 * Runs the playbacks, zones and stage pages, and the windows that hold them, against a fake
 * device, checking their heights, their polling and what they let go of on closing. A page is
 * given its device, and its host where it needs one, before activation makes its view. Replies are
 * then handed straight to the view or scripted on the fake, and the scroll content takes on the
 * height the view works out. A stage view also joins its host window as a configuration observer
 * and has to leave that same window. Views may outlive a close until events run, so tests watch
 * them through QPointer.
 */
#include "IdentitySetup.h"
#include "LiveTesting.h"
#include "WaitUntil.h"
#include <QImage>
#include <QScrollBar>

#include "app/MonitorWindows.h"
#include "panels/ScrollContainer.h"
#include "live/PlaybacksEditorPanel.h"
#include "live/PlaybacksWindow.h"
#include "live/StageEditorPanel.h"
#include "live/StageWindow.h"
#include "live/ZonesEditorPanel.h"

namespace {

using LiveReplies::FadeEngine;
using LiveReplies::Playback;
using LiveReplies::Zone;
using LiveReplies::Zones;

// Lets a test activate a page again without deactivating it first, as a host that keeps pages may.
template <typename Page> class Reactivatable : public Page {
public:
    using Page::Event_PanelDidBecomeActive;
};

// Silence has to run before a page is activated, because activation starts the view's poller.
// Tests that want real polling script replies on the fake instead of calling it.
class LivePagesTest : public LiveTest {
protected:
    // A device that sends nothing: the tests hand the views their replies.
    void Silence() { SetUpIdentity(device).ipAddress.clear(); }
};

TEST_F(LivePagesTest, PlaybacksPageFollowsItsViewsHeightBothWays)
{
    Silence();
    PlaybacksEditorPanel page;
    page.SetDevice(device.get());
    page.show();
    page.NotifyPanelDidBecomeActive();
    ASSERT_TRUE(page.Panel());
    // 300 is the content height before any reply has come in.
    EXPECT_EQ(page.ScrollView()->contentHeight(), 300);
    EXPECT_TRUE(page.ScrollView()->scrollBarVisible());
    QVPlaybackView *view = page.Panel()->PlaybackView();
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->device.deviceStatus(), static_cast<DeviceStatus *>(device.get()));
    EXPECT_EQ(view->width(), page.ScrollView()->ScrollCanvas()->width());

    Playback tall;
    tall.curCueID = 100;
    tall.curCueName = "A";
    tall.streamPosition = 4;
    view->TakeFadeEngine(RequestOutcome::Answer(FadeEngine({tall, tall, tall})));
    // Without rows the view is 66 + 66 + 36 = 168 high. Each of these playbacks adds 38 + 14 * 4 =
    // 94, so three give 168 + 282 = 450.
    EXPECT_EQ(view->height(), 66 + 66 + 36 + 3 * (38 + 14 * 4));
    EXPECT_EQ(page.Panel()->height(), view->height());
    EXPECT_EQ(page.ScrollView()->contentHeight(), view->height());
    view->TakeFadeEngine(RequestOutcome::Answer(FadeEngine({})));
    EXPECT_EQ(page.ScrollView()->contentHeight(), 66 + 66 + 36) << "a shorter view shortens the content";

    // Widths follow the page, heights stay.
    page.resize(900, 500);
    // The scroll view is 24 narrower than the page, and the playback view gives up the scroll
    // bar's width as well.
    EXPECT_EQ(page.ScrollView()->width(), 876);
    EXPECT_EQ(view->width(), 876 - page.ScrollView()->ScrollBarV()->width());
    EXPECT_EQ(page.ScrollView()->contentHeight(), 168);
}

TEST_F(LivePagesTest, ZonesPageStartsAt1600ThenTakesTheViewsHeight)
{
    Silence();
    ZonesEditorPanel page;
    page.SetDevice(device.get());
    page.show();
    page.NotifyPanelDidBecomeActive();
    EXPECT_EQ(page.ScrollView()->contentHeight(), 1600);
    QVZonesView *view = page.Panel()->ZonesView();
    view->TakeZones(RequestOutcome::Answer(Zones({Zone{"A"}, Zone{"B", 0, {{1, 1}, {2, 1}}}})));
    // A plain zone takes 52 and the one with two entries 66; with the final 4 that makes 122, so
    // the content shrinks from 1600.
    EXPECT_EQ(page.ScrollView()->contentHeight(), 52 + 66 + 4);
    view->TakeZones(RequestOutcome::Answer(Zones({})));
    // An empty zone list does not collapse the view: at 154 it is higher than the two zones above.
    EXPECT_EQ(page.ScrollView()->contentHeight(), 154);
}

TEST_F(LivePagesTest, StagePageStartsAt1600AndAsksForTheOutputFirst)
{
    FakeEditorWindow window("dmx = { playbackCount = 3; universeCount = 1; universes = ( { channels = 40; } ); };");
    // Two bytes for each of the 40 channels; the other stage replies here keep the same ratio.
    fake.Script("/get.cgi?req=po", QByteArray(80, '\0'));
    StageEditorPanel page;
    page.SetDevice(device.get());
    page.SetHost(&window);
    page.show();
    page.NotifyPanelDidBecomeActive();
    EXPECT_EQ(page.ScrollView()->contentHeight(), 1600);
    StageView *view = page.View();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->viewSource, 255);
    EXPECT_EQ(view->universe, 0);
    EXPECT_EQ(window.observers, (QList<ConfigChangedObserver *>{view}));
    // The content stays at 1600 until levels arrive, so the height can be checked only after a
    // good reply.
    ASSERT_TRUE(waitUntil([&] { return view->Poller().LastGoodReply().isValid(); }));
    EXPECT_EQ(fake.Targets().value(0), "/get.cgi?req=po");
    const int columns = (view->width() - 2) / 32;
    // One row goes to the universe heading, and the channels fill rows of 32 with the division
    // rounded up. With 20 columns, 40 channels need (40 + 19) / 20 = 2 rows, giving 3 * 32 + 2 =
    // 98.
    EXPECT_EQ(page.ScrollView()->contentHeight(), (1 + (40 + columns - 1) / columns) * 32 + 2);
}

TEST_F(LivePagesTest, BelowAShortStageViewTheScrollAreaIsBlack)
{
    Silence();
    FakeEditorWindow window("dmx = { universeCount = 1; universes = ( { channels = 4; } ); };");
    StageEditorPanel page;
    page.SetDevice(device.get());
    page.SetHost(&window);
    // Four channels need little height, so a page 1400 high leaves a wide strip of canvas below
    // the view.
    page.resize(900, 1400);
    page.show();
    page.NotifyPanelDidBecomeActive();
    StageView *view = page.View();
    ASSERT_TRUE(view);
    view->TakeLevels(RequestOutcome::Answer(QByteArray(8, '\0')), 255);
    QWidget *canvas = page.ScrollView()->ScrollCanvas();
    // The margin of 20 keeps both sampled rows, 2 below the view and 2 above the canvas's end,
    // inside the uncovered strip.
    ASSERT_LT(view->height() + 20, canvas->height()) << "the view is shorter than the scroll area";
    const QImage picture = canvas->grab().toImage();
    for (int y : {view->height() + 2, canvas->height() - 2})
        EXPECT_EQ(QColor(picture.pixel(canvas->width() / 2, y)).name(), "#000000") << "at y " << y;
}

TEST_F(LivePagesTest, StageViewHeightOfTheTwoUniverseExample)
{
    FakeEditorWindow window("dmx = { universeCount = 2; universes = ( { channels = 3; name = \"Front\"; }, "
                            "{ channels = 2; name = \"Back\"; } ); };");
    StageView view;
    view.device = device.get();
    view.configuration = &window;
    view.resize(100, 300);
    view.TakeLevels(RequestOutcome::Answer(QByteArray(10, '\0')), 255);
    // A width of 100 gives (100 - 2) / 32 = 3 columns. Each universe then takes a heading row and
    // one channel row, so 4 * 32 + 2 = 130.
    EXPECT_EQ(view.height(), 130);
    view.showUniverseGroups = false;
    view.TakeLevels(RequestOutcome::Answer(QByteArray(10, '\0')), 255);
    // Without groups the headings go and the 3 + 2 channels run on together: 5 channels in 3
    // columns fill 2 rows, giving 66.
    EXPECT_EQ(view.height(), 2 * 32 + 2);
}

TEST_F(LivePagesTest, LeavingAPageStopsItsViewAndComingBackMakesANewOne)
{
    fake.Script("/get.cgi?req=po", QByteArray(8, '\0'));
    StageEditorPanel page;
    page.SetDevice(device.get());
    page.show();
    page.NotifyPanelDidBecomeActive();
    QPointer<StageView> first = page.View();
    ASSERT_TRUE(waitUntil([&] { return first->Poller().LastGoodReply().isValid(); }));
    page.NotifyPanelWillBecomeInactive(); // the window shows another page
    // Polling has to stop during the call itself, as no events run between it and this check.
    EXPECT_FALSE(first->Poller().IsRunning());
    page.NotifyPanelDidBecomeActive();
    ASSERT_TRUE(page.View());
    EXPECT_NE(page.View(), first.data());
    EXPECT_TRUE(page.View()->Poller().IsRunning());
    // Waiting runs the event loop, which lets a deferred deletion of the first view happen.
    ASSERT_TRUE(waitUntil([&] { return first.isNull(); })) << "the first view goes";
}

TEST_F(LivePagesTest, ActivatingAgainClosesTheContainerBeforeIt)
{
    Silence();
    Reactivatable<PlaybacksEditorPanel> page;
    page.SetDevice(device.get());
    page.show();
    page.NotifyPanelDidBecomeActive();
    QPointer<QVPlaybackView> first = page.Panel()->PlaybackView();
    page.Event_PanelDidBecomeActive();
    EXPECT_FALSE(first->Poller().IsRunning());
    EXPECT_NE(page.Panel()->PlaybackView(), first.data());
    ASSERT_TRUE(waitUntil([&] { return first.isNull(); }));
    // Counted only after the first view has gone, so that a container still on its way out is not
    // mistaken for a second live one.
    EXPECT_EQ(page.ScrollView()->ScrollCanvas()->findChildren<LiveContainer *>().size(), 1);
}

TEST_F(LivePagesTest, TheViewGetsTheDeviceOnlyWhenTheContainerOpens)
{
    Silence();
    PlaybackContainer container;
    // The container keeps the link to itself until Open, which hands it to the view. A device set
    // after Open does not reach the view, as the last check shows.
    container.device(DeviceLink(device.get()));
    EXPECT_EQ(container.PlaybackView()->device.deviceStatus(), nullptr);
    container.show();
    container.Open();
    EXPECT_EQ(container.PlaybackView()->device.deviceStatus(), static_cast<DeviceStatus *>(device.get()));
    Brevant other;
    container.device(DeviceLink(&other));
    EXPECT_EQ(container.PlaybackView()->device.deviceStatus(), static_cast<DeviceStatus *>(device.get()));
}

TEST_F(LivePagesTest, InsideAnEditorWindowTheCommandLineKeepsTheFocus)
{
    Silence();
    // The host is both a widget and a page host. SetHost is not called: the page gets to it
    // through the constructor argument alone.
    struct EditorHost : QWidget, PageHostStub {
        void CommandFieldSetFocus() override { ++focus; }
        int focus = 0;
    } host;
    auto *page = new ZonesEditorPanel(&host);
    page->SetDevice(device.get());
    host.show();
    page->NotifyPanelDidBecomeActive();
    EXPECT_EQ(host.focus, 1);
}

TEST_F(LivePagesTest, TheStageViewLeavesTheWindowItJoined)
{
    Silence();
    FakeEditorWindow first("dmx = { universeCount = 1; };");
    FakeEditorWindow second("dmx = { universeCount = 1; };");
    PageHost *running = &first;
    auto page = std::make_unique<StageEditorPanel>();
    page->SetDevice(device.get());
    // The pointer asks the lambda for the host on each use, so changing running redirects the page
    // without another SetHost.
    page->SetHost(PageHostPointer::Following([&] { return running; }));
    page->show();
    page->NotifyPanelDidBecomeActive();
    ASSERT_EQ(first.observers.size(), 1);
    running = &second; // another window opens the device's show meanwhile
    // Leaving must use the window remembered from joining. Asking for the current host here would
    // give second and leave a dead view in first's observers.
    page.reset();
    EXPECT_TRUE(first.observers.isEmpty());
    EXPECT_TRUE(second.observers.isEmpty());
}

TEST_F(LivePagesTest, AConfigurationChangeReachesTheViewUntilThePageCloses)
{
    Silence();
    FakeEditorWindow window("dmx = { universeCount = 1; universes = ( { channels = 10; } ); };");
    StageEditorPanel page;
    page.SetDevice(device.get());
    page.SetHost(&window);
    page.show();
    page.NotifyPanelDidBecomeActive();
    StageView *view = page.View();
    view->TakeLevels(RequestOutcome::Answer(QByteArray(20, '\0')), 255);
    EXPECT_EQ(view->mPatchedChannels, 10);
    window.ChangeConfig("dmx = { universeCount = 1; universes = ( { channels = 20; } ); };");
    // A change only marks the channel count as unknown with -1; RefreshChannelList then reads the
    // new configuration and finds 20.
    EXPECT_EQ(view->mPatchedChannels, -1);
    view->RefreshChannelList();
    EXPECT_EQ(view->mPatchedChannels, 20);
    page.NotifyPanelWillBecomeInactive();
    EXPECT_TRUE(window.observers.isEmpty());
}

class LiveWindowsTest : public LiveTest {
protected:
    void SetUp() override
    {
        LiveTest::SetUp();
        // Install returns the factory it replaces, which is kept so that TearDown can put it back
        // for later tests.
        previousFactory = MonitorWindows::Install();
    }
    void TearDown() override
    {
        LiveTest::TearDown();
        Brevant::InstallMonitorWindowFactory(previousFactory);
    }
    Brevant::MonitorWindowFactory previousFactory;
};

TEST_F(LiveWindowsTest, AWindowClosedWhileItsViewWaitsForAReply)
{
    fake.Script("/get.cgi?req=fed", FadeEngine({Playback()}));
    fake.Script("/get.cgi?req=zones", Zones({Zone{"A"}}));
    fake.Script("/get.cgi?req=po", QByteArray(8, '\0'));
    // Holding all three replies guarantees that every view has a request in flight when its window
    // closes.
    FakeDevice::Held held[] = {fake.Hold("/get.cgi?req=fed"), fake.Hold("/get.cgi?req=zones"), fake.Hold("/get.cgi?req=po")};
    device->ShowPlaybacksWindow();
    device->ShowZonesWindow();
    device->ShowStageWindow();
    ASSERT_TRUE(waitUntil([&] { return held[0].Waiting() && held[1].Waiting() && held[2].Waiting(); }));
    // The stage view does not register for the status, which is why three windows give two
    // observers.
    EXPECT_EQ(device->SystemStatusObservers().size(), 2) << "the playbacks and zones views hear the status";
    QList<QPointer<QObject>> windows;
    for (auto kind : {Brevant::MonitorWindow::Playbacks, Brevant::MonitorWindow::Zones, Brevant::MonitorWindow::Stage})
        windows.append(device->MonitorWindowOf(kind));
    for (const QPointer<QObject> &window : windows)
        qobject_cast<QWidget *>(window.data())->close();
    // Checked straight after close with no events run between, so closing itself must drop the
    // requests and the status observers.
    EXPECT_EQ(device->BusyHTTPSockets(), 0);
    EXPECT_TRUE(device->SystemStatusObservers().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return std::all_of(windows.begin(), windows.end(), [](auto &w) { return w.isNull(); }); }));
    // The fake has to notice the dropped connections before the held replies are released.
    ASSERT_TRUE(waitUntil([&] {
        return fake.inFlight.value("/get.cgi?req=fed") == 0 && fake.inFlight.value("/get.cgi?req=zones") == 0
            && fake.inFlight.value("/get.cgi?req=po") == 0;
    }));
    // The replies let go now meet only closed connections.
    for (FakeDevice::Held &h : held)
        h.Release();
}

// A monitor window belongs to the device, not to a window: its views follow whichever window edits
// the show the device runs, asked each time, and leave the one they joined.
TEST_F(LiveWindowsTest, TheStageWindowFollowsTheWindowOfTheRunningShow)
{
    fake.Script("/get.cgi?req=po", QByteArray(20, '\0'));
    FakeEditorWindow first("dmx = { universeCount = 1; universes = ( { channels = 10; } ); };");
    FakeEditorWindow second("dmx = { universeCount = 1; universes = ( { channels = 20; } ); };");
    PageHost *running = &first;
    Brevant *asked = nullptr;
    // The result is ignored because the factory to restore was already saved in SetUp. The lambda
    // refers to locals of this test, so the window has to be gone before the test ends.
    MonitorWindows::Install([&](Brevant *of) {
        asked = of;
        return running;
    });
    device->ShowStageWindow();
    auto *window = qobject_cast<StageWindow *>(device->MonitorWindowOf(Brevant::MonitorWindow::Stage));
    ASSERT_TRUE(window);
    StageView *view = window->StagePanel()->View();
    ASSERT_TRUE(view);
    EXPECT_EQ(asked, device.get());
    EXPECT_EQ(first.observers, (QList<ConfigChangedObserver *>{view}));
    view->RefreshChannelList();
    EXPECT_EQ(view->mPatchedChannels, 10);

    running = &second;
    // Called directly, since changing running notifies nobody. The view drops its channel list
    // and, on refreshing, asks again which window to read.
    view->ConfigChanged({});
    view->RefreshChannelList();
    EXPECT_EQ(view->mPatchedChannels, 20);
    running = nullptr;
    view->ConfigChanged({});
    view->RefreshChannelList();
    // With no host the refresh finds no configuration, so the count stays at -1 instead of keeping
    // the 20 from second.
    EXPECT_EQ(view->mPatchedChannels, -1) << "no window edits the running show";

    QPointer<StageWindow> closing = window;
    window->close();
    ASSERT_TRUE(waitUntil([&] { return closing.isNull(); }));
    EXPECT_TRUE(first.observers.isEmpty()) << "the view left the window it joined";
    // Reading second's configuration never made the view an observer of it; it stayed joined to
    // first alone.
    EXPECT_TRUE(second.observers.isEmpty());
}

TEST_F(LiveWindowsTest, TheStageWindowHostsTheRealPage)
{
    fake.Script("/get.cgi?req=po", QByteArray(8, '\0'));
    device->ShowStageWindow();
    auto *window = qobject_cast<StageWindow *>(device->MonitorWindowOf(Brevant::MonitorWindow::Stage));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "Stage (Stage Left)");
    ASSERT_TRUE(window->StagePanel()->View());
    // At least one, not exactly one, because the view goes on polling while the test waits.
    ASSERT_TRUE(waitUntil([&] { return CountOf("/get.cgi?req=po") >= 1; }));
    window->close();
}

} // namespace
