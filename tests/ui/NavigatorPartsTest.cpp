#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "ScriptedUi.h"
#include "UiTesting.h"
#include "WaitUntil.h"
#include "app/AddRemoteWindow.h"
#include "app/App.h"
#include "app/LegalWindow.h"
#include "app/MainMenuBar.h"
#include "app/MonitorStandIns.h"
#include "app/NavigatorToolbar.h"
#include "app/NavigatorWindow.h"
#include "app/QVDeviceListBox.h"
#include "app/QVProjectListBox.h"
#include "support/NetworkWindow.h"
#include "support/VersionChecker.h"
#include "controls/SuperPushButton.h"
#include "controls/SuperTextField.h"
#include "device/Brevant.h"
#include "platform/MenuDispatcher.h"

using UiTesting::TheApp;

namespace {

TEST(AddRemote, AddressPatterns)
{
    struct Case {
        const char *text;
        bool accepted;
    };
    const Case cases[] = {
        {"studio", false},           {"12.com", false},         {"123.com", true},
        {"1a.com", true},            {"a.com", true},           {"ab.com", true},
        {"a1.com", true},            {"host.abcdefghijklm", true}, {"host.abcdefghijklmn", false},
        {"a.b.c.example.com", true}, {"stage-1.example.co.uk", true}, {"example.com:80", false},
        {" example.com", false},     {"example.com ", false},   {"example.com.", false},
        {"0.0.0.0", true},           {"255.255.255.255", true}, {"256.1.1.1", false},
        {"01.2.3.4", false},         {"1.2.3.4.5", false},      {"", false},
    };
    AddRemoteWindow *dialog = AddRemoteWindow::Instance();
    dialog->show();
    for (const Case &c : cases) {
        dialog->IPField()->clear();
        QTest::keyClicks(dialog->IPField(), c.text);
        EXPECT_EQ(dialog->OKButton()->isEnabled(), c.accepted) << c.text;
    }
    dialog->close();
    UiTesting::CloseAllWindows();
}

TEST(AddRemote, ThePortJoinsTheAddressUnlessItIsTheDefault)
{
    struct Case {
        const char *port;
        const char *address;
    };
    const Case cases[] = {{"", "10.1.1.1"},           {"0", "10.1.1.1"},        {"80", "10.1.1.1"},
                          {"080", "10.1.1.1"},        {"8080", "10.1.1.1:8080"}, {"99999", "10.1.1.1:65535"},
                          {"8a0", "10.1.1.1"}};
    for (const Case &c : cases) {
        NavigatorWindow *navigator = NavigatorWindow::Instance();
        QVDeviceListBox *list = navigator->DeviceList();
        while (list->ListCount() > 0)
            list->RemoveRow(0);
        AddRemoteWindow *dialog = AddRemoteWindow::Instance();
        dialog->open();
        QTest::keyClicks(dialog->IPField(), "10.1.1.1");
        QTest::keyClicks(dialog->PortField(), c.port);
        QTest::keyClick(dialog->IPField(), Qt::Key_Return);
        ASSERT_EQ(list->ListCount(), 1) << c.port;
        const QVDeviceListRowDataPtr data = list->rowData(0);
        EXPECT_EQ(data->brevant->ipAddress, c.address) << c.port;
        EXPECT_EQ(data->brevant->model, -1);
        EXPECT_TRUE(data->isRemote);
        EXPECT_EQ(data->remotePingTimeout, 1) << "times out on the next tick, pings on the one after";
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(AddRemoteWindow::Exists()) << "closing destroys the dialog";
    }
    UiTesting::CloseAllWindows();
}

TEST(AddRemote, EscapeAddsNothing)
{
    NavigatorWindow *navigator = NavigatorWindow::Instance();
    const int before = navigator->DeviceList()->ListCount();
    AddRemoteWindow *dialog = AddRemoteWindow::Instance();
    dialog->open();
    QTest::keyClicks(dialog->IPField(), "example.com");
    QTest::keyClick(dialog->IPField(), Qt::Key_Escape);
    EXPECT_EQ(navigator->DeviceList()->ListCount(), before);
    EXPECT_FALSE(dialog->isVisible());
    UiTesting::CloseAllWindows();
}

TEST(MenuBar, HoldsEveryItemAsTabled)
{
    platform::MenuModel &bar = MainMenuBar::Instance();
    auto names = [](const platform::MenuItem &menu) {
        QStringList list;
        for (const platform::MenuItem &item : menu.children) {
            // The navigator renames this one by what it would make; the table's text is "New…".
            const bool renamed = item.name == "FileNew" && item.text == "New Show\u2026";
            list << item.name + "=" + (renamed ? QString("New\u2026") : item.text);
        }
        return list.join('|');
    };
    ASSERT_EQ(bar.Menus().size(), 4);
    EXPECT_EQ(bar.Menus()[0].text, "&File");
    EXPECT_EQ(names(bar.Menus()[0]), "FileNew=New…|FileOpen=Open…|FileOpenWeb=Open Web…|S1=-|FileClose=Close|"
                                     "FileSave=Save|FileSaveAs=Save As…|S2=-|FileQuit=&Quit");
    EXPECT_EQ(names(bar.Menus()[1]), "EditUndo=Undo|S1=-|EditCut=Cut|EditCopy=&Copy|EditPaste=&Paste|EditClear=Clear|"
                                     "EditSelectAll=Select All   |S2=-|EditCommandLine=Command Line|S3=-|"
                                     "HelpPreferences=Preferences...");
    EXPECT_EQ(bar.Menus()[2].text, "Device");
    EXPECT_EQ(names(bar.Menus()[2]),
              "BrevantAddRemote=Add Remote Brevant…|BrevantIdentify=Identify…|BrevantSendCommand=Send Command…|"
              "UntitledSeparator1=-|BrevantSetActive=Set Active Show|BrevantRenameShow=Rename Show…|"
              "BrevantDeleteShow=Delete Show…|UntitledSeparator0=-|BrevantDownloadShow=Download Show…|"
              "BrevantUploadShow=Upload Show…|S1=-|BrevantSetPassword=Set Password…|"
              "BrevantNetworkSettings=Network Settings…|BrevantTimeSettings=Time Settings…|BrevantReboot=Reboot…|"
              "S2=-|BrevantUpdateFirmware=Update Firmware…");
    EXPECT_EQ(names(bar.Menus()[3]), "AboutMenuItem=About Brevant Studio...|HelpLegalNotices=Legal Notices…|"
                                     "UntitledSeparator3=-|HelpUsersManual=User's Manual…|HelpSupport=Support Website…|"
                                     "HelpReleaseNotes=Release Notes…|UntitledSeparator=-|"
                                     "HelpCheckUpdates=Check for Updates…|HelpShowNetworkInfo=Show Network Info…|"
                                     "UntitledSeparator2=-|HelpDiagnostics=Diagnostic Tools");
    EXPECT_EQ(names(*bar.Item("HelpDiagnostics")),
              "DiagnosticsMerrow=Merrow Network Monitor…|DiagnosticsSACN=sACN Network Monitor…");
    struct Shortcut {
        const char *item;
        QKeySequence keys;
    };
    const Shortcut shortcuts[] = {
        {"FileOpenWeb", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_O)},
        {"FileSaveAs", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {"HelpPreferences", QKeySequence(Qt::CTRL | Qt::Key_Comma)},
        {"DiagnosticsMerrow", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_C)},
        {"BrevantReboot", QKeySequence()},
        {"EditClear", QKeySequence()},
    };
    for (const Shortcut &s : shortcuts)
        EXPECT_EQ(bar.Item(s.item)->shortcut, s.keys) << s.item;
    EXPECT_EQ(MainMenuBar::FileClose(), bar.Item("FileClose"));
    EXPECT_EQ(MainMenuBar::FileNew(), MainMenuBar::FileNew());
}

