/*
 * Checks the monitor windows a Brevant opens about itself, with a fake device answering its
 * requests. The fixture installs the window factory, starts the fake and builds the device from
 * the fake's address; the tests then open windows through the device's Show methods and find them
 * again by kind. The table kKinds ties a kind to its opener, its title and its behaviour on
 * closing, and drives the tests that loop over kinds. Closing has two stages that the tests keep
 * apart: the device forgets the window at once, while the window object is deleted later by the
 * event loop. Panels are therefore read between the two, and QPointers tell when the deletion has
 * happened.
 */
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

#include "FakeDevice.h"
#include "IdentitySetup.h"
#include "QVLiveViewPanel.h"
#include "WaitUntil.h"
#include "app/MonitorWindows.h"
#include "device/Brevant.h"
#include "live/CPUInfoWindow.h"
#include "live/LiveMonitorPanel.h"
#include "live/QVMonitorWindow.h"
#include "live/StatusViewPanel.h"
#include "live/SystemClockWindow.h"
#include "live/SystemLogWindow.h"
#include "live/TimecodeWindow.h"
#include "live/VariablesWindow.h"
#include "live/ZonesWindow.h"
#include "platform/DisclosureTriangle.h"
#include "platform/ListBox.h"

namespace {

using Kind = Brevant::MonitorWindow;

struct KindCase {
    Kind kind;
    // A pointer to a member function, so that a loop can open any kind with
    // (device.get()->*show)().
    void (Brevant::*show)();
    // The title up to and including the bracket; the tests append the device's name and ")", so
    // "Zones (" becomes "Zones (Stage Left)".
    const char *title;
    // Whether the panel turns inactive during close itself. Where this is false the panel still
    // counts as active between the close and its deletion.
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
        // The factory must be in place before a Show method is called. The one it replaces is
        // kept, so that TearDown can hand it back to whatever runs next in this process.
        previousFactory = MonitorWindows::Install();
        ASSERT_TRUE(fake.Start());
        fake.Script("/get.cgi", QByteArray("reply"));
        DeviceIdentity identity = DeviceIdentity::AddedByAddress(fake.Address());
        // The window titles are made from this name, so the expected titles in the tests depend on
        // it.
        identity.deviceName = "Stage Left";
        device = std::make_unique<Brevant>(identity);
    }
    void TearDown() override
    {
        // The device goes first, then the deletions it and the closed windows have posted are run
        // at once instead of waiting for an event loop. Only then is the factory exchanged, when
        // no window of this test is left. A second reset, after a test that dropped the device
        // itself, does nothing.
        device.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Brevant::InstallMonitorWindowFactory(previousFactory);
    }
    // The device knows its windows as objects only; they are widgets.
    static QWidget *WindowOf(const Brevant &device, Brevant::MonitorWindow kind)
    {
        // A null object casts to null, so a kind without an open window comes back as nullptr and
        // can be compared directly.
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
        // The panel types are tried one after another and the first that fits answers.
        if (auto *live = qobject_cast<QVLiveViewPanel *>(panel))
            return live->IsActive();
        if (auto *front = qobject_cast<StatusViewPanel *>(panel))
            return front->IsActive();
        if (auto *timecode = qobject_cast<TimecodeViewPanel *>(panel))
            return timecode->IsActive();
        if (auto *variables = qobject_cast<VariableViewPanel *>(panel))
            return variables->IsActive();
        if (auto *log = qobject_cast<LogViewPanel *>(panel))
            return log->IsActive();
        if (auto *cpu = qobject_cast<CPUInfoViewPanel *>(panel))
            return cpu->IsActive();
        if (auto *clock = qobject_cast<ClockViewPanel *>(panel))
            return clock->IsActive();
        if (auto *monitor = qobject_cast<LiveMonitorPanel *>(panel))
            return monitor->Container() != nullptr;
        // A null panel or one of another type ends here as inactive. A new kind of panel therefore
        // needs a branch above, or the check for an active panel after opening fails.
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
        // The QPointer turns null when the window is destroyed, which is how the test sees the
        // deletion further down.
        QPointer<QWidget> window = WindowOf(*device, c.kind);
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->windowTitle(), QString(c.title) + "Stage Left)");
        QVEditorPanel *panel = PanelOf(window);
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->deviceLink().deviceStatus(), static_cast<DeviceStatus *>(device.get()));
        EXPECT_TRUE(panel->isVisible());
        EXPECT_TRUE(Active(panel));

        // Asked again: the same window, shown again.
        window->hide();
        (device.get()->*c.show)();
        // Being hidden is not being closed: the device still knows the window and brings the same
        // object back.
        EXPECT_EQ(WindowOf(*device, c.kind), window.data());
        EXPECT_TRUE(window->isVisible());

        window->close();
        EXPECT_EQ(WindowOf(*device, c.kind), nullptr);
        // The plain panel pointer is still good here, because the window that owns it is deleted
        // only once the event loop runs. This must stay ahead of the wait below. After closing,
        // the Timecode panel is inactive and the Zones panel still active.
        EXPECT_EQ(Active(panel), !c.deactivatesOnClose);
        ASSERT_TRUE(waitUntil([&] { return window.isNull(); })) << "a closed window is deleted";

        // After a close the next call makes a fresh window with the device's current name.
        SetUpIdentity(device).deviceName = "Renamed";
        (device.get()->*c.show)();
        ASSERT_TRUE(WindowOf(*device, c.kind));
        EXPECT_EQ(WindowOf(*device, c.kind)->windowTitle(), QString(c.title) + "Renamed)");
        // The second window is closed and the name put back, so the next kind again starts with no
        // window and the title "Stage Left".
        WindowOf(*device, c.kind)->close();
        SetUpIdentity(device).deviceName = "Stage Left";
    }
    // The windows closed last may still await deletion, so the list of observers is watched until
    // it is empty instead of being read once.
    ASSERT_TRUE(waitUntil([&] { return device->SystemStatusObservers().isEmpty(); }));
}

