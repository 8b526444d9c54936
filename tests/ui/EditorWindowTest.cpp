#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include "EditorWindowTesting.h"
#include "FakeDevice.h"
#include "IdentitySetup.h"
#include "ScriptedUi.h"
#include "UiTesting.h"
#include "WaitUntil.h"
#include "app/App.h"
#include "app/EditorWindow.h"
#include "app/IdentifyWindow.h"
#include "controls/SuperPushButton.h"
#include "device/Brevant.h"
#include "app/QVCommandField.h"
#include "panels/EditorPanelView.h"
#include "controls/WindowShield.h"
#include "core/PreferencesModule.h"
#include "platform/Clock.h"
#include "platform/MenuDispatcher.h"
#include <QMenuBar>

namespace {

// The one way the window tests open a window: batched into one unit with another test file, a
// second helper of this name would be chosen over it there.
using EditorWindowTesting::OpenWindow;

class EditorWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(App::Instance(), nullptr);
        DeviceIdentity identity;
        identity.deviceName = "Stage Left";
        identity.httpAuthCache = "YWRtaW46c2VjcmV0";
        identity.serialNumber = "QV2-0042";
        // On the network, but nothing answers there and it is never polled.
        identity.ipAddress = "127.0.0.1:9";
        identity.model = -1;
        device = Brevant::MakeShared(identity);
    }
    void TearDown() override
    {
        const auto windows = App::Instance()->mEditorWindowList; // closing changes the registry
        for (const auto &item : windows)
            delete item.editorWindow.data();
        App::Instance()->mEditorWindowList.clear();
        device.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::shared_ptr<Brevant> device;
};

TEST_F(EditorWindowTest, TheCredentialGoesOnlyWithTheDevicesLastWindow)
{
    EditorWindow *first = OpenWindow(device, "shows/One/");
    EditorWindow *second = OpenWindow(device, "shows/Two/");
    DeviceIdentity otherIdentity;
    otherIdentity.ipAddress = device->Identity().ipAddress;
    otherIdentity.model = -1;
    otherIdentity.serialNumber = "QV2-0042"; // the same serial through another object keeps nothing alive
    auto other = Brevant::MakeShared(otherIdentity);
    EditorWindow *third = OpenWindow(other, "shows/One/");

    first->close();
    EXPECT_EQ(device->Identity().httpAuthCache, "YWRtaW46c2VjcmV0")
        << "the other window of the device still stores with it";
    ASSERT_EQ(App::Instance()->mEditorWindowList.size(), 2);
    EXPECT_EQ(App::Instance()->mEditorWindowList[0].editorWindow, second);
    EXPECT_EQ(App::Instance()->mEditorWindowList[1].editorWindow, third);

    device->CredentialGiven("again");
    first->CloseWindow(); // closing the same window again is harmless
    EXPECT_EQ(device->Identity().httpAuthCache, "again");
    ASSERT_EQ(App::Instance()->mEditorWindowList.size(), 2);

    second->close();
    EXPECT_TRUE(device->Identity().httpAuthCache.isEmpty());
    EXPECT_TRUE(waitUntil([&] { return App::Instance()->mEditorWindowList.size() == 1; }));
}

TEST_F(EditorWindowTest, ClosingRemovesEveryEntryOfThatWindowOnly)
{
    EditorWindow *first = OpenWindow(device, "shows/One/");
    EditorWindow *second = OpenWindow(device, "shows/Two/");
    App::Instance()->mEditorWindowList.append({first, device->Identity().serialNumber, "shows/Again/"});
    first->close();
    ASSERT_EQ(App::Instance()->mEditorWindowList.size(), 1);
    EXPECT_EQ(App::Instance()->mEditorWindowList[0].editorWindow, second);
    EXPECT_EQ(App::Instance()->mEditorWindowList[0].showPath, "shows/Two/");
}