TEST(ApplicationMenu, TheElevenItemsWorkWithNoWindowOpen)
{
    UiTesting::CloseAllWindows();
    ScriptedUi &ui = ScriptedUi::Instance();
    const int checks = VersionChecker::InFlight();
    for (const char *item : {"HelpUsersManual", "HelpSupport", "HelpReleaseNotes"})
        EXPECT_TRUE(platform::MenuDispatcher::Dispatch(item, nullptr)) << item;
    ASSERT_EQ(ui.CountOf("url"), 3);
    EXPECT_EQ(ui.calls[0].text, "http://docs.brevant.invalid/qv2/");
    EXPECT_EQ(ui.calls[1].text, "http://www.brevant.invalid/support/");
    EXPECT_EQ(ui.calls[2].text, "http://docs.brevant.invalid/qv2/1.0/en/topic/release-notes");

    EXPECT_TRUE(platform::MenuDispatcher::Dispatch("HelpCheckUpdates", nullptr));
    EXPECT_TRUE(platform::MenuDispatcher::Dispatch("HelpCheckUpdates", nullptr));
    EXPECT_EQ(VersionChecker::InFlight() - checks, 2);

    for (int twice = 0; twice < 2; ++twice) {
        for (const char *item : {"DiagnosticsMerrow", "DiagnosticsSACN", "HelpShowNetworkInfo", "HelpLegalNotices"})
            EXPECT_TRUE(platform::MenuDispatcher::Dispatch(item, nullptr)) << item;
    }
    int merrow = 0, network = 0, legal = 0;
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
    ui.fileAnswers.enqueue(notAShow.path());
    EXPECT_TRUE(platform::MenuDispatcher::Dispatch("FileOpen", nullptr));
    EXPECT_EQ(ui.LastMessage(), "The directory \"" + QFileInfo(notAShow.path()).fileName()
                                    + "\" is not a show project directory.");
    UiTesting::CloseAllWindows();
}