TEST_F(MonitorWindowsTest, LivePanelsHearTheStatusAndPollTheDevice)
{
    // The length is given because the text holds null bytes; without it the array would end after
    // "HELLO". Five letters, a null, five letters and two more nulls make 13.
    fake.Script("/get.cgi?req=var", QByteArray("HELLO\0world\0\0", 13));
    device->ShowVariablesWindow();
    auto *window = qobject_cast<VariablesWindow *>(WindowOf(*device, Kind::Variables));
    ASSERT_TRUE(window);
    VariableViewPanel *panel = window->VariablesPanel();
    // The two lists run in parallel: the first observer belongs to the first window.
    ASSERT_EQ(device->SystemStatusObservers().size(), 1);
    EXPECT_EQ(device->SystemStatusObserverWindows()[0], window) << "registered with its monitor window";
    // The row appears only when a poll has been answered, hence the wait. The name and value of
    // the reply become columns 0 and 1 of row 0.
    ASSERT_TRUE(waitUntil([&] { return panel->VariableTable->ListCount() == 1; }));
    EXPECT_EQ(panel->VariableTable->Cell(0, 0), "HELLO");
    EXPECT_EQ(panel->VariableTable->Cell(0, 1), "world");

    // Closing stops both: no pair is left and no new poll goes out.
    window->close();
    // Read without waiting, because the panel has to leave the list during close and not only when
    // it is deleted.
    EXPECT_TRUE(device->SystemStatusObservers().isEmpty());
    EXPECT_FALSE(panel->IsActive());
}

