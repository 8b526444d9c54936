/*
 * Checks the navigator window and what is reached from it: the dialog that adds a remote device,
 * the menu bar and its commands, the toolbar, web links, update checks, the legal notices and the
 * list of projects. The tests act through keys, clicks and menu commands, and read the outcome
 * from the widgets or from ScriptedUi, which records messages and opened addresses and supplies
 * answers to file choosers. Windows reached through Instance, the scripted interface and the
 * preferences are shared by the tests in this process. Tests that change them therefore close
 * windows, reset the record or renew the preferences, and two helpers build a navigator in a known
 * state.
 */
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "AtScopeExit.h"
#include "OpenRowKeys.h"
#include "PostedCalls.h"
#include "ScriptedUi.h"
#include "UiTesting.h"
#include "UserChoices.h"
#include "WaitUntil.h"
#include "app/AddRemoteWindow.h"
#include "app/App.h"
#include "app/LegalWindow.h"
#include "app/MainMenuBar.h"
#include "app/NavigatorToolbar.h"
#include "app/NavigatorWindow.h"
#include "app/QVDeviceListBox.h"
#include "app/QVProjectListBox.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperTextField.h"
#include "device/Brevant.h"
#include "live/MerrowMonitorWindow.h"
#include "platform/MenuDispatcher.h"
#include "platform/Toolbar.h"
#include "platform/Ui.h"
#include "app/PreferencesWindow.h"
#include "core/PreferencesModule.h"
#include "support/NetworkWindow.h"
#include "support/VersionChecker.h"

using UiTesting::TheApp;
using UserChoices::ChooseMenuBarItem;

namespace {

// What the list of remote devices holds, as the address each row's device is asked at.
QStringList RemoteAddresses(QVDeviceListBox *list)
{
    // Rows without data or without a device are passed over, so the result can be shorter than the
    // list.
    QStringList addresses;
    for (int row = 0; row < list->ListCount(); ++row)
        if (const QVDeviceListRowDataPtr data = list->rowData(row); data && data->brevant)
            addresses << data->brevant->Identity().ipAddress;
    return addresses;
}

// Add takes what was meant (blanks around the address dropped, a name of one part such as
// localhost) and says why for anything else, naming the field; only an empty field greys it.
TEST(AddRemote, AnAddressIsTakenAsMeantOrRefusedSayingWhy)
{
    // The closing sentences shared by the refusals: one follows every faulty address, the other
    // the faulty port.
    const QString host = QStringLiteral("A host is given by a name of letters, digits, hyphens and dots, as in "
                                        "localhost or stage.example.com, or by an address, as in 192.168.1.10.");
    const QString port = QStringLiteral("A port is a whole number from 1 to 65535; leave it empty for the usual "
                                        "port, 80.");
    // One attempt to add a device. Either added or told is filled, and added decides which half of
    // the loop body runs.
    struct Case {
        const char *address;
        const char *port;
        QString added; // empty: nothing is added
        QString told;  // the explanation under "The remote Brevant was not added."
    };
    // The first three are accepted: blanks are cut off, and a port other than the usual one is
    // joined on, so "  localhost" with 8080 becomes "localhost:8080". The rest are refused with
    // the exact part at fault, such as 256 or "-stage". The last has a good address, so its
    // message names the port field instead.
    const Case cases[] = {
        // Only loopback is ever asked: a device added here is pinged at once.
        {"127.0.0.1 ", "", "127.0.0.1", {}},
        {"  localhost", "8080", "localhost:8080", {}},
        {"localhost", "", "localhost", {}},
        {"256.1.1.1", "", {}, "The Address \"256.1.1.1\" is not a host name or address: 256 is above 255. " + host},
        {"1.2.3.4.5", "", {}, "The Address \"1.2.3.4.5\" is not a host name or address: it has 5 numbers, not 4. " + host},
        {"010.1.1.1", "", {}, "The Address \"010.1.1.1\" is not a host name or address: 010 starts with a 0. " + host},
        {"example.com:80", "", {},
         "The Address \"example.com:80\" is not a host name or address: it holds \":\", which cannot be part of a "
         "host name. " + host},
        {"my stage", "", {},
         "The Address \"my stage\" is not a host name or address: it holds a space, which cannot be part of a host "
         "name. " + host},
        {"a..b", "", {}, "The Address \"a..b\" is not a host name or address: a part between its dots is empty. " + host},
        {"-stage.com", "", {},
         "The Address \"-stage.com\" is not a host name or address: \"-stage\" starts or ends with a hyphen. " + host},
        {"10.0.0.7", "0", {}, "The Port \"0\" is not a port number: there is no port 0. " + port},
    };
    ScriptedUi &ui = ScriptedUi::Instance();
    NavigatorWindow *navigator = NavigatorWindow::Instance();
    QVDeviceListBox *list = navigator->DeviceList();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address);
        ui.Reset();
        list->DeleteAllRows();
        // The dialog of the case before is gone once its deletion has run.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A QPointer, because an accepted address closes and destroys the dialog while a refused
        // one must leave it open. Further down it shows which of the two happened.
        QPointer<AddRemoteWindow> dialog = AddRemoteWindow::Instance();
        dialog->open();
        QTest::keyClicks(dialog->IPField(), c.address);
        QTest::keyClicks(dialog->PortField(), c.port);
        // The button is enabled for faulty text as well; the fault is explained after pressing
        // instead of leaving a grey button without a reason.
        ASSERT_TRUE(dialog->OKButton()->isEnabled()) << "Add is there to be pressed";
        QTest::keyClick(dialog->IPField(), Qt::Key_Return);
        if (!c.added.isEmpty()) {
            EXPECT_EQ(RemoteAddresses(list), QStringList{c.added});
            // Anything still queued is run first, since a message arriving late would otherwise
            // escape the count of zero.
            EXPECT_TRUE(PostedCallsDone());
            EXPECT_EQ(ui.CountOf("message"), 0);
            continue;
        }
        ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == 1; }));
        EXPECT_EQ(ui.LastMessage(), "The remote Brevant was not added.");
        EXPECT_EQ(ui.messages.last().explanation, c.told);
        EXPECT_TRUE(RemoteAddresses(list).isEmpty());
        ASSERT_TRUE(dialog && dialog->isVisible()) << "the dialog stays with what was typed";
        // The text must be as typed, blanks and faults included, so that the user can correct it.
        EXPECT_EQ(dialog->IPField()->text(), c.address);
        dialog->close();
    }
    // Only a field with nothing in it leaves Add nothing to do.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    AddRemoteWindow *dialog = AddRemoteWindow::Instance();
    dialog->open();
    EXPECT_FALSE(dialog->OKButton()->isEnabled());
    // Blanks alone count as an empty field, in line with their being dropped around an address.
    QTest::keyClicks(dialog->IPField(), "   ");
    EXPECT_FALSE(dialog->OKButton()->isEnabled());
    dialog->close();
    list->DeleteAllRows();
    UiTesting::CloseAllWindows();
    // The devices added here are remembered: later navigators start without them.
    UiTesting::FreshPreferences();
}