TEST_F(EditorWindowTest, LookupIgnoresLetterCaseAndCanMoveTheEntry)
{
    EditorWindow *window = OpenWindow(device, "shows/One/");
    DeviceIdentity twinIdentity;
    twinIdentity.serialNumber = "qv2-0042";
    auto twin = Brevant::MakeShared(twinIdentity);
    App &app = *App::Instance();
    EXPECT_EQ(app.EditorWindowForShow(twin.get(), "SHOWS/one/", {}), window);
    EXPECT_EQ(app.mEditorWindowList[0].showPath, "shows/One/");
    EXPECT_EQ(app.EditorWindowForShow(device.get(), "shows/One/", "shows/Renamed/"), window);
    EXPECT_EQ(app.mEditorWindowList[0].showPath, "shows/Renamed/");
    EXPECT_EQ(app.EditorWindowForShow(device.get(), "shows/One/", {}), nullptr);
    EXPECT_EQ(app.EditorWindowForShow(nullptr, "shows/Renamed/", {}), nullptr);
}

// Identify datagrams, caught on loopback.
class IdentifyTest : public EditorWindowTest {
protected:
    void SetUp() override
    {
        EditorWindowTest::SetUp();
        QUdpSocket probe;
        probe.bind(QHostAddress::AnyIPv4, 0);
        port = probe.localPort();
        probe.close();
        ASSERT_TRUE(fake.StartDiscoveryResponder(DiscoveryEndpoint::DeviceGroup(), port, "#PING|x"));
        savedDiscovery = App::Instance()->discovery;
        App::Instance()->discovery.port = port;
    }
    void TearDown() override
    {
        App::Instance()->discovery = savedDiscovery;
        EditorWindowTest::TearDown();
    }
    FakeDevice fake;
    quint16 port = 0;
    DiscoveryEndpoint savedDiscovery;
};

TEST_F(IdentifyTest, StartsAndStopsAnOnlineDevice)
{
    SetUpIdentity(device).online = true;
    EditorWindow *window = OpenWindow(device, "shows/One/");
    window->HandleIdentify();
    // No loop of its own: the handler has returned with the sheet up.
    QPointer<IdentifyWindow> dialog = window->findChild<IdentifyWindow *>();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), "Identify Brevant");
    ASSERT_TRUE(waitUntil([&] { return !fake.datagrams.isEmpty(); }));
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible()) << "only Stop ends identify mode";
    QTest::keyClick(dialog->StopButton(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return fake.datagrams.size() >= 2; }));
    EXPECT_EQ(fake.datagrams.first(), "#IDEN|QV2-0042|1");
    EXPECT_EQ(fake.datagrams.last(), "#IDEN|QV2-0042|0");
    ASSERT_TRUE(waitUntil([&] { return dialog.isNull(); })) << "a closed sheet is deleted";
}

TEST_F(IdentifyTest, AnOfflineDeviceGetsNoDialogAndNoMessage)
{
    SetUpIdentity(device).online = false;
    EditorWindow *window = OpenWindow(device, "shows/One/");
    window->HandleIdentify();
    EXPECT_EQ(window->findChild<IdentifyWindow *>(), nullptr);
    // A marker sent after it arrives after anything it sent.
    Brevant::SendKelscriptUDPMulticast("#MARK", App::Discovery());
    ASSERT_TRUE(waitUntil([&] { return !fake.datagrams.isEmpty(); }));
    EXPECT_EQ(fake.datagrams.first(), "#MARK");
}

