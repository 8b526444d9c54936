#include <QApplication>
#include <gtest/gtest.h>

#include "FakeDevice.h"
#include "WaitUntil.h"
#include "device/Brevant.h"
#include "live/LiveMonitorPanel.h"
#include "live/MonitorWindows.h"
#include "live/QVMonitorWindow.h"
#include "live/QVLiveViewPanel.h"
#include "live/TimecodeWindow.h"
#include "live/VariablesWindow.h"
#include "live/ZonesWindow.h"

namespace {

using Kind = Brevant::MonitorWindow;

struct KindCase {
    Kind kind;
    void (Brevant::*show)();
    const char *title;
    bool deactivatesOnClose;
};

const KindCase kKinds[] = {
    {Kind::CPUInfo, &Brevant::ShowCPUInfoWindow, "CPU Info (", true},
    {Kind::FrontPanel, &Brevant::ShowFrontPanelWindow, "Front Panel (", true},
    {Kind::Playbacks, &Brevant::ShowPlaybacksWindow, "Playbacks (", false},
    {Kind::Stage, &Brevant::ShowStageWindow, "Stage (", false},
    {Kind::SystemClock, &Brevant::ShowSystemClockWindow, "System Clock (", true},
    {Kind::SystemLog, &Brevant::ShowSystemLogWindow, "System Log (", true},
    {Kind::Timecode, &Brevant::ShowTimecodeWindow, "Timecode (", true},
    {Kind::Variables, &Brevant::ShowVariablesWindow, "Variables (", true},
    {Kind::Zones, &Brevant::ShowZonesWindow, "Zones (", false},
};

class MonitorWindowsTest : public testing::Test {
protected:
    void SetUp() override
    {
        previousFactory = MonitorWindows::Install();
        ASSERT_TRUE(fake.Start());
        fake.Script("/get.cgi", QByteArray("reply"));
        device = std::make_unique<Brevant>();
        device->ipAddress = fake.Address();
        device->isRemote = true;
        device->model = -1; // no polls of its own
        device->deviceName = "Stage Left";
    }
    void TearDown() override
    {
        device.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Brevant::InstallMonitorWindowFactory(previousFactory);
    }
    // The device knows its windows as objects only; they are widgets.
    static QWidget *WindowOf(const Brevant &device, Brevant::MonitorWindow kind)
    {
        return qobject_cast<QWidget *>(device.MonitorWindowOf(kind));
    }
    static QVEditorPanel *PanelOf(QWidget *window)
    {
        auto *monitor = qobject_cast<QVMonitorWindow *>(window);
        return monitor ? monitor->Panel() : nullptr;
    }
    // A live page is active while it holds a container; the others say so themselves.
    static bool Active(QVEditorPanel *panel)
    {
        if (auto *live = qobject_cast<QVLiveViewPanel *>(panel))
            return live->IsActive();
        if (auto *monitor = qobject_cast<LiveMonitorPanel *>(panel))
            return monitor->Container() != nullptr;
        return false;
    }
    FakeDevice fake;
    std::unique_ptr<Brevant> device;
    Brevant::MonitorWindowFactory previousFactory;
};

TEST_F(MonitorWindowsTest, EachKindOpensOnceAndIsForgottenWhenClosed)
{
    for (const KindCase &c : kKinds) {
        SCOPED_TRACE(c.title);
        (device.get()->*c.show)();
        QPointer<QWidget> window = WindowOf(*device, c.kind);
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->windowTitle(), QString(c.title) + "Stage Left)");
        QVEditorPanel *panel = PanelOf(window);
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->brevant(), device.get());
        EXPECT_TRUE(panel->isVisible());
        EXPECT_TRUE(Active(panel));

        // Asked again: the same window, shown again.
        window->hide();
        (device.get()->*c.show)();
        EXPECT_EQ(WindowOf(*device, c.kind), window.data());
        EXPECT_TRUE(window->isVisible());

        window->close();
        EXPECT_EQ(WindowOf(*device, c.kind), nullptr);
        EXPECT_EQ(Active(panel), !c.deactivatesOnClose);
        ASSERT_TRUE(waitUntil([&] { return window.isNull(); })) << "a closed window is deleted";

        // After a close the next call makes a fresh window with the device's current name.
        device->deviceName = "Renamed";
        (device.get()->*c.show)();
        ASSERT_TRUE(WindowOf(*device, c.kind));
        EXPECT_EQ(WindowOf(*device, c.kind)->windowTitle(), QString(c.title) + "Renamed)");
        WindowOf(*device, c.kind)->close();
        device->deviceName = "Stage Left";
    }
    ASSERT_TRUE(waitUntil([&] { return device->systemStatusObservers.isEmpty(); }));
}

TEST_F(MonitorWindowsTest, LivePanelsHearTheStatusAndPollTheDevice)
{
    device->ShowVariablesWindow();
    auto *window = qobject_cast<VariablesWindow *>(WindowOf(*device, Kind::Variables));
    ASSERT_TRUE(window);
    VariableViewPanel *panel = window->VariablesPanel();
    ASSERT_EQ(device->systemStatusObservers.size(), 1);
    EXPECT_EQ(device->systemStatusObserverWindows[0], window) << "registered with its monitor window";

    QByteArray status(256, '\0');
    status.replace(0, 3, "QV\x02");
    status.replace(36, 5, "HELLO");
    device->HTTP_ReceiveResponse(status, 7, QVariant(), 0);
    EXPECT_EQ(panel->statusCount, 1);
    EXPECT_EQ(panel->ShownText(), "HELLO");
    ASSERT_TRUE(waitUntil([&] { return panel->replyCount >= 1; }));
    EXPECT_TRUE(fake.Targets().contains("/get.cgi?req=var&id=*"));

    // Closing stops both: no pair is left and no new poll goes out.
    window->close();
    EXPECT_TRUE(device->systemStatusObservers.isEmpty());
    EXPECT_FALSE(panel->IsPolling());
}

TEST_F(MonitorWindowsTest, TwoDevicesKeepWindowsOfTheirOwn)
{
    Brevant other;
    other.deviceName = "Stage Right";
    device->ShowZonesWindow();
    other.ShowZonesWindow();
    QWidget *mine = WindowOf(*device, Kind::Zones);
    QWidget *theirs = WindowOf(other, Kind::Zones);
    ASSERT_TRUE(mine && theirs);
    EXPECT_NE(mine, theirs);
    EXPECT_EQ(mine->windowTitle(), "Zones (Stage Left)");
    EXPECT_EQ(theirs->windowTitle(), "Zones (Stage Right)");
    EXPECT_EQ(PanelOf(theirs)->brevant(), &other);
    theirs->close();
    EXPECT_EQ(WindowOf(*device, Kind::Zones), mine) << "closing one device's window leaves the other's";
}

TEST_F(MonitorWindowsTest, ADeviceThatGoesTakesItsWindowsAlong)
{
    device->ShowTimecodeWindow();
    device->ShowSystemLogWindow();
    QPointer<QWidget> timecode = WindowOf(*device, Kind::Timecode);
    QPointer<QWidget> log = WindowOf(*device, Kind::SystemLog);
    ASSERT_TRUE(timecode && log);
    device.reset();
    ASSERT_TRUE(waitUntil([&] { return timecode.isNull() && log.isNull(); }));
}

} // namespace