TEST(AddRemote, ThePortJoinsTheAddressUnlessItIsTheDefault)
{
    struct Case {
        const char *port;
        const char *address;
    };
    // Port 80 is left out however it is written, so "080" gives the bare address too. The bare
    // address expected for "8a0" fits a field that leaves out the letter and is left with 80. The
    // value 65535 is the highest port there is.
    const Case cases[] = {{"", "127.0.0.1"},          {"80", "127.0.0.1"},       {"080", "127.0.0.1"},
                          {"8080", "127.0.0.1:8080"}, {"65535", "127.0.0.1:65535"}, {"8a0", "127.0.0.1"}};
    for (const Case &c : cases) {
        NavigatorWindow *navigator = NavigatorWindow::Instance();
        QVDeviceListBox *list = navigator->DeviceList();
        while (list->ListCount() > 0)
            list->RemoveRow(0);
        AddRemoteWindow *dialog = AddRemoteWindow::Instance();
        dialog->open();
        QTest::keyClicks(dialog->IPField(), "127.0.0.1");
        QTest::keyClicks(dialog->PortField(), c.port);
        QTest::keyClick(dialog->IPField(), Qt::Key_Return);
        // An ASSERT, because the row is read through its data right below and that needs a row to
        // exist.
        ASSERT_EQ(list->ListCount(), 1) << c.port;
        const QVDeviceListRowDataPtr data = list->rowData(0);
        EXPECT_EQ(data->brevant->Identity().ipAddress, c.address) << c.port;
        // The device is known by its address alone so far, and -1 is the model it has at that
        // point.
        EXPECT_EQ(data->brevant->Identity().model, -1);
        EXPECT_TRUE(data->isRemote);
        EXPECT_EQ(data->remotePingTimeout, QVDeviceListBox::kPingAtTick) << "asked at once, its time runs";
        // The dialog is deleted by a posted event, which has to run before Exists can answer no.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(AddRemoteWindow::Exists()) << "closing destroys the dialog";
    }
    UiTesting::CloseAllWindows();
    // The devices added here are remembered: later navigators start without them.
    UiTesting::FreshPreferences();
}

