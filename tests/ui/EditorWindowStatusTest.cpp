// Status records as the editor window follows them, and its four menu items.
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include "EditorWindowTesting.h"
#include "FakeDevice.h"
#include "IdentitySetup.h"
#include "LogCapture.h"
#include "PostedCalls.h"
#include "UserChoices.h"
#include "app/EditorWindowPictures.h"
#include "app/QVCommandField.h"
#include "device/TransportCodes.h"
#include "platform/Clock.h"
#include "platform/MenuDispatcher.h"
#include "platform/MenuModel.h"

namespace {

using namespace EditorWindowTesting;
using platform::MessageAnswer;

class EditorWindowStatusTest : public testing::Test {
protected:
    void SetUp() override
    {
        ScriptedUi::Instance().Reset();
        ASSERT_TRUE(fake.Start());
    }
    void TearDown() override
    {
        platform::Clock::Install(nullptr);
        ScriptedUi::Instance().CloseWindows([] { CloseEditorWindows(); });
        ScriptedUi::Instance().Reset();
    }
    static bool StatusBadge(EditorWindow *window)
    {
        const auto badge = EditorWindowPictures::Picture("Bullet_Warning");
        return Item(window, "Status", "LIVE")->BadgeList.contains(badge);
    }
    // Never polled; every request the window makes gets a 404, so its stack listings end empty at
    // once instead of failing at some moment the test does not choose.
    std::shared_ptr<Brevant> Device(const QString &activeShow)
    {
        auto device = UnreachedDevice(activeShow);
        SetUpIdentity(device).ipAddress = fake.Address();
        return device;
    }
    FakeDevice fake;
};

TEST_F(EditorWindowStatusTest, TheStatusBadgeFollowsProcessesAndTheLog)
{
    auto device = Device("shows/Demo/");
    EditorWindow *window = OpenWindow(device, "shows/Demo/");
    struct Case {
        uint32_t running;
        uint32_t expected;
        uint16_t log;
        uint8_t card;
        bool badge;
    };
    const Case cases[] = {
        {0xFFF, 0, 0, 0, false},  {0x7FF, 0, 0, 0, true},    {0x10F, 0x0F, 0, 0, false},
        {0x0E, 0x0F, 0, 0, true}, {0xFFF, 0, 1, 0, true},    {0xFFF, 0, 0, 0, false},
        {0xFFF, 0, 0, 0xFD, false}, // card bits other than 2 mean nothing here
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.running << " " << c.expected << " " << c.log);
        device->SystemStatusObserversNotify(Status(c.running, c.expected, c.log, c.card));
        EXPECT_EQ(StatusBadge(window), c.badge);
    }
    ASSERT_TRUE(PostedCallsDone());
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);
}

TEST_F(EditorWindowStatusTest, TheSDCardSheetComesOnceWhileRecordsArriveAndClosesTheWindow)
{
    for (MessageAnswer answer : {MessageAnswer::Action, MessageAnswer::Alternate}) {
        SCOPED_TRACE(int(answer));
        ScriptedUi &ui = ScriptedUi::Instance();
        ui.Reset();
        auto device = Device("shows/Demo/");
        QPointer<EditorWindow> window = OpenWindow(device, "shows/Demo/");
        bool badgeWhileUp = false;
        qsizetype messagesWhileUp = 0;
        ui.whileMessageOpen = [&] {
            ui.whileMessageOpen = nullptr;
            // The device keeps polling while the sheet is up: the record takes the normal path.
            device->SystemStatusObserversNotify(Status(0xFFF, 0, 2, 2));
            EXPECT_TRUE(PostedCallsDone());
            badgeWhileUp = StatusBadge(window);
            messagesWhileUp = ui.messages.size();
        };
        ui.messageAnswers.enqueue(answer);
        device->SystemStatusObserversNotify(Status(0xFFF, 0, 0, 2));
        EXPECT_TRUE(window) << "the sheet waits for the event loop";
        ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
        ASSERT_GE(ui.messages.size(), 1);
        const platform::MessageDialog &sheet = ui.messages.first();
        EXPECT_EQ(sheet.message, "A problem with the SD Card has been detected.");
        EXPECT_EQ(sheet.explanation, "The SD Card has reported an error while trying to write to the card. The "
                                     "Editor Window must close.");
        EXPECT_EQ(sheet.actionText, "Close");
        EXPECT_EQ(sheet.alternateText, "More Information…");
        EXPECT_TRUE(sheet.cancelText.isEmpty());
        EXPECT_EQ(sheet.icon, platform::MessageDialog::Icon::Stop);
        EXPECT_TRUE(badgeWhileUp);
        EXPECT_EQ(messagesWhileUp, 1);
        if (answer == MessageAnswer::Alternate) {
            ASSERT_EQ(ui.messages.size(), 2);
            EXPECT_TRUE(ui.messages[1].message.startsWith("Memory Card Issues\n\nThe problem you are experiencing"));
            EXPECT_TRUE(ui.messages[1].message.endsWith("after this problem occurs."));
        } else {
            EXPECT_EQ(ui.messages.size(), 1);
        }
        EXPECT_TRUE(App::Instance()->mEditorWindowList.isEmpty());
        EXPECT_FALSE(device->HasActiveWindow());
    }
}