// Identify goes out only as a datagram to the local networks: a device added by address is told to
// be out of its reach, and nothing claims it flashes.
TEST_F(IdentifyTest, ADeviceAddedByAddressIsToldItCannotBeReachedAndNothingIsSent)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    ui.Reset();
    SetUpIdentity(device).online = true;
    SetUpIdentity(device).isRemote = true;
    EditorWindow *window = OpenWindow(device, "shows/One/");
    ASSERT_TRUE(platform::MenuDispatcher::Choose("BrevantIdentify", window));
    // The fixture's device serves no show: the pages' own failures may be told beside it.
    const auto identifyMessages = [&] {
        QList<platform::MessageDialog> told;
        for (const platform::MessageDialog &dialog : ui.messages)
            if (dialog.message.contains(QStringLiteral("identified")))
                told.append(dialog);
        return told;
    };
    ASSERT_TRUE(waitUntil([&] { return !identifyMessages().isEmpty(); }));
    ASSERT_EQ(identifyMessages().size(), 1);
    EXPECT_EQ(identifyMessages().first().message, "\"Stage Left\" cannot be identified.");
    EXPECT_EQ(identifyMessages().first().explanation,
              "Identify reaches a Brevant through a message on this computer's local "
              "network, which a Brevant added by address does not receive.");
    EXPECT_EQ(window->findChild<IdentifyWindow *>(), nullptr);
    // A marker sent after it arrives after anything it sent.
    Brevant::SendKelscriptUDPMulticast("#MARK", App::Discovery());
    ASSERT_TRUE(waitUntil([&] { return !fake.datagrams.isEmpty(); }));
    EXPECT_EQ(fake.datagrams.first(), "#MARK");
    ui.Reset();
}

} // namespace

// ---- the active show, layout, title, size and focus ----