TEST(AddRemote, EscapeAddsNothing)
{
    NavigatorWindow *navigator = NavigatorWindow::Instance();
    // Compared with the count before, not with zero, as the navigator may already list devices
    // when this test starts.
    const int before = navigator->DeviceList()->ListCount();
    AddRemoteWindow *dialog = AddRemoteWindow::Instance();
    dialog->open();
    QTest::keyClicks(dialog->IPField(), "example.com");
    QTest::keyClick(dialog->IPField(), Qt::Key_Escape);
    EXPECT_EQ(navigator->DeviceList()->ListCount(), before);
    EXPECT_FALSE(dialog->isVisible());
    UiTesting::CloseAllWindows();
}

// The darkest grey drawn in a picture of the widget: that of its text, on a light ground.
int DarkestGrey(QWidget *widget)
{
    const QImage image = widget->grab().toImage();
    // Starts at white, the highest grey, and is lowered by each darker pixel. A picture without
    // pixels would thus give 255.
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

TEST(AddRemote, TheHelpTextReadsAsDarkAsTheLabelsNotGreyedOut)
{
    AddRemoteWindow *dialog = AddRemoteWindow::Instance();
    dialog->show();
    ASSERT_FALSE(dialog->TextArea1()->isEnabled()) << "the help text takes no input";
    // The two are compared in one style and palette, so no fixed colour is needed. The 24 steps
    // leave room for differences in how letters are smoothed: with labels at 0, help text at 24
    // passes and at 25 fails.
    EXPECT_LE(DarkestGrey(dialog->TextArea1()), DarkestGrey(dialog->Label1()) + 24);
    dialog->close();
    UiTesting::CloseAllWindows();
}

// An open menu as the user sees it: each entry's text without mnemonic marks or padding, its keys,
// and whether it can be chosen; "-" for a separator, ">" for the keys of a submenu. An entry drawn
// with a check box ends in "|checked" or "|unchecked" (an empty box).
QStringList ShownMenuEntries(QMenu *menu)
{
    // An EXPECT, since the fatal assertions of GoogleTest can only be used in functions that
    // return nothing.
    EXPECT_TRUE(menu->isVisible());
    QStringList entries;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator()) {
            entries << "-";
            continue;
        }
        const QString keys = action->menu() ? QString(">") : action->shortcut().toString(QKeySequence::NativeText);
        // An entry reads like "New…|Ctrl+N|off". One without keys keeps its empty place, as in
        // "Clear||off", so the parts stay in the same positions.
        entries << action->text().remove('&').trimmed() + "|" + keys + "|" + (action->isEnabled() ? "on" : "off") +
                       (!action->isCheckable() ? "" : action->isChecked() ? "|checked" : "|unchecked");
    }
    return entries;
}

// A navigator opened afresh, its timer stopped and its device list empty.
NavigatorWindow *FreshNavigator()
{
    // Windows left by an earlier test are closed first, so that Instance does not return a
    // navigator with their state.
    UiTesting::CloseAllWindows();
    NavigatorWindow *navigator = NavigatorWindow::Instance();
    // With the timer stopped, nothing that it drives can run between two steps of a test.
    navigator->Timer()->stop();
    navigator->DeviceList()->DeleteAllRows();
    return navigator;
}