TEST_F(EditorWindowStatusTest, AListingFailureNotYetShownGoesWithTheWindowTheSheetCloses)
{
    FakeDevice::Held held = fake.Hold("/sdcard/shows/Demo/cues/");
    auto device = Device("shows/Demo/");
    QPointer<EditorWindow> window = OpenWindow(device, "shows/Demo/");
    ASSERT_TRUE(waitUntil([&] { return held.Waiting() == 1; }));

    LogCapture log;
    ScriptedUi &ui = ScriptedUi::Instance();
    ui.whileMessageOpen = [&] {
        ui.whileMessageOpen = nullptr;
        // The window's first listing fails while the sheet is up; its message would wait for the
        // event loop.
        window->StackFolderListingFailed(true, 1, RequestOutcome::TransportFailure(TransportCodes::LostConnection),
                                         "cues/");
    };
    ui.messageAnswers.enqueue(MessageAnswer::Action);
    device->SystemStatusObserversNotify(Status(0xFFF, 0, 0, 2));
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
    ASSERT_TRUE(PostedCallsDone());
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.first().message, "A problem with the SD Card has been detected.");
    EXPECT_TRUE(log.Holds("The folder \"cues/\" could not be listed.")) << "the failure still reaches the log";
}

TEST_F(EditorWindowStatusTest, AnInactiveWindowStillFollowsTheActiveShowAndItsWarnings)
{
    auto device = Device("shows/Other/");
    EditorWindow *window = OpenWindow(device, "shows/Demo/");
    ASSERT_FALSE(window->isShowActive());
    window->UpdateShowConfig("dmx = { universeCount = 1; channelCount = 1; };");
    window->WarningsChanged(0); // the badge off, so the next record has to bring it back
    device->RunningShowChanged("SHOWS/DEMO/");
    device->SystemStatusObserversNotify(Status(0x7FF));
    EXPECT_TRUE(window->isShowActive()) << "letter case does not matter";
    EXPECT_TRUE(Item(window, "DMX", "SETTINGS")->BadgeList.contains(EditorWindowPictures::Picture("Bullet_Warning")));
    EXPECT_FALSE(StatusBadge(window)) << "a rebuilt Status item waits for the next record";
    device->SystemStatusObserversNotify(Status(0x7FF));
    EXPECT_TRUE(StatusBadge(window));
    window->HandleOnlineStatus(false);
    window->HandleOnlineStatus(true);
    EXPECT_TRUE(window->isShowActive());
}

TEST_F(EditorWindowStatusTest, ASubmittedCommandBringsTheNextPollCloser)
{
    auto device = Device("shows/Demo/");
    EditorWindow *window = OpenWindow(device, "shows/Demo/");
    EXPECT_NE(device->RefreshPeriod(), 100);
    QTest::keyClicks(window->CommandField(), "go");
    QTest::keyClick(window->CommandField(), Qt::Key_Return);
    EXPECT_EQ(device->RefreshPeriod(), 100);
}