TEST(LegalNotices, OnlyTheNoticesLoadInsideTheWindow)
{
    struct Case {
        const char *url;
        bool cancelled;
    };
    const Case cases[] = {
        {"file:///opt/brevant/resources/LegalNotices.html", false},
        {"https://elsewhere.invalid/docs/legalnotices.html", false},
        {"https://elsewhere.invalid/LegalNotices.html/", false},
        {"https://www.qt.io/licensing/", true},
        {"file:///opt/brevant/resources/LegalNotices.html#qt", true},
        {"file:///opt/brevant/resources/LegalNotices.html?x=1", true},
        {"mailto:someone@example.invalid", true},
    };
    ScriptedUi &ui = ScriptedUi::Instance();
    for (const Case &c : cases) {
        ui.Reset();
        EXPECT_EQ(LegalWindow::HTMLView_CancelLoad(c.url), c.cancelled) << c.url;
        EXPECT_EQ(ui.CountOf("url"), c.cancelled ? 1 : 0) << c.url;
    }
}

TEST(NavigatorToolbar, NineCommandsInThreeGroups)
{
    NavigatorToolbar toolbar;
    QStringList items;
    for (int i = 0; i < toolbar.Count(); ++i)
        items << toolbar.Item(i)->name() + "=" + toolbar.Item(i)->caption();
    EXPECT_EQ(items.join('|'), "EditItem=Open Show|OpenURLItem=Open Web|AddRemoteItem=Add Remote|"
                               "FlexSpaceItem1=Untitled|NewShowItem=New Show|DeleteShowItem=Delete Show|"
                               "SetActiveItem=Set Active|FlexSpaceItem2=Untitled|IdentifyItem=Identify|"
                               "NetworkItem=Network|ClockItem=Clock");
    EXPECT_EQ(toolbar.EditItem->helpTag(), "Edits the selected Brevant");
    EXPECT_FALSE(toolbar.FlexSpaceItem1->IsButton());
    EXPECT_FALSE(toolbar.EditItem->icon().isNull());
    for (int i = 0; i < toolbar.Count(); ++i)
        EXPECT_TRUE(toolbar.Item(i)->enabled());
}