TEST(MenuBar, TheNavigatorShowsEveryCommandWithItsKeysAndWhetherItCanBeChosen)
{
    NavigatorWindow *navigator = FreshNavigator();
    QVDeviceListBox *list = navigator->DeviceList();
    // The device list has the focus and nothing is selected: the device commands wait for a choice.
    list->setFocus(Qt::OtherFocusReason);
    QMenuBar *bar = navigator->menuBar();
    ASSERT_TRUE(bar);
    QStringList titles;
    // Filled in the same loop as titles, so one index serves the title, the menu and the action in
    // the bar.
    QList<QMenu *> menus;
    for (QAction *action : bar->actions()) {
        titles << action->text().remove('&');
        menus << action->menu();
    }
    // An ASSERT, because the menus are reached by the fixed positions 0 to 3 from here on.
    ASSERT_EQ(titles, QStringList({"File", "Edit", "Device", "Help"}));
    navigator->show();
    navigator->activateWindow();
    // Both are awaited, since which commands are enabled depends on where the focus is, and the
    // window system may activate the window late.
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == navigator && list->hasFocus(); }));
    // Each menu opened from its title in the bar, read, and closed with Escape.
    const auto shown = [&](int index) {
        QStringList entries;
        UserChoices::OpenMenuBarMenu(bar, bar->actions().at(index));
        // The helper reports a failure to open through a fatal assertion, which leaves only the
        // helper. The flag is therefore asked here, and an empty list is returned, which then
        // fails the comparison. The flag stays set for the whole test, so later calls return an
        // empty list too.
        if (!testing::Test::HasFatalFailure()) {
            entries = ShownMenuEntries(menus[index]);
            UserChoices::CloseMenuBarMenu(bar, menus[index]);
        }
        return entries;
    };
    // Without a selection only opening a folder and quitting make sense, so the other entries are
    // listed as off instead of being hidden.
    EXPECT_EQ(shown(0),
              QStringList({"New…|Ctrl+N|off", "Open…|Ctrl+O|on", "Open Web…|Ctrl+Alt+O|off", "-", "Close|Ctrl+W|off",
                           "Save|Ctrl+S|off", "Save As…|Ctrl+Shift+S|off", "-", "Quit|Ctrl+Q|on"}));
    // Nothing in the lists can be cut, copied, pasted or undone: the edit commands stay off.
    EXPECT_EQ(shown(1),
              QStringList({"Undo|Ctrl+Z|off", "-", "Cut|Ctrl+X|off", "Copy|Ctrl+C|off", "Paste|Ctrl+V|off", "Clear||off",
                           "Select All|Ctrl+A|off", "-", "Command Line|Ctrl+L|off", "-", "Preferences...|Ctrl+,|on"}));
    // Adding a remote device is the only command here that needs no selected device.
    EXPECT_EQ(shown(2),
              QStringList({"Add Remote Brevant…|Ctrl+Shift+R|on", "Identify…|Ctrl+Shift+I|off",
                           "Send Command…|Ctrl+Shift+C|off", "-", "Set Active Show|Ctrl+Shift+A|off",
                           "Rename Show…||off", "Delete Show…||off", "-", "Download Show…|Ctrl+Shift+D|off",
                           "Upload Show…|Ctrl+Shift+U|off", "-", "Set Password…|Ctrl+Shift+P|off",
                           "Network Settings…|Ctrl+Shift+N|off", "Time Settings…|Ctrl+Shift+T|off",
                           "-", "Update Firmware…||off"}));
    EXPECT_EQ(shown(3),
              QStringList({"About Brevant Studio...||on", "Legal Notices…||on", "-", "User's Manual…||on",
                           "Support Website…||on", "Release Notes…||on", "-", "Check for Updates…||on",
                           "Show Network Info…||on", "-", "Diagnostic Tools|>|on"}));
    // The submenu is the last entry of Help. It cannot be read through the lambda above, because
    // Help has to stay open while its submenu is shown.
    QMenu *diagnostics = menus[3]->actions().last()->menu();
    ASSERT_TRUE(diagnostics);
    ASSERT_NO_FATAL_FAILURE(UserChoices::OpenMenuBarMenu(bar, bar->actions().at(3)));
    ASSERT_NO_FATAL_FAILURE(UserChoices::OpenSubmenu(menus[3], menus[3]->actions().last()));
    EXPECT_EQ(ShownMenuEntries(diagnostics),
              QStringList({"Merrow Network Monitor…|Ctrl+Alt+Shift+C|on", "sACN Network Monitor…|Ctrl+Alt+Shift+S|on"}));
    // Closed from the inside out: the submenu first, then the menu it hangs from.
    ASSERT_NO_FATAL_FAILURE(UserChoices::CloseMenu(diagnostics));
    ASSERT_NO_FATAL_FAILURE(UserChoices::CloseMenuBarMenu(bar, menus[3]));

    // The items other windows look up by name are those items.
    const std::pair<platform::MenuItem *, const char *> named[] = {
        {MainMenuBar::EditClear(), "EditClear"}, {MainMenuBar::EditPaste(), "EditPaste"},
        {MainMenuBar::EditCopy(), "EditCopy"},   {MainMenuBar::EditCut(), "EditCut"},
        {MainMenuBar::FileClose(), "FileClose"}, {MainMenuBar::FileNew(), "FileNew"},
    };
    // The name is compared as well as the pointer, so an accessor that returned a neighbouring
    // item would be noticed.
    for (const auto &[item, name] : named) {
        ASSERT_TRUE(item) << name;
        EXPECT_EQ(item->name, name);
    }
    UiTesting::CloseAllWindows();
}