TEST_F(MonitorWindowsTest, ViewWindowsHaveTheirSizesAndLimits)
{
    struct Case {
        Kind kind;
        QSize size, minimum, maximum;
    };
    // Qt's largest widget size, which a widget has as its maximum when no limit was set.
    const QSize any(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Where all three sizes agree the window cannot be resized. Variables and System Log may grow
    // without limit, while CPU Info may shrink to 400 by 160 but never exceed the 620 by 360 it
    // opens with.
    const Case cases[] = {
        {Kind::FrontPanel, {528, 248}, {528, 248}, {528, 248}},
        // Taller than designed, so that its NTP line is inside the window (see below).
        {Kind::SystemClock, {422, 404}, {422, 404}, {422, 404}},
        {Kind::Timecode, {468, 159}, {468, 159}, {468, 159}},
        {Kind::Variables, {300, 400}, {220, 130}, any},
        {Kind::CPUInfo, {620, 360}, {400, 160}, {620, 360}},
        {Kind::SystemLog, {620, 430}, {380, 180}, any},
    };
    for (const Case &c : cases) {
        // The opener and title come from kKinds, so a kind added to these cases needs its row
        // there as well.
        const KindCase *kind = std::find_if(std::begin(kKinds), std::end(kKinds), [&](auto &k) { return k.kind == c.kind; });
        SCOPED_TRACE(kind->title);
        (device.get()->*kind->show)();
        QWidget *window = WindowOf(*device, c.kind);
        ASSERT_TRUE(window);
        EXPECT_EQ(window->size(), c.size);
        EXPECT_EQ(window->minimumSize(), c.minimum);
        EXPECT_EQ(window->maximumSize(), c.maximum);
        EXPECT_EQ(PanelOf(window)->geometry(), QRect(QPoint(0, 0), c.size)) << "the panel fills the window";
        // Ctrl+W closes it: its view stops before the device lets the window go.
        QPointer<QWidget> closing = window;
        QVEditorPanel *panel = PanelOf(window);
        // A window shortcut fires only in the active window, and the window system may grant
        // activation late, so the key waits for it.
        window->activateWindow();
        ASSERT_TRUE(waitUntil([&] { return window->isActiveWindow(); }));
        QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
        EXPECT_EQ(WindowOf(*device, c.kind), nullptr);
        EXPECT_FALSE(Active(panel));
        ASSERT_TRUE(waitUntil([&] { return closing.isNull(); }));
    }
}

// The clock's NTP line, and the server list it opens, are inside the window: the window follows
// the list as it opens and closes.
TEST_F(MonitorWindowsTest, TheClockWindowShowsItsNTPLineAndTheListItOpens)
{
    device->ShowSystemClockWindow();
    auto *window = qobject_cast<SystemClockWindow *>(WindowOf(*device, Kind::SystemClock));
    ASSERT_TRUE(window);
    ClockViewPanel *clock = window->ClockPanel();
    // Maps the control's corner into window coordinates and asks for its whole rectangle, so a
    // control cut off at an edge counts as outside.
    const auto inside = [&](const QWidget *control) {
        return QRect(QPoint(0, 0), window->size()).contains(QRect(control->mapTo(window, QPoint(0, 0)), control->size()));
    };
    ASSERT_FALSE(clock->NTPServerTriangle->Value());
    EXPECT_TRUE(inside(clock->NTPServerLabel));
    EXPECT_TRUE(inside(clock->NTPServerTriangle));
    // Kept for both directions: the open list must make the window higher than this, and closing
    // it must restore exactly this size.
    const QSize closed = window->size();
    EXPECT_EQ(closed.width(), 422);

    clock->NTPServerTriangle->SetValue(true);
    ASSERT_TRUE(clock->NTPServerList->isVisible());
    EXPECT_TRUE(inside(clock->NTPServerList));
    EXPECT_GT(window->height(), closed.height());
    EXPECT_EQ(clock->geometry(), QRect(QPoint(0, 0), window->size())) << "the panel fills the window";

    clock->NTPServerTriangle->SetValue(false);
    EXPECT_EQ(window->size(), closed);
    window->close();
}

TEST_F(MonitorWindowsTest, TwoDevicesKeepWindowsOfTheirOwn)
{
    // Only the name is set, as the second device is needed for its windows and titles and not for
    // answers.
    DeviceIdentity otherIdentity;
    otherIdentity.deviceName = "Stage Right";
    Brevant other(otherIdentity);
    device->ShowZonesWindow();
    other.ShowZonesWindow();
    QWidget *mine = WindowOf(*device, Kind::Zones);
    QWidget *theirs = WindowOf(other, Kind::Zones);
    ASSERT_TRUE(mine && theirs);
    EXPECT_NE(mine, theirs);
    EXPECT_EQ(mine->windowTitle(), "Zones (Stage Left)");
    EXPECT_EQ(theirs->windowTitle(), "Zones (Stage Right)");
    // Two windows of one kind could differ and still show the same device, so the link behind the
    // panel is checked too.
    EXPECT_EQ(PanelOf(theirs)->deviceLink().deviceStatus(), &other);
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
    // Destroying the device need not delete its windows on the spot, so their QPointers are
    // watched until both are null.
    device.reset();
    ASSERT_TRUE(waitUntil([&] { return timecode.isNull() && log.isNull(); }));
}

} // namespace
