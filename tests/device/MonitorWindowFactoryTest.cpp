/*
 * Checks how Brevant uses the installed monitor window factory: when it asks for a window, when it
 * brings an open one forward, and which factory closes it. The installed factory is shared by all
 * devices, so the fixture swaps it out before each test and puts it back afterwards. Recording
 * supplies a factory that notes its calls in the fixture's lists and makes real widgets. Those
 * widgets delete themselves on close, but only once deferred deletes are processed, so the tests
 * run these by hand.
 */
#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

#include "IdentitySetup.h"
#include "LogCapture.h"
#include "device/Brevant.h"

// The device opens its monitor windows through the factory the program installs; the window
// classes themselves live above this layer.

namespace {

using Kind = Brevant::MonitorWindow;

// The arguments of one call to the factory's make. The device pointer is there to be compared and
// owns nothing.
struct MadeWindow {
    Kind kind;
    Brevant *device;
    QString title;
};

class MonitorWindowFactoryTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetUpIdentity(device).deviceName = QStringLiteral("Stage Left");
        SetUpIdentity(device).model = -1; // no polls of its own
        // Installing returns the factory that was there, so one call both clears it and saves it
        // for TearDown.
        previous = Brevant::InstallMonitorWindowFactory({});
    }
    void TearDown() override
    {
        // The recording factory's functions hold a pointer to this fixture, so it must not stay
        // installed once the fixture is gone.
        Brevant::InstallMonitorWindowFactory(previous);
        CloseWindows();
    }
    // Closes what is still open and finishes the deletion before returning, so the device has
    // forgotten the windows by then. Windows that a test or a device already destroyed are null in
    // the list and are skipped.
    void CloseWindows()
    {
        for (const QPointer<QWidget> &window : std::as_const(windows))
            if (window)
                window->close();
        windows.clear();
        // Closing only posts the deletion, and no event loop is running here to carry it out.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A factory that records each call and makes a plain widget, closed after the test.
    Brevant::MonitorWindowFactory Recording()
    {
        Brevant::MonitorWindowFactory factory;
        factory.make = [this](Kind kind, Brevant *owner, const QString &title) -> QObject * {
            made.append({kind, owner, title});
            auto *window = new QWidget;
            // Without this a closed window would merely be hidden and would live on, and the tests
            // that expect it to be gone would fail.
            window->setAttribute(Qt::WA_DeleteOnClose);
            window->setWindowTitle(title);
            window->show();
            windows.append(window);
            return window;
        };
        // The factory deals in QObject, so the widget has to be recovered by a cast before it can
        // be shown.
        factory.bringForward = [this](QObject *window) {
            broughtForward.append(window);
            if (auto *widget = qobject_cast<QWidget *>(window))
                widget->show();
        };
        factory.close = [this](QObject *window) {
            closed.append(window);
            if (auto *widget = qobject_cast<QWidget *>(window))
                widget->close();
        };
        return factory;
    }

    // Declared first and therefore destroyed last, after the lists below. A device closes its open
    // windows as it goes, and the recording close writes to one of those lists, so TearDown must
    // leave none open.
    Brevant device;
    Brevant::MonitorWindowFactory previous;
    QList<MadeWindow> made;
    // Plain pointers, for comparison only: the windows may be deleted while they are still listed
    // here.
    QList<QObject *> broughtForward;
    QList<QObject *> closed;
    QList<QPointer<QWidget>> windows;
};

TEST_F(MonitorWindowFactoryTest, WithoutAFactoryNoWindowIsMadeAndTheLogSaysWhy)
{
    // Capturing has to begin before the call that logs. SetUp has already left an empty factory in
    // place.
    LogCapture log;
    device.ShowZonesWindow();
    EXPECT_EQ(device.MonitorWindowOf(Kind::Zones), nullptr);
    const QList<LogCapture::Line> lines = log.In(QStringLiteral("brevant.device"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].type, QtWarningMsg);
    EXPECT_TRUE(lines[0].text.contains(QStringLiteral("none are installed"))) << lines[0].text.toStdString();
}