TEST(ApplicationMenu, TheElevenItemsWorkWithNoWindowOpen)
{
    // The commands are sent with a null window below, so they have to find their work without a
    // navigator behind them.
    UiTesting::CloseAllWindows();
    ScriptedUi &ui = ScriptedUi::Instance();
    // Checks started elsewhere may still be running, so later counts are taken relative to this
    // number.
    const int checks = VersionChecker::InFlight();
    for (const char *item : {"HelpUsersManual", "HelpSupport", "HelpReleaseNotes"})
        EXPECT_TRUE(platform::MenuDispatcher::Dispatch(item, nullptr)) << item;
    ASSERT_EQ(ui.CountOf("url"), 3);
    EXPECT_EQ(ui.calls[0].text, "http://docs.brevant.invalid/qv2/");
    EXPECT_EQ(ui.calls[1].text, "http://www.brevant.invalid/support/");
    EXPECT_EQ(ui.calls[2].text, "http://docs.brevant.invalid/qv2/1.0/en/topic/release-notes");

    // An update server that refuses, in preferences of the test's own, forgotten when it ends.
    UiTesting::FreshPreferences();
    // Runs at every way out of the test, a failed ASSERT included, so the server address set next
    // cannot remain in the preferences for other tests.
    const AtScopeExit forgetServer([] { UiTesting::FreshPreferences(); });
    // Nothing is expected to listen on this loopback port, so the check fails quickly and without
    // reaching beyond this machine.
    PreferencesModule::Preferences->SetStringValue("UpdateServer", "http://127.0.0.1:1");
    EXPECT_TRUE(platform::MenuDispatcher::Dispatch("HelpCheckUpdates", nullptr));
    EXPECT_TRUE(platform::MenuDispatcher::Dispatch("HelpCheckUpdates", nullptr));
    // Asking twice starts two separate checks. This is read before the wait below lets them
    // finish.
    EXPECT_EQ(VersionChecker::InFlight() - checks, 2);
    // Both end, refused, and say so before anything else is asked.
    ASSERT_TRUE(waitUntil([&] { return VersionChecker::InFlight() == checks; }));
    // The message can be posted as a check ends, so the queue is emptied before the last message
    // is read.
    ASSERT_TRUE(PostedCallsDone());
    EXPECT_EQ(ui.LastMessage(), "Brevant Studio could not check for updates.");
    // Cleared, so that the message expected at the end of the test cannot be confused with one
    // from the update checks.
    ui.Reset();

    // The second round must find the windows of the first. After eight dispatches there is still
    // one window of each type counted below.
    for (int twice = 0; twice < 2; ++twice) {
        for (const char *item : {"DiagnosticsMerrow", "DiagnosticsSACN", "HelpShowNetworkInfo", "HelpLegalNotices"})
            EXPECT_TRUE(platform::MenuDispatcher::Dispatch(item, nullptr)) << item;
    }
    int merrow = 0, network = 0, legal = 0;
    // Hidden windows are among the top level widgets too, so a spare copy that was never shown
    // would be counted. Each comparison adds 0 or 1.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        merrow += qobject_cast<MerrowMonitorWindow *>(w) != nullptr;
        network += qobject_cast<NetworkWindow *>(w) != nullptr;
        legal += qobject_cast<LegalWindow *>(w) != nullptr;
    }
    EXPECT_EQ(merrow, 1);
    EXPECT_EQ(network, 1);
    EXPECT_EQ(legal, 1);

    ui.fileAnswers.enqueue(QString()); // the folder chooser cancelled
    EXPECT_TRUE(platform::MenuDispatcher::Dispatch("FileOpen", nullptr));
    QTemporaryDir notAShow;
    // Answers are queued ahead of the command that asks for them. The empty string before stood
    // for a cancelled chooser; this one is a real folder, new and empty, so it holds no show.
    ui.fileAnswers.enqueue(notAShow.path());
    EXPECT_TRUE(platform::MenuDispatcher::Dispatch("FileOpen", nullptr));
    EXPECT_EQ(ui.LastMessage(), "The directory \"" + QFileInfo(notAShow.path()).fileName()
                                    + "\" is not a show project directory.");
    UiTesting::CloseAllWindows();
}