TEST(NavigatorToolbar, OpenShowFollowsTheSelectionAndAddRemoteStaysOn)
{
    NavigatorWindow *navigator = NavigatorWindow::Instance();
    QVDeviceListBox *list = navigator->DeviceList();
    auto device = Brevant::MakeShared();
    device->deviceName = "Rack";
    device->model = 50;
    list->AddDeviceToList(device);
    list->setSelectedRow(-1);
    navigator->EnableToolbarItems();
    EXPECT_FALSE(navigator->WindowToolbar()->EditItem->enabled());
    EXPECT_TRUE(navigator->WindowToolbar()->AddRemoteItem->enabled());
    list->setSelectedRow(list->RowForDevice(device.get()));
    navigator->EnableToolbarItems();
    EXPECT_TRUE(navigator->WindowToolbar()->EditItem->enabled());
    EXPECT_TRUE(navigator->WindowToolbar()->AddRemoteItem->enabled());
    UiTesting::CloseAllWindows();
}

TEST(ProjectList, ProjectsAreKeptOncePerFolderAndRemovedByKey)
{
    QTemporaryDir root;
    QDir(root.path()).mkpath("Beta");
    QDir(root.path()).mkpath("alpha");
    QVProjectListBox list;
    list.show();
    QSignalSpy empty(&list, &QVProjectListBox::ListBecameEmpty);
    const QVProjectListRowDataPtr beta = list.AddProjectToList(root.path() + "/Beta");
    const QVProjectListRowDataPtr alpha = list.AddProjectToList(root.path() + "/alpha");
    EXPECT_EQ(empty.size(), 2);
    EXPECT_EQ(list.AddProjectToList(root.path() + "/BETA"), beta);
    EXPECT_EQ(list.ListCount(), 2);
    EXPECT_EQ(empty.size(), 2) << "an existing folder adds nothing";
    EXPECT_FALSE(alpha->brevant->online);
    EXPECT_EQ(list.Cell(list.RowOf(beta), 0), "Beta");
    EXPECT_EQ(list.Cell(list.RowOf(beta), 1), QDir::toNativeSeparators(root.path() + "/Beta"));
    EXPECT_EQ(QVProjectListBox::GetCellText(*beta, 2), "?");

    list.setSelectedRow(list.RowOf(alpha));
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Backspace);
    EXPECT_EQ(list.ListCount(), 1);
    QTest::keyClick(&list, Qt::Key_Delete); // nothing selected: handled, nothing removed
    EXPECT_EQ(list.ListCount(), 1);
    list.setSelectedRow(0);
    QTest::keyClick(&list, Qt::Key_Delete);
    EXPECT_EQ(list.ListCount(), 0);
    EXPECT_TRUE(empty.last()[0].toBool());
}

TEST(ProjectList, ReturnAndEnterOpenTheSelectedProject)
{
    QTemporaryDir root;
    QDir(root.path()).mkpath("Show");
    QVProjectListBox list;
    list.show();
    QSignalSpy opened(&list, &platform::ListBox::DoubleClick);
    list.AddProjectToList(root.path() + "/Show");
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(opened.size(), 0);
    list.setSelectedRow(0);
    QTest::keyClick(&list, Qt::Key_Return);
    QTest::keyClick(&list, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(list.ListCount(), 1);
}

TEST(ProjectList, ARenamedProjectFollowsItsFolder)
{
    QTemporaryDir root;
    QDir(root.path()).mkpath("Old");
    QVProjectListBox list;
    const QVProjectListRowDataPtr data = list.AddProjectToList(root.path() + "/Old");
    QDir(root.path()).rename("Old", "New");
    list.RenameItem(root.path() + "/Old", root.path() + "/New");
    EXPECT_EQ(list.Cell(0, 0), "New");
    EXPECT_EQ(data->brevant->localFile.path(), QDir(root.path() + "/New").path());
}

} // namespace