TEST_F(MonitorWindowFactoryTest, TheInstalledFactoryMakesEachKindOnceForItsDevice)
{
    Brevant::InstallMonitorWindowFactory(Recording());
    device.ShowTimecodeWindow();
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made[0].kind, Kind::Timecode);
    EXPECT_EQ(made[0].device, &device);
    EXPECT_EQ(made[0].title, QStringLiteral("Timecode (Stage Left)"));
    QPointer<QWidget> window = qobject_cast<QWidget *>(device.MonitorWindowOf(Kind::Timecode));
    ASSERT_TRUE(window);

    // Asked again while it is open: the same window comes forward, nothing new is made.
    window->hide();
    // The window was hidden first, so its being visible again proves that the factory's
    // bringForward ran and not just that the window still exists.
    device.ShowTimecodeWindow();
    EXPECT_EQ(made.size(), 1);
    EXPECT_EQ(broughtForward, QList<QObject *>{window.data()});
    EXPECT_TRUE(window->isVisible());

    // Another kind is a window of its own.
    device.ShowVariablesWindow();
    ASSERT_EQ(made.size(), 2);
    EXPECT_EQ(made[1].kind, Kind::Variables);
    EXPECT_NE(device.MonitorWindowOf(Kind::Variables), window.data());
}

TEST_F(MonitorWindowFactoryTest, InstallingAnswersTheFactoryItReplaces)
{
    int firstCalls = 0;
    Brevant::MonitorWindowFactory first;
    // Makes nothing and counts into a local of this test, so it must not remain installed
    // afterwards; TearDown sees to that.
    first.make = [&firstCalls](Kind, Brevant *, const QString &) -> QObject * {
        ++firstCalls;
        return nullptr;
    };
    Brevant::InstallMonitorWindowFactory(first);
    Brevant::MonitorWindowFactory replaced = Brevant::InstallMonitorWindowFactory(Recording());
    ASSERT_TRUE(replaced);
    device.ShowZonesWindow();
    EXPECT_EQ(firstCalls, 0);
    EXPECT_EQ(made.size(), 1);

    // The replaced one is whole: put back, it is the one asked.
    CloseWindows();
    // Needed for the next step: if the device still knew a Zones window, it would bring that one
    // forward and the factory put back would not be asked.
    ASSERT_EQ(device.MonitorWindowOf(Kind::Zones), nullptr) << "a closed window is forgotten";
    Brevant::InstallMonitorWindowFactory(replaced);
    device.ShowZonesWindow();
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(made.size(), 1);
    EXPECT_EQ(device.MonitorWindowOf(Kind::Zones), nullptr) << "a factory that makes nothing leaves no window";
}

// The device closes the windows it opened when it goes, each through the factory that made it, even
// after another factory was installed.
TEST_F(MonitorWindowFactoryTest, AGoingDeviceClosesItsWindowsThroughTheirMaker)
{
    Brevant::InstallMonitorWindowFactory(Recording());
    DeviceIdentity ownerIdentity;
    ownerIdentity.model = -1;
    // On the heap so that it can be destroyed in mid-test while the fixture and its lists live on.
    auto owner = std::make_unique<Brevant>(ownerIdentity);
    owner->ShowZonesWindow();
    owner->ShowStageWindow();
    ASSERT_EQ(made.size(), 2);
    QPointer<QObject> zones = owner->MonitorWindowOf(Kind::Zones);
    QPointer<QObject> stage = owner->MonitorWindowOf(Kind::Stage);
    // Leaves no factory installed, so the two closes counted below can only come through the one
    // that made the windows.
    Brevant::InstallMonitorWindowFactory({});
    owner.reset();
    EXPECT_EQ(closed.size(), 2);
    // Must come before the deferred deletes run: until then the closed windows still exist and the
    // guarded pointers give their addresses, afterwards both would be null.
    EXPECT_TRUE(closed.contains(zones.data()) && closed.contains(stage.data()));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(zones) << "closed, and deleted on close";
    EXPECT_FALSE(stage);
}

} // namespace