// The navigator in front with one device, its row selected by a click.
NavigatorWindow *NavigatorWithSelectedDevice()
{
    NavigatorWindow *navigator = FreshNavigator();
    QVDeviceListBox *list = navigator->DeviceList();
    DeviceIdentity identity;
    identity.deviceName = "Rack";
    identity.ipAddress = "127.0.0.1:9";
    identity.model = 200;
    identity.serialNumber = "QV2-3";
    list->AddDeviceToList(Brevant::MakeShared(identity));
    navigator->show();
    navigator->activateWindow();
    // An EXPECT here too, as this helper returns the navigator.
    EXPECT_TRUE(waitUntil([&] { return QApplication::activeWindow() == navigator; }));
    // The row is clicked and not set from code, so the navigator goes through what a user's
    // selection sets off before the commands are tried.
    UserChoices::ClickListRow(list, 0);
    EXPECT_EQ(list->selectedRow(), 0);
    return navigator;
}

TEST(Links, ALinkThatOpensNothingIsToldWithItsAddressToCopy)
{
    NavigatorWindow *navigator = NavigatorWithSelectedDevice();
    ScriptedUi &ui = ScriptedUi::Instance();
    // A way of asking for a page and the address it must lead to. The last two cases share an
    // address, being the menu and the toolbar form of one command.
    struct Case {
        const char *name;
        std::function<void()> choose;
        QString address;
    };
    const Case cases[] = {
        {"Help > User's Manual", [&] { ChooseMenuBarItem(navigator, "Help", "User's Manual…"); },
         "http://docs.brevant.invalid/qv2/"},
        {"Help > Support Website", [&] { ChooseMenuBarItem(navigator, "Help", "Support Website…"); },
         "http://www.brevant.invalid/support/"},
        {"Help > Release Notes", [&] { ChooseMenuBarItem(navigator, "Help", "Release Notes…"); },
         "http://docs.brevant.invalid/qv2/1.0/en/topic/release-notes"},
        {"File > Open Web", [&] { ChooseMenuBarItem(navigator, "File", "Open Web…"); }, "http://127.0.0.1:9"},
        {"the toolbar's Open Web",
         [&] {
             QWidget *button = navigator->WindowToolbar()->widgetForAction(navigator->WindowToolbar()->OpenURLItem->action());
             // A failed ASSERT leaves only this lambda. The count of opened addresses after the
             // call then fails, as nothing was pressed.
             ASSERT_TRUE(button);
             QTest::mouseClick(button, Qt::LeftButton);
         },
         "http://127.0.0.1:9"},
    };
    // Every link is tried both ways. With a browser there is no message; without one the same
    // address has to appear in the explanation.
    for (const bool browserStarts : {true, false}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (browserStarts ? ", a browser starts" : ", no browser starts"));
            ui.Reset();
            ui.browserStarts = browserStarts;
            c.choose();
            // The attempt is recorded whether or not a browser starts, so exactly one is expected
            // in both passes.
            ASSERT_EQ(ui.CountOf("url"), 1);
            EXPECT_EQ(ui.calls[0].text, c.address);
            if (browserStarts) {
                EXPECT_EQ(ui.CountOf("message"), 0);
                continue;
            }
            ASSERT_EQ(ui.CountOf("message"), 1);
            EXPECT_EQ(ui.messages[0].message, "No web browser could be started to open the page.");
            EXPECT_EQ(ui.messages[0].explanation, "Copy its address into a browser:\n\n" + c.address);
            // Messages and the windows they appear over are recorded side by side, so index 0
            // belongs to the same message in both.
            EXPECT_EQ(ui.messageWindows[0], navigator) << "over the window it was asked from";
        }
    }
    // The last pass pretended that no browser starts, so the scripted interface is reset before
    // another test uses it.
    ui.Reset();
    UiTesting::CloseAllWindows();
}