namespace {

using namespace EditorWindowTesting;

class EditorWindowLayoutTest : public testing::Test {
protected:
    void TearDown() override
    {
        platform::Clock::Install(nullptr);
        CloseEditorWindows();
    }
};

class SetClock : public platform::Clock {
public:
    qint64 ticks = 1000;
    qint64 Ticks() const override { return ticks; }
};

TEST_F(EditorWindowLayoutTest, OpeningArrangesTheWindowForTheActiveShowAnotherShowOrAProject)
{
    Project project;
    struct Case {
        const char *name;
        std::shared_ptr<Brevant> device;
        QString showPath;
        bool active;
        QString title;
    };
    const Case cases[] = {
        {"active", UnreachedDevice("SHOWS/demo/"), "shows/Demo/", true, "Demo (Stage Left) [ACTIVE]"},
        {"other show", UnreachedDevice("shows/Other/"), "shows/Demo/", false, "Demo (Stage Left)"},
        {"project", project.device, project.ShowPath(), false, project.dir.path()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<EditorWindow> window = OpenWindow(c.device, c.showPath);
        EXPECT_EQ(window->isShowActive(), c.active);
        EXPECT_EQ(window->windowTitle(), c.title);
        EXPECT_EQ(window->CommandField()->isVisibleTo(window), c.active);
        EXPECT_EQ(EditorWindow::RunningShowWindowOf(c.device.get()), c.active ? window.data() : nullptr);
        EXPECT_EQ(Sections(window), c.active ? QStringList({"LIVE", "RESOURCES", "TRIGGERS", "SETTINGS"})
                                             : QStringList({"RESOURCES", "TRIGGERS", "SETTINGS"}));
        // Design layout: the panel area ends 12 pixels above the command line, or fills the height.
        EXPECT_EQ(window->EditorPanel()->geometry(), QRect(180, 0, 620, c.active ? 430 : 600));
        EXPECT_EQ(window->SourceList()->geometry(), QRect(0, 0, 180, 600));
        EXPECT_EQ(window->CommandField()->geometry(), QRect(192, 442, 596, 146));
        if (c.active) {
            window->activateWindow();
            EXPECT_TRUE(waitUntil([&] { return window->CommandFieldHasFocus(); }));
        }
        CloseEditorWindows();
    }
}

TEST_F(EditorWindowLayoutTest, TheGapAboveTheCommandLineSurvivesSwitchesAndResizing)
{
    auto device = UnreachedDevice("shows/Demo/");
    EditorWindow *window = OpenWindow(device, "shows/Demo/");
    window->isShowActive(false);
    window->resize(1100, window->height() + 150);
    ASSERT_TRUE(waitUntil([&] { return window->Content()->width() == 1100; }));
    EXPECT_EQ(window->EditorPanel()->height(), window->Content()->height());
    window->isShowActive(true);
    EXPECT_EQ(window->CommandField()->y() - window->EditorPanel()->geometry().bottom() - 1, 12);
    EXPECT_EQ(window->CommandField()->width(), 1100 - 192 - 12);
    window->isShowActive(false);
    window->isShowActive(true);
    EXPECT_EQ(window->CommandField()->y() - window->EditorPanel()->geometry().bottom() - 1, 12);
}

TEST_F(EditorWindowLayoutTest, TheFirstPageShownFollowsTheWindowsSize)
{
    auto device = UnreachedDevice("shows/Demo/");
    EditorWindow *window = OpenWindow(device, "shows/Demo/");
    ASSERT_TRUE(window->SelectItemByName("Timers", "TRIGGERS"));
    QWidget *page = window->EditorPanel()->CurrentPanel();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->geometry(), window->EditorPanel()->rect());
    window->resize(1300, window->height() + 200);
    ASSERT_TRUE(waitUntil([&] { return window->Content()->width() == 1300; }));
    EXPECT_EQ(window->EditorPanel()->CurrentPanel(), page);
    EXPECT_EQ(page->geometry(), window->EditorPanel()->rect()) << "the page follows without being shown again";
    ASSERT_TRUE(window->SelectItemByName("Macros", "RESOURCES"));
    window->resize(900, window->height() - 100);
    ASSERT_TRUE(waitUntil([&] { return window->Content()->width() == 900; }));
    EXPECT_EQ(window->EditorPanel()->CurrentPanel()->geometry(), window->EditorPanel()->rect());
}

TEST_F(EditorWindowLayoutTest, TwoWindowsHandTheActiveRegistrationOver)
{
    auto device = UnreachedDevice("shows/One/");
    EditorWindow *one = OpenWindow(device, "shows/One/");
    EditorWindow *two = OpenWindow(device, "shows/Two/");
    EXPECT_EQ(EditorWindow::RunningShowWindowOf(device.get()), one);

    device->RunningShowChanged("shows/Two/");
    device->SystemStatusObserversNotify(Status());
    EXPECT_EQ(EditorWindow::RunningShowWindowOf(device.get()), two);
    EXPECT_FALSE(one->isShowActive());
    EXPECT_TRUE(two->isShowActive());
    EXPECT_EQ(one->windowTitle(), "One (Stage Left)");
    EXPECT_EQ(two->windowTitle(), "Two (Stage Left) [ACTIVE]");

    // The window that lost it leaves the other's registration alone when it closes.
    one->close();
    EXPECT_EQ(EditorWindow::RunningShowWindowOf(device.get()), two);
    two->close();
    EXPECT_FALSE(device->HasActiveWindow());
}

TEST_F(EditorWindowLayoutTest, ALiveViewLeavesWhenTheShowStopsBeingActive)
{
    auto device = UnreachedDevice("shows/Demo/");
    EditorWindow *window = OpenWindow(device, "shows/Demo/");
    window->SelectItemByName("Stage", "LIVE");
    ASSERT_EQ(ShownClass(window), "StageEditorPanel");
    EXPECT_TRUE(window->isLiveViewShowing());

    device->RunningShowChanged("shows/Else/");
    device->SystemStatusObserversNotify(Status());
    EXPECT_EQ(window->EditorPanel()->CurrentPanel(), nullptr);
    EXPECT_FALSE(window->CommandField()->isVisibleTo(window));

    // A page that is not live stays.
    device->RunningShowChanged("shows/Demo/");
    device->SystemStatusObserversNotify(Status());
    window->SelectItemByName("Timers", "TRIGGERS");
    device->RunningShowChanged("shows/Else/");
    device->SystemStatusObserversNotify(Status());
    EXPECT_EQ(ShownClass(window), "TimersEditorPanel");
}

TEST_F(EditorWindowLayoutTest, TheListHandsTheFocusBackOnlyRightAfterTheCommandLineLostIt)
{
    SetClock clock;
    platform::Clock::Install(&clock);
    auto device = UnreachedDevice("shows/Demo/");
    EditorWindow *window = OpenWindow(device, "shows/Demo/");
    window->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == window; }));
    ASSERT_TRUE(waitUntil([&] { return window->CommandFieldHasFocus(); }));

    struct Case {
        qint64 later;
        bool handedBack;
    };
    for (const Case c : {Case{2, true}, Case{3, false}, Case{0, true}}) {
        SCOPED_TRACE(c.later);
        window->CommandFieldSetFocus();
        ASSERT_TRUE(waitUntil([&] { return window->CommandFieldHasFocus(); }));
        clock.ticks = 1000;
        window->CommandField()->clearFocus(); // the command line loses it at tick 1000
        clock.ticks = 1000 + c.later;
        window->SourceList()->setFocus();
        EXPECT_EQ(window->CommandFieldHasFocus(), c.handedBack);
        EXPECT_EQ(window->SourceList()->hasFocus(), !c.handedBack);
    }
}