// ---- menus ----

struct MenuState {
    bool close, identify, firmware, commandLine;
};

MenuState Menus(EditorWindow *window)
{
    platform::MenuDispatcher::EnableMenuItems(window);
    auto &menus = platform::MenuModel::Shared();
    return {menus.IsEnabled("FileClose"), menus.IsEnabled("BrevantIdentify"), menus.IsEnabled("BrevantUpdateFirmware"),
            menus.IsEnabled("EditCommandLine")};
}

TEST_F(EditorWindowStatusTest, TheWindowsFourItemsAreEnabledByDeviceAndActiveShow)
{
    Project project;
    auto device = Device("shows/One/");
    EditorWindow *offline = OpenWindow(project.device, project.ShowPath());
    EditorWindow *active = OpenWindow(device, "shows/One/");
    EditorWindow *other = OpenWindow(device, "shows/Two/");
    struct Case {
        const char *name;
        EditorWindow *window;
        MenuState state;
    };
    for (const Case &c : {Case{"project", offline, {true, false, false, false}},
                          Case{"active show", active, {true, true, true, true}},
                          Case{"other show", other, {true, true, true, false}}}) {
        SCOPED_TRACE(c.name);
        const MenuState state = Menus(c.window);
        EXPECT_EQ(state.close, c.state.close);
        EXPECT_EQ(state.identify, c.state.identify);
        EXPECT_EQ(state.firmware, c.state.firmware);
        EXPECT_EQ(state.commandLine, c.state.commandLine);
    }
    // The device stops answering discovery: its windows keep Identify.
    active->HandleOnlineStatus(false);
    EXPECT_TRUE(Menus(active).identify);
}

// The system's ticks, a minute on.
class LaterClock : public platform::Clock {
public:
    qint64 Ticks() const override { return platform::Clock().Ticks() + 3600; }
};

// Every item of the window's own menus that carries a check box, as the menus show when opened
// ("EditCommandLine+" checked); an unchecked box is drawn empty, so none should be.
QStringList CheckBoxes(EditorWindow *window)
{
    QStringList boxes;
    for (QAction *title : window->menuBar()->actions()) {
        QMenu *menu = title->menu();
        UserChoices::OpenMenuBarMenu(window->menuBar(), title);
        for (QAction *action : menu->actions())
            if (action->isCheckable())
                boxes.append(action->data().toString() + (action->isChecked() ? "+" : "-"));
        UserChoices::CloseMenuBarMenu(window->menuBar(), menu);
    }
    return boxes;
}

TEST_F(EditorWindowStatusTest, CommandLineMovesTheFocusAndCarriesTheCheckMark)
{
    auto device = Device("shows/Demo/");
    EditorWindow *window = OpenWindow(device, "shows/Demo/");
    window->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == window; }));
    // Long after the command line lost the focus, the list keeps it.
    LaterClock later;
    window->CommandField()->clearFocus();
    platform::Clock::Install(&later);
    window->SourceList()->setFocus();
    ASSERT_TRUE(waitUntil([&] { return window->SourceList()->hasFocus(); }));
    Menus(window);
    EXPECT_FALSE(platform::MenuModel::Shared().Item("EditCommandLine")->checked);
    // Still long after: the focus a menu takes and hands back is not brought to the command line.
    EXPECT_EQ(CheckBoxes(window), QStringList());
    platform::Clock::Install(nullptr);

    QTest::keyClick(window, Qt::Key_L, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return window->CommandFieldHasFocus(); }));
    Menus(window);
    EXPECT_TRUE(platform::MenuModel::Shared().Item("EditCommandLine")->checked);
    EXPECT_EQ(CheckBoxes(window), QStringList({"EditCommandLine+"}));

    EXPECT_TRUE(platform::MenuDispatcher::Choose("FileClose", window));
    ASSERT_TRUE(waitUntil([&] { return App::Instance()->mEditorWindowList.isEmpty(); }));
}

} // namespace