TEST(UpdateCheck, ACheckTheUserAskedForTellsWhyItFoundNothing)
{
    // An update server that refuses, in preferences of the test's own, forgotten when it ends.
    UiTesting::FreshPreferences();
    // Forgets the refusing server even when an assertion ends the test early.
    const AtScopeExit forgetServer([] { UiTesting::FreshPreferences(); });
    PreferencesModule::Preferences->SetStringValue("UpdateServer", "http://127.0.0.1:1");
    ScriptedUi &ui = ScriptedUi::Instance();
    // One place a user can ask from. Both must lead to the same message, which the loop checks
    // once for each.
    struct Case {
        const char *name;
        std::function<void()> ask;
    };
    const Case cases[] = {
        {"Help > Check for Updates",
         [] {
             NavigatorWindow *navigator = FreshNavigator();
             navigator->show();
             navigator->activateWindow();
             // The menu belongs to the active window, so activation is awaited. A failure here
             // ends only the lambda and is passed on by the ASSERT_NO_FATAL_FAILURE around the
             // call.
             ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == navigator; }));
             ChooseMenuBarItem(navigator, "Help", "Check for Updates…");
         }},
        {"Preferences > Check Now",
         [] {
             PreferencesWindow *window = PreferencesWindow::Instance();
             window->show();
             QTest::mouseClick(window->CheckNowButton(), Qt::LeftButton);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Read for each case anew, so the check of the case before cannot disturb the difference
        // of one.
        const int checks = VersionChecker::InFlight();
        ui.Reset();
        ASSERT_NO_FATAL_FAILURE(c.ask());
        EXPECT_EQ(VersionChecker::InFlight(), checks + 1);
        ASSERT_TRUE(waitUntil([&] { return VersionChecker::InFlight() == checks; }));
        ASSERT_TRUE(PostedCallsDone());
        // Exactly one message: silence would leave the user without an answer, and a second would
        // repeat it.
        ASSERT_EQ(ui.CountOf("message"), 1);
        EXPECT_EQ(ui.messages[0].message, "Brevant Studio could not check for updates.");
        // The first sentence says what failed, and the second gives the network's own reason, here
        // the refusal by the closed port.
        EXPECT_EQ(ui.messages[0].explanation, "The update server could not be reached. Connection refused.");
        UiTesting::CloseAllWindows();
    }
    ui.Reset();
}

TEST(LegalNotices, OnlyTheNoticesLoadInsideTheWindow)
{
    struct Case {
        const char *url;
        // True when the window must not load the page; the address then goes to the browser
        // instead, which is counted below.
        bool cancelled;
    };
    // The first three show what is let in: the name of the notices file at the end of the address,
    // in any case of letters, with a slash after it and from any host. A fragment or a query after
    // the name already makes it a different address, so these are cancelled, as are other sites
    // and mail links.
    const Case cases[] = {
        {"file:///programs/brevant/resources/LegalNotices.html", false},
        {"https://elsewhere.invalid/docs/legalnotices.html", false},
        {"https://elsewhere.invalid/LegalNotices.html/", false},
        {"https://www.qt.io/licensing/", true},
        {"file:///programs/brevant/resources/LegalNotices.html#qt", true},
        {"file:///programs/brevant/resources/LegalNotices.html?x=1", true},
        {"mailto:someone@example.invalid", true},
    };
    ScriptedUi &ui = ScriptedUi::Instance();
    for (const Case &c : cases) {
        // The record is emptied for each address, so the count below is 0 or 1 for this one alone.
        ui.Reset();
        EXPECT_EQ(LegalWindow::HTMLView_CancelLoad(c.url), c.cancelled) << c.url;
        EXPECT_EQ(ui.CountOf("url"), c.cancelled ? 1 : 0) << c.url;
    }
}

TEST(NavigatorToolbar, NineCommandsInThreeGroups)
{
    NavigatorToolbar toolbar;
    QStringList items;
    // The two flexible spaces are items as well, so the toolbar counts eleven for its nine
    // commands.
    for (int i = 0; i < toolbar.Count(); ++i)
        items << toolbar.Item(i)->name() + "=" + toolbar.Item(i)->caption();
    // One joined string compares names, captions and order in a single step. The spaces part the
    // commands into groups of three and carry the caption "Untitled".
    EXPECT_EQ(items.join('|'), "EditItem=Open Show|OpenURLItem=Open Web|AddRemoteItem=Add Remote|"
                               "FlexSpaceItem1=Untitled|NewShowItem=New Show|DeleteShowItem=Delete Show|"
                               "SetActiveItem=Set Active|FlexSpaceItem2=Untitled|IdentifyItem=Identify|"
                               "NetworkItem=Network|ClockItem=Clock");
    EXPECT_EQ(toolbar.EditItem->helpTag(), "Edits the selected Brevant");
    EXPECT_FALSE(toolbar.FlexSpaceItem1->IsButton());
    EXPECT_FALSE(toolbar.EditItem->icon().isNull());
    // On a toolbar without a navigator every item starts enabled; switching items off is left to
    // the navigator's EnableToolbarItems, used in the next test.
    for (int i = 0; i < toolbar.Count(); ++i)
        EXPECT_TRUE(toolbar.Item(i)->enabled());
}