// Tabbing from the command line into the list is the keyboard user's own choice: the list keeps the
// focus, however soon; a click into the list still hands it back.
TEST_F(EditorWindowLayoutTest, TheListKeepsTheFocusATabGivesIt)
{
    SetClock clock; // never moves: every focus change comes within the hand-back's ticks
    clock.ticks = 1000;
    platform::Clock::Install(&clock);
    auto device = UnreachedDevice("shows/Demo/");
    EditorWindow *window = OpenWindow(device, "shows/Demo/");
    window->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == window; }));
    ASSERT_TRUE(waitUntil([&] { return window->CommandFieldHasFocus(); }));

    QTest::keyClick(window->CommandField(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(window->SourceList()->hasFocus());
    EXPECT_FALSE(window->CommandFieldHasFocus());

    window->CommandFieldSetFocus();
    ASSERT_TRUE(waitUntil([&] { return window->CommandFieldHasFocus(); }));
    window->SourceList()->setFocus(Qt::MouseFocusReason); // as a click gives it
    EXPECT_TRUE(window->CommandFieldHasFocus());
    EXPECT_FALSE(window->SourceList()->hasFocus());
}

TEST_F(EditorWindowLayoutTest, TheSizeOfTheLastResizedWindowIsTheNextOnesSize)
{
    auto &prefs = *PreferencesModule::Preferences;
    prefs.SetIntegerValue("EditorWindowPreferredWidth", 1200);
    EditorWindow *first = OpenWindow(UnreachedDevice(), "shows/A/");
    EXPECT_EQ(first->Content()->size(), QSize(800, 600)) << "a width alone is not used";
    EXPECT_EQ(first->OfflineWindowShield()->geometry(), QRect(0, 0, 800, 600)) << "the hidden shield takes the window's size";
    EXPECT_FALSE(first->OfflineWindowShield()->isVisible());

    prefs.SetIntegerValue("EditorWindowPreferredHeight", 900);
    EditorWindow *second = OpenWindow(UnreachedDevice(), "shows/B/");
    ASSERT_TRUE(waitUntil([&] { return second->Content()->size() == QSize(1200, 900); }));
    EXPECT_EQ(second->OfflineWindowShield()->geometry(), QRect(0, 0, 1200, 900));
    // The page area takes the stored size too (the whole height: no command line for a show not
    // running), not the design's.
    EXPECT_EQ(second->EditorPanel()->geometry(), QRect(180, 0, 1020, 900));

    first->resize(1000, 700 + first->menuBar()->height());
    ASSERT_TRUE(waitUntil([&] { return first->Content()->width() == 1000; }));
    EXPECT_EQ(prefs.IntegerValue("EditorWindowPreferredWidth", -1), 1000);
    EXPECT_EQ(prefs.IntegerValue("EditorWindowPreferredHeight", -1), first->Content()->height());
}

TEST_F(EditorWindowLayoutTest, ARenamedShowIsTitledByItsNewFolder)
{
    EditorWindow *window = OpenWindow(UnreachedDevice(), "shows/Old/");
    window->setShowPath("shows/New/");
    EXPECT_EQ(window->windowTitle(), "New (Stage Left)");
}

} // namespace
