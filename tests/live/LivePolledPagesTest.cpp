// The pages that poll the device themselves (the clock and the timecode view): they start only with a
// device, and one that becomes inactive has the device drop the request it has on its way.
#include <QWidget>
#include <functional>
#include <memory>

#include "DeviceMarker.h"
#include "LiveTesting.h"
#include "WaitUntil.h"
#include "core/PreferencesModule.h"
#include "live/ClockViewPanel.h"
#include "live/TimecodeViewPanel.h"

namespace {

struct PolledPage {
    const char *name;
    std::function<QVEditorPanel *(QWidget *host)> make;
    std::function<LivePoller &(QVEditorPanel *)> poller;
    LivePollPeriods &periods;
    QByteArray target;
};

QList<PolledPage> PolledPages()
{
    return {
        {"clock", [](QWidget *h) { return new ClockViewPanel(h); },
         [](QVEditorPanel *p) -> LivePoller & { return static_cast<ClockViewPanel *>(p)->Poller(); },
         ClockViewPanel::PollPeriods(), "/get.cgi?req=ts"},
        {"timecode", [](QWidget *h) { return new TimecodeViewPanel(h); },
         [](QVEditorPanel *p) -> LivePoller & { return static_cast<TimecodeViewPanel *>(p)->Poller(); },
         TimecodeViewPanel::PollPeriods(), "/get.cgi?req=smpte"},
    };
}

class LivePolledPagesTest : public LiveTest {
protected:
    void SetUp() override
    {
        LiveTest::SetUp();
        PreferencesModule::Preferences = std::make_unique<PreferencesModule::Prefs>(QStringLiteral("Polled Pages Test"));
        for (const PolledPage &page : PolledPages()) {
            saved << page.periods;
            // No tick while a reply is held: what reaches a page came from the one request.
            page.periods = {1, 600000, 600000};
        }
    }
    void TearDown() override
    {
        const QList<PolledPage> pages = PolledPages();
        for (qsizetype i = 0; i < pages.size(); ++i)
            pages[i].periods = saved[i];
        PreferencesModule::Preferences.reset();
        LiveTest::TearDown();
    }
    QList<LivePollPeriods> saved;
};

TEST_F(LivePolledPagesTest, WithoutADeviceAPageStartsNoPoll)
{
    for (const PolledPage &page : PolledPages()) {
        SCOPED_TRACE(page.name);
        QWidget host;
        QVEditorPanel *panel = page.make(&host);
        panel->Visible(true);
        host.show();
        panel->NotifyPanelDidBecomeActive();
        EXPECT_FALSE(page.poller(panel).IsRunning());
        panel->NotifyPanelWillBecomeInactive();
    }
}

TEST_F(LivePolledPagesTest, APageThatBecomesInactiveDropsTheReplyOnItsWay)
{
    for (const PolledPage &page : PolledPages()) {
        SCOPED_TRACE(page.name);
        QWidget host;
        QVEditorPanel *panel = page.make(&host);
        panel->SetDevice(device.get());
        panel->Visible(true);
        host.show();
        // Any reply that reached the page would mark it: a good one as its last, a bad one as stale.
        fake.Script(page.target, QByteArray("not a record"));
        FakeDevice::Held held = fake.Hold(page.target);
        const int before = CountOf(page.target);
        panel->NotifyPanelDidBecomeActive();
        LivePoller &poller = page.poller(panel);
        EXPECT_TRUE(poller.IsRunning());
        ASSERT_TRUE(waitUntil([&] { return held.Waiting() == 1; }));
        panel->NotifyPanelWillBecomeInactive();
        EXPECT_FALSE(poller.IsRunning());
        EXPECT_EQ(device->BusyHTTPSockets(), 0) << "the device dropped the request";
        ASSERT_TRUE(waitUntil([&] { return fake.inFlight.value(page.target) == 0; }));
        held.Release();
        ASSERT_TRUE(DeviceMarkerAnswered(*device, fake));
        EXPECT_FALSE(poller.IsStale());
        EXPECT_FALSE(poller.LastGoodReply().isValid());
        EXPECT_EQ(CountOf(page.target), before + 1) << "nothing more was asked";
    }
}

} // namespace