TEST(NavigatorToolbar, OpenShowFollowsTheSelectionAndAddRemoteStaysOn)
{
    NavigatorWindow *navigator = NavigatorWindow::Instance();
    QVDeviceListBox *list = navigator->DeviceList();
    DeviceIdentity identity;
    identity.deviceName = "Rack";
    identity.model = 50;
    auto device = Brevant::MakeShared(identity);
    list->AddDeviceToList(device);
    // A row of -1 means no selection, which also covers a list that selected the device as it was
    // added.
    list->setSelectedRow(-1);
    // Called directly after each change, so the result does not depend on when the navigator would
    // update its toolbar by itself.
    navigator->EnableToolbarItems();
    EXPECT_FALSE(navigator->WindowToolbar()->EditItem->enabled());
    EXPECT_TRUE(navigator->WindowToolbar()->AddRemoteItem->enabled());
    // The row is looked up, because the list may hold other devices and need not keep them in the
    // order they were added.
    list->setSelectedRow(list->RowForDevice(device.get()));
    navigator->EnableToolbarItems();
    EXPECT_TRUE(navigator->WindowToolbar()->EditItem->enabled());
    EXPECT_TRUE(navigator->WindowToolbar()->AddRemoteItem->enabled());
    UiTesting::CloseAllWindows();
}

TEST(ProjectList, ProjectsAreKeptOncePerFolderAndRemovedByKey)
{
    QTemporaryDir root;
    // One folder name starts with a capital and the other does not, and the test below relies on
    // RowOf instead of assuming how the list orders them.
    QDir(root.path()).mkpath("Beta");
    QDir(root.path()).mkpath("alpha");
    QVProjectListBox list;
    list.show();
    // The signal is sent after additions as well as after removals, with a flag that tells whether
    // the list is empty. Two additions make two signals.
    QSignalSpy empty(&list, &QVProjectListBox::ListBecameEmpty);
    const QVProjectListRowDataPtr beta = list.AddProjectToList(root.path() + "/Beta");
    const QVProjectListRowDataPtr alpha = list.AddProjectToList(root.path() + "/alpha");
    EXPECT_EQ(empty.size(), 2);
    // Folders are matched without regard to case, so "/BETA" returns the very row data of "/Beta"
    // and neither the row count nor the signal count moves.
    EXPECT_EQ(list.AddProjectToList(root.path() + "/BETA"), beta);
    EXPECT_EQ(list.ListCount(), 2);
    EXPECT_EQ(empty.size(), 2) << "an existing folder adds nothing";
    EXPECT_FALSE(alpha->brevant->Identity().online);
    EXPECT_EQ(list.Cell(list.RowOf(beta), 0), "Beta");
    EXPECT_EQ(list.Cell(list.RowOf(beta), 1), QDir::toNativeSeparators(root.path() + "/Beta"));
    EXPECT_EQ(QVProjectListBox::GetCellText(*beta, 2), "?");

    list.setSelectedRow(list.RowOf(alpha));
    list.setFocus();
    // Backspace removes the selected project just as Delete does. Only "Beta" is left, with no row
    // selected.
    QTest::keyClick(&list, Qt::Key_Backspace);
    EXPECT_EQ(list.ListCount(), 1);
    QTest::keyClick(&list, Qt::Key_Delete); // nothing selected: handled, nothing removed
    EXPECT_EQ(list.ListCount(), 1);
    // The remaining row needs a new selection before a key can remove it.
    list.setSelectedRow(0);
    QTest::keyClick(&list, Qt::Key_Delete);
    EXPECT_EQ(list.ListCount(), 0);
    // The latest signal came from removing the last row, so its flag has to be true.
    EXPECT_TRUE(empty.last()[0].toBool());
}

TEST(ProjectList, ReturnAndEnterOpenTheSelectedProject)
{
    QTemporaryDir root;
    QDir(root.path()).mkpath("Show");
    QVProjectListBox list;
    list.show();
    list.AddProjectToList(root.path() + "/Show");
    // A shared check, applied here to a list with one project; the folder is a real one, made
    // above.
    ExpectReturnAndEnterOpenTheSelectedRow(list);
}

TEST(ProjectList, ARenamedProjectFollowsItsFolder)
{
    QTemporaryDir root;
    QDir(root.path()).mkpath("Old");
    QVProjectListBox list;
    const QVProjectListRowDataPtr data = list.AddProjectToList(root.path() + "/Old");
    // The folder is renamed on disk first, then the list is told, so the new path exists by the
    // time the row takes it over.
    QDir(root.path()).rename("Old", "New");
    list.RenameItem(root.path() + "/Old", root.path() + "/New");
    EXPECT_EQ(list.Cell(0, 0), "New");
    // The row data was fetched before the renaming and still shows the new folder, so the row was
    // changed in place and not replaced. Others that hold the same data follow along.
    EXPECT_EQ(data->brevant->Identity().localFile.path(), QDir(root.path() + "/New").path());
}

} // namespace
