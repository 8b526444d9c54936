#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QMap>
#include <QMimeData>
#include <QNetworkInterface>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>
#include <algorithm>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>

#include "AtScopeExit.h"
#include "EditorWindowTesting.h"
#include "FakeDevice.h"
#include "IdentitySetup.h"
#include "LogCapture.h"
#include "NotesTyping.h"
#include "PostedCalls.h"
#include "ReadingAsPermitted.h"
#include "RealDialogs.h"
#include "ScriptedUi.h"
#include "TestOutput.h"
#include "UiTesting.h"
#include "UserChoices.h"
#include "WaitUntil.h"
#include "UserChoices.h"
#include "WebDAVServer.h"
#include "admin/ChangePasswordWindow.h"
#include "admin/NetworkSettingsWindow.h"
#include "admin/NetworkSettingsWindowTouchscreen.h"
#include "admin/TimeSettingsWindow.h"
#include "admin/DownloadShowWindow.h"
#include "admin/UploadShowWindow.h"
#include "app/AddRemoteWindow.h"
#include "controls/SuperTextField.h"
#include "app/App.h"
#include "app/ClosingSheet.h"
#include "app/EditorWindow.h"
#include "app/IdentifyWindow.h"
#include "app/NavigatorToolbar.h"
#include "app/NavigatorWindow.h"
#include "app/NavigatorWindowHTTPInfo.h"
#include "app/QVDeviceListBox.h"
#include "app/QVProjectListBox.h"
#include "app/NewShowWindow.h"
#include "app/RenameShowWindow.h"
#include "app/SendCommandWindow.h"
#include "app/EditorWindowPictures.h"
#include "controls/ListControlFillerBar.h"
#include "controls/SuperListBox.h"
#include "editors/dmx/DMXEditorPanel.h"
#include "editors/dmx/DMXSettingsEditorPanel.h"
#include "editors/dmx/DMXUniversesEditorPanel.h"
#include "controls/FocusRing.h"
#include "controls/RoundedRectLabel.h"
#include "controls/SmartSplitter.h"
#include "controls/SuperPushButton.h"
#include "core/FileExtensions.h"
#include "core/PreferencesModule.h"
#include "device/Brevant.h"
#include "device/DeviceCodes.h"
#include "device/DeviceErrorText.h"
#include "device/TransportCodes.h"
#include "platform/ContextualMenu.h"
#include "platform/DragItem.h"
#include "platform/MenuDispatcher.h"
#include "platform/MenuModel.h"
#include "platform/Clock.h"
#include "platform/TextField.h"
#include "platform/WindowControls.h"
#include "support/ErrorReporterWindow.h"

using platform::MessageAnswer;
using EditorWindowTesting::EditorWindows;
using UiTesting::TheApp;

namespace {

// The fields of a controller's discovery reply after "#PING".
QStringList Reply(const QString &serial, qint64 model, const QString &activeShow = {}, const QString &name = "Rack")
{
    return {serial, "127.0.0.1", "3.1.5", name,  "255.0.0.0", "0.0.0.0", "0", QString::number(model), "0",
            "12:00",  "N",         activeShow, "1", "1",         "",        "",  "0", "",                     ""};
}

QByteArray Datagram(const QStringList &fields)
{
    return ("#PING|" + fields.join('|')).toUtf8();
}

QList<QNetworkInterface> Loopback(int count)
{
    QList<QNetworkInterface> interfaces;
    const QNetworkInterface lo = QNetworkInterface::interfaceFromName(QStringLiteral("lo"));
    for (int i = 0; i < count; ++i)
        interfaces << lo;
    return interfaces;
}

void WriteShow(const QString &folder)
{
    QDir().mkpath(folder);
    QFile cfg(folder + "/show.cfg");
    ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
    cfg.write("name = \"x\";\n");
}

const QByteArray kDiscoveryMarker = "#TEST-MARKER#";

// Sends a marker to the discovery group and waits until listener hears it: what was sent to the
// group before it has arrived by then, so a test can tell that nothing more came.
[[nodiscard]] bool DiscoveryDatagramsArrived(FakeDevice &listener)
{
    Brevant::SendKelscriptUDPMulticast(QString::fromLatin1(kDiscoveryMarker), App::Discovery());
    return waitUntil([&] { return listener.datagrams.contains(kDiscoveryMarker); });
}

// Waits until device has nothing on its way. Every command here follows a reply, from the reply's
// handler or from a call the handler posted: once the device is idle, none can come any more.
[[nodiscard]] bool DeviceSettled(const Brevant &device)
{
    if (!PostedCallsDone())
        return false;
    return waitUntil([&] { return device.BusyHTTPSockets() == 0 && device.BusyWebDAVSockets() == 0; });
}

// A free UDP port on loopback for this test's discovery, so parallel test programs do not hear it.
quint16 FreeUdpPort()
{
    QUdpSocket probe;
    EXPECT_TRUE(probe.bind(QHostAddress::LocalHost, 0));
    return probe.localPort();
}

// The one window of type Window that owner has up.
template <typename Window> Window *WindowUp(QWidget *owner)
{
    Window *up = nullptr;
    for (Window *window : owner->findChildren<Window *>()) {
        if (!window->isVisible())
            continue;
        EXPECT_EQ(up, nullptr) << "more than one window up";
        up = window;
    }
    return up;
}

class NavigatorTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A navigator left by an earlier test was opened with its preferences, not these.
        UiTesting::CloseAllWindows();
        UiTesting::FreshPreferences();
        ScriptedUi::Instance().Reset();
        savedDiscovery = TheApp().discovery;
        TheApp().discovery.port = FreeUdpPort();
        savedInterfaces = TheApp().systemInterfaces;
        savedReachable = TheApp().internetIsReachable;
        TheApp().internetIsReachable = false;
    }
    void TearDown() override
    {
        ScriptedUi::Instance().CloseWindows([] { UiTesting::CloseAllWindows(); });
        TheApp().discovery = savedDiscovery;
        TheApp().systemInterfaces = savedInterfaces;
        TheApp().internetIsReachable = savedReachable;
        EXPECT_EQ(TheApp().timerSemaphore(), 0) << "a closed window left the polls paused";
        ScriptedUi::Instance().Reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    NavigatorWindow *Navigator()
    {
        NavigatorWindow *navigator = NavigatorWindow::Instance();
        navigator->activateWindow();
        return navigator;
    }
    static void Focus(QWidget *control)
    {
        control->window()->activateWindow();
        control->setFocus(Qt::OtherFocusReason);
        EXPECT_TRUE(waitUntil([control] { return control->hasFocus(); }));
    }
    // Title > item of the navigator's menu bar, chosen with the navigator in front.
    static void Choose(NavigatorWindow *navigator, const QString &title, const QString &item)
    {
        navigator->activateWindow();
        ASSERT_TRUE(waitUntil([navigator] { return QApplication::activeWindow() == navigator; }));
        ASSERT_NO_FATAL_FAILURE(UserChoices::ChooseMenuBarItem(navigator, title, item));
    }
    // The one sheet of type Sheet up over navigator, once it has the keyboard: its activation places
    // the focus, which must be over before the user types.
    template <typename Sheet> static Sheet *SheetUp(NavigatorWindow *navigator)
    {
        Sheet *sheet = WindowUp<Sheet>(navigator);
        EXPECT_TRUE(sheet);
        if (sheet) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(sheet));
        }
        return sheet;
    }
    // The device at address added as the user adds it: the toolbar's Add Remote, the address and port
    // typed, Return; the navigator's own polls stopped and its list emptied first. None when the
    // window did not open.
    QVDeviceListBox *AddRemoteByTyping(const QString &address)
    {
        Navigator()->DeviceList()->DeleteAllRows();
        return AddAnotherRemoteByTyping(address);
    }
    // The same beside the rows the list has.
    QVDeviceListBox *AddAnotherRemoteByTyping(const QString &address)
    {
        NavigatorWindow *navigator = Navigator();
        navigator->Timer()->stop();
        QVDeviceListBox *list = navigator->DeviceList();
        NavigatorToolbar *bar = navigator->WindowToolbar();
        QTest::mouseClick(bar->widgetForAction(bar->AddRemoteItem->action()), Qt::LeftButton);
        if (!AddRemoteWindow::Exists())
            return nullptr;
        AddRemoteWindow *dialog = AddRemoteWindow::Instance();
        QTest::keyClicks(dialog->IPField(), address.section(':', 0, 0));
        QTest::keyClicks(dialog->PortField(), address.section(':', 1));
        QTest::keyClick(dialog->IPField(), Qt::Key_Return);
        return list;
    }
    // A show row below the device's row.
    static int AddShowRow(QVDeviceListBox *list, Brevant *device, const QString &name)
    {
        const int at = list->RowForDevice(device) + 1;
        list->InsertRow(at, QString(), 1);
        list->SetCell(at, 1, name);
        const QVDeviceListRowDataPtr data = list->rowData(at);
        data->isShow = true;
        data->showPath = "shows/" + name + "/";
        return at;
    }

    DiscoveryEndpoint savedDiscovery;
    std::function<QList<NetworkUtilities::NetworkInterface>()> savedInterfaces;
    bool savedReachable = false;
};

// ---- discovery ----

TEST_F(NavigatorTest, DiscoveryListsADeviceThatAnswersTwiceOnce)
{
    // Two answers to every ping, as from a device with two interfaces on the network.
    FakeDevice first, second;
    ASSERT_TRUE(first.StartDiscoveryResponder(TheApp().discovery.group, TheApp().discovery.port,
                                              Datagram(Reply("QV2-1", 160, "shows/Demo/"))));
    ASSERT_TRUE(second.StartDiscoveryResponder(TheApp().discovery.group, TheApp().discovery.port,
                                               Datagram(Reply("qv2-1", 160, "shows/Demo/"))));
    NavigatorWindow *navigator = Navigator();
    // The test gives the ticks itself, so no ageing tick passes unseen.
    navigator->Timer()->stop();
    navigator->networkInterfaces = [] { return Loopback(1); };
    QVDeviceListBox *list = navigator->DeviceList();
    navigator->TimerAction();
    ASSERT_TRUE(waitUntil([&] { return first.datagrams.contains("#PING#") && second.datagrams.contains("#PING#"); }));
    // Both answers are on their way to the one discovery socket; an answer sent after them is the marker.
    ASSERT_EQ(navigator->DiscoverySocketCount(), 1);
    QUdpSocket markerSender;
    ASSERT_GT(markerSender.writeDatagram(Datagram(Reply("M-1", 160, {}, "Marker")), QHostAddress::LocalHost,
                                         navigator->DiscoverySockets().first()->localPort()),
              0);
    const auto rowNamed = [&](const QString &name) {
        for (int row = 0; row < list->ListCount(); ++row)
            if (list->rowData(row)->brevant && list->rowData(row)->brevant->Identity().deviceName == name)
                return row;
        return -1;
    };
    ASSERT_TRUE(waitUntil([&] { return rowNamed("Marker") >= 0; }));
    EXPECT_EQ(list->ListCount(), 2) << "the device and the marker, each once";
    ASSERT_GE(rowNamed("Rack"), 0);
    const QVDeviceListRowDataPtr data = list->rowData(rowNamed("Rack"));
    EXPECT_TRUE(data->isHierarchical);
    EXPECT_EQ(data->refreshTimeout, NavigatorWindow::kReplyTicks) << "fresh from a reply";
    navigator->TimerAction();
    EXPECT_EQ(data->refreshTimeout, NavigatorWindow::kReplyTicks - 1) << "a tick without a reply ages it";
    EXPECT_EQ(data->showPath, "shows/Demo/");
    EXPECT_FALSE(navigator->OnlineNoItemsLabel()->isVisible());
}

TEST_F(NavigatorTest, AFirstGenerationRowBecomesAFolderInPlaceKeepingItsSelection)
{
    NavigatorWindow *navigator = Navigator();
    QVDeviceListBox *list = navigator->DeviceList();
    navigator->HandleUDPPingResponse(Reply("A-1", 50, {}, "Alpha"), 0);
    navigator->HandleUDPPingResponse(Reply("B-1", 50, {}, "Beta"), 0);
    navigator->HandleUDPPingResponse(Reply("C-1", 50, {}, "Gamma"), 0);
    ASSERT_EQ(list->ListCount(), 3);
    EXPECT_FALSE(list->RowIsFolder(1));
    list->setSelectedRow(1);
    const QVDeviceListRowDataPtr before = list->rowData(1);
    before->refreshTimeout = 0; // it had stopped answering
    before->brevant->setLocalNetworkError(true);

    navigator->HandleUDPPingResponse(Reply("b-1", 120, {}, "Beta"), 0);
    ASSERT_EQ(list->ListCount(), 3);
    EXPECT_TRUE(list->RowIsFolder(1));
    EXPECT_EQ(list->rowData(1), before) << "the same record";
    EXPECT_TRUE(list->Selected(1));
    EXPECT_TRUE(before->isHierarchical);
    EXPECT_EQ(before->brevant->Identity().model, 120);
    EXPECT_FALSE(before->brevant->localNetworkError());
    EXPECT_EQ(before->refreshTimeout, 3);
    EXPECT_EQ(list->Cell(1, 1), "Beta");
}

TEST_F(NavigatorTest, OnlyANewActiveShowRecomputesTheToolbar)
{
    NavigatorWindow *navigator = Navigator();
    QVDeviceListBox *list = navigator->DeviceList();
    Focus(list);
    navigator->HandleUDPPingResponse(Reply("QV2-1", 160, "shows/Demo/"), 0);
    Brevant *device = list->rowData(0)->brevant.get();
    const int gala = AddShowRow(list, device, "Gala");
    list->setSelectedRow(gala);
    navigator->EnableToolbarItems();
    platform::ToolItem *setActive = navigator->WindowToolbar()->SetActiveItem;
    EXPECT_TRUE(setActive->enabled());

    // The same active show: nothing is recomputed.
    setActive->setEnabled(false);
    navigator->HandleUDPPingResponse(Reply("QV2-1", 160, "shows/Demo/"), 0);
    EXPECT_FALSE(setActive->enabled());
    // Gala has become the active show: the toolbar follows.
    setActive->setEnabled(true);
    navigator->HandleUDPPingResponse(Reply("QV2-1", 160, "shows/Gala/"), 0);
    EXPECT_EQ(list->rowData(list->RowForDevice(device))->showPath, "shows/Gala/");
    EXPECT_FALSE(setActive->enabled());
    EXPECT_TRUE(navigator->WindowToolbar()->OpenURLItem->enabled()) << "the active show opens the web page";
}

TEST_F(NavigatorTest, TheSocketsAreRebuiltOnlyWhenTheInterfaceCountChanges)
{
    NavigatorWindow *navigator = Navigator();
    int count = 1;
    navigator->networkInterfaces = [&count] { return Loopback(count); };
    navigator->TimerAction();
    ASSERT_EQ(navigator->DiscoverySocketCount(), 1);
    const QList<QUdpSocket *> before = navigator->DiscoverySockets();
    navigator->TimerAction();
    EXPECT_EQ(navigator->DiscoverySockets(), before) << "the same count keeps the sockets";

    FakeDevice fake;
    ASSERT_TRUE(fake.StartDiscoveryResponder(TheApp().discovery.group, TheApp().discovery.port, QByteArray()));
    count = 2;
    navigator->TimerAction();
    ASSERT_EQ(navigator->DiscoverySocketCount(), 2);
    EXPECT_FALSE(navigator->DiscoverySockets().contains(before.first()));
    // Each socket pings.
    EXPECT_TRUE(waitUntil([&] { return fake.datagrams.count("#PING#") >= 2; }));
    count = 0;
    navigator->TimerAction();
    EXPECT_EQ(navigator->DiscoverySocketCount(), 0);
    navigator->networkInterfaces = [] { return Loopback(1); };
}

TEST_F(NavigatorTest, NothingIsSentAndNothingCountsWhileTheTimerSemaphoreIsRaised)
{
    FakeDevice fake;
    ASSERT_TRUE(fake.StartDiscoveryResponder(TheApp().discovery.group, TheApp().discovery.port, QByteArray()));
    NavigatorWindow *navigator = Navigator();
    // The test gives the ticks itself, rather than wait for the timer's seconds.
    navigator->Timer()->stop();
    navigator->networkInterfaces = [] { return Loopback(1); };
    navigator->TimerAction();
    ASSERT_TRUE(waitUntil([&] { return fake.datagrams.contains("#PING#"); }));
    DeviceIdentity identity;
    identity.ipAddress = "127.0.0.1:1";
    identity.isRemote = true;
    identity.serialNumber = "R-1";
    auto device = Brevant::MakeShared(identity);
    navigator->AddBrevantToList(device, true);
    const QVDeviceListRowDataPtr data = navigator->DeviceList()->rowData(0);
    const int startup = navigator->StartupCount();

    auto pause = std::make_optional<platform::Application::PollingPause>();
    fake.datagrams.clear();
    navigator->TimerAction();
    navigator->TimerAction();
    ASSERT_TRUE(DiscoveryDatagramsArrived(fake));
    EXPECT_EQ(fake.datagrams, QList<QByteArray>({kDiscoveryMarker}));
    EXPECT_EQ(data->remotePingTimeout, QVDeviceListBox::kPingAtTick) << "no countdown advanced";
    EXPECT_EQ(navigator->StartupCount(), startup);
    pause.reset();
    fake.datagrams.clear();
    navigator->TimerAction();
    ASSERT_TRUE(DiscoveryDatagramsArrived(fake));
    EXPECT_TRUE(fake.datagrams.contains("#PING#"));
}

TEST_F(NavigatorTest, TheEmptyListNoticeComesWithTheSecondTick)
{
    NavigatorWindow *navigator = Navigator();
    navigator->Timer()->stop();
    EXPECT_EQ(navigator->StartupCount(), 1) << "the opening tick counted";
    EXPECT_FALSE(navigator->OnlineNoItemsLabel()->isVisible());
    navigator->TimerAction();
    EXPECT_EQ(navigator->StartupCount(), 0);
    EXPECT_TRUE(navigator->OnlineNoItemsLabel()->isVisible());
    // From then on the list's own events decide.
    navigator->HandleUDPPingResponse(Reply("QV2-1", 50), 0);
    EXPECT_FALSE(navigator->OnlineNoItemsLabel()->isVisible());
    navigator->TimerAction();
    EXPECT_FALSE(navigator->OnlineNoItemsLabel()->isVisible());
}

TEST_F(NavigatorTest, RemoteDevicesComeBackFromTheirCompleteEntries)
{
    QJsonObject whole{{"Name", "Far"}, {"Address", "far.example.invalid:8080"}, {"Serial", "F-1"}, {"Model", 160}};
    QJsonObject partial{{"Name", "Half"}, {"Address", "half.example.invalid"}, {"Serial", "H-1"}};
    PreferencesModule::Preferences->JSONArrayValue("RemoteDevices", {partial, whole});
    NavigatorWindow *navigator = Navigator();
    QVDeviceListBox *list = navigator->DeviceList();
    ASSERT_EQ(list->ListCount(), 1);
    const QVDeviceListRowDataPtr data = list->rowData(0);
    EXPECT_TRUE(data->isRemote);
    EXPECT_EQ(data->brevant->Identity().deviceName, "Far");
    EXPECT_EQ(data->brevant->Identity().ipAddress, "far.example.invalid:8080");
    EXPECT_EQ(data->brevant->Identity().serialNumber, "F-1");
    EXPECT_EQ(data->brevant->Identity().model, 160);
}

// ---- the rules, through the menu bar, the toolbar and the contextual menu ----

struct RuleRow {
    const char *selected;
    // SetActive, Checked, NewShow, Rename, Delete, Download, Upload, Identify, SendCommand, Network,
    // Time and SetPassword, UpdateFirmware, OpenWeb, the Open Show item.
    const char *expected;
};

QString MenuRules()
{
    platform::MenuModel &menus = platform::MenuModel::Shared();
    const auto on = [&](const char *name) { return menus.IsEnabled(QString::fromLatin1(name)) ? 'T' : 'F'; };
    QString rules;
    rules += on("BrevantSetActive");
    rules += menus.Item("BrevantSetActive")->checked ? 'T' : 'F';
    for (const char *name : {"FileNew", "BrevantRenameShow", "BrevantDeleteShow", "BrevantDownloadShow",
                             "BrevantUploadShow", "BrevantIdentify", "BrevantSendCommand", "BrevantNetworkSettings",
                             "BrevantTimeSettings", "BrevantUpdateFirmware", "FileOpenWeb"})
        rules += on(name);
    EXPECT_EQ(on("BrevantTimeSettings"), on("BrevantSetPassword"));
    return rules;
}

// The toolbar shows some of the rules: those columns, '.' for the others.
QString ToolbarRules(NavigatorToolbar *bar)
{
    const auto on = [](platform::ToolItem *item) { return item->enabled() ? 'T' : 'F'; };
    QString rules(14, u'.');
    rules[0] = on(bar->SetActiveItem);
    rules[2] = on(bar->NewShowItem);
    rules[4] = on(bar->DeleteShowItem);
    rules[7] = on(bar->IdentifyItem);
    rules[9] = on(bar->NetworkItem);
    rules[10] = on(bar->ClockItem);
    rules[12] = on(bar->OpenURLItem);
    rules[13] = on(bar->EditItem);
    return rules;
}

QString ContextualRules(NavigatorWindow *navigator)
{
    platform::ContextualMenu menu;
    EXPECT_TRUE(navigator->DeviceList_ConstructContextualMenu(menu));
    EXPECT_EQ(menu.Count(), 15);
    QHash<int, const platform::ContextualMenu::Item *> byTag;
    int separators = 0;
    for (const auto &item : menu.Items()) {
        if (item.IsSeparator())
            ++separators;
        else
            byTag.insert(item.tag.toInt(), &item);
    }
    EXPECT_EQ(separators, 4);
    const auto on = [&](int tag) { return byTag.value(tag) && byTag.value(tag)->enabled ? 'T' : 'F'; };
    QString rules(14, u'.');
    rules[0] = on(3);
    rules[1] = byTag.value(3) && byTag.value(3)->checked ? 'T' : 'F';
    rules[2] = on(1);
    rules[3] = on(10);
    rules[4] = on(2);
    rules[5] = on(6);
    rules[6] = on(7);
    rules[7] = on(4);
    rules[8] = on(5);
    rules[9] = on(8);
    rules[10] = on(9);
    rules[11] = on(13);
    return rules;
}

bool Matches(const QString &seen, const QString &expected)
{
    for (int i = 0; i < seen.size(); ++i)
        if (seen[i] != u'.' && seen[i] != expected[i])
            return false;
    return true;
}

TEST_F(NavigatorTest, EveryCommandIsOfferedAlikeByTheMenusTheToolbarAndTheContextualMenu)
{
    NavigatorWindow *navigator = Navigator();
    QVDeviceListBox *list = navigator->DeviceList();
    Focus(list);
    std::shared_ptr<Brevant> devices[4];
    const qint64 models[4] = {5, 160, 100, 4096};
    for (int i = 0; i < 4; ++i) {
        devices[i] = Brevant::MakeShared();
        DeviceIdentity &identity = SetUpIdentity(devices[i]);
        identity.model = models[i];
        identity.deviceName = QStringLiteral("Device %1").arg(i);
        identity.serialNumber = QStringLiteral("S-%1").arg(i);
        devices[i]->RunningShowChanged("shows/Demo/");
        list->AddDeviceToList(devices[i]);
    }
    AddShowRow(list, devices[1].get(), "Gala");
    AddShowRow(list, devices[1].get(), "Demo");
    const int active = list->RowForDevice(devices[1].get()) + 1;
    const int other = active + 1;
    ASSERT_EQ(list->Cell(active, 1), "Demo");
    ASSERT_EQ(list->Cell(other, 1), "Gala");
    const struct {
        int row;
        const char *expected;
    } cases[] = {
        {list->RowForDevice(devices[0].get()), "FFFFFFFTTFFFTT"},
        {list->RowForDevice(devices[1].get()), "FFTFFFTTTTTTTT"},
        {list->RowForDevice(devices[2].get()), "FFTFFFTTTFTTTT"},
        {list->RowForDevice(devices[3].get()), "FFFFFFFTFTFTTT"},
        {other, "TFTTTTTTTFFTFT"},
        {active, "FTTTFTTTTFFTTT"},
    };
    for (const auto &c : cases) {
        list->setSelectedRow(c.row);
        platform::MenuDispatcher::EnableMenuItems(navigator);
        navigator->EnableToolbarItems();
        const QString menu = MenuRules() + QChar(list->SelCount() > 0 ? 'T' : 'F');
        EXPECT_EQ(menu, c.expected) << list->Cell(c.row, 1).toStdString();
        const QString toolbar = ToolbarRules(navigator->WindowToolbar());
        EXPECT_TRUE(Matches(toolbar, c.expected)) << toolbar.toStdString() << " row " << c.row;
        const QString contextual = ContextualRules(navigator);
        EXPECT_TRUE(Matches(contextual, c.expected)) << contextual.toStdString() << " row " << c.row;
        EXPECT_EQ(platform::MenuModel::Shared().Item("FileNew")->text,
                  c.expected[2] == 'T' ? QStringLiteral("New Show\u2026") : QStringLiteral("New\u2026"));
    }
    EXPECT_TRUE(platform::MenuModel::Shared().IsEnabled("BrevantAddRemote"));
    EXPECT_FALSE(platform::MenuModel::Shared().IsEnabled("BrevantReboot"));

    // Nothing selected, device list focused: nothing at all.
    list->setSelectedRow(-1);
    platform::MenuDispatcher::EnableMenuItems(navigator);
    navigator->EnableToolbarItems();
    EXPECT_EQ(MenuRules() + "F", "FFFFFFFFFFFFFF");
    EXPECT_EQ(ToolbarRules(navigator->WindowToolbar()), "F.F.F..F.FF.FF");
    EXPECT_TRUE(navigator->WindowToolbar()->AddRemoteItem->enabled());
}

TEST_F(NavigatorTest, TheProjectListAndNoFocusDecideNewShowRenameAndRemove)
{
    QTemporaryDir root;
    WriteShow(root.path() + "/Project");
    NavigatorWindow *navigator = Navigator();
    DeviceIdentity identity;
    identity.model = 160;
    auto device = Brevant::MakeShared(identity);
    navigator->DeviceList()->AddDeviceToList(device);
    navigator->DeviceList()->setSelectedRow(0);
    Focus(navigator->ProjectList());
    EXPECT_EQ(navigator->DeviceList()->SelCount(), 0) << "the device list's selection goes with the focus";
    EXPECT_TRUE(navigator->ProjectFocusRing()->isVisible());
    EXPECT_FALSE(navigator->DeviceFocusRing()->isVisible());
    navigator->AddFolderItemToProjectList(root.path() + "/Project", false);
    ASSERT_EQ(navigator->ProjectList()->selectedRow(), 0);

    platform::MenuDispatcher::EnableMenuItems(navigator);
    navigator->EnableToolbarItems();
    EXPECT_EQ(MenuRules() + (navigator->WindowToolbar()->EditItem->enabled() ? "T" : "F"), "FFTTFFFFFFFFFF");
    EXPECT_TRUE(navigator->MenuEnableRemoveShow());
    platform::ContextualMenu menu;
    EXPECT_TRUE(navigator->ProjectList_ConstructContextualMenu(menu));
    ASSERT_EQ(menu.Count(), 3);
    EXPECT_EQ(menu.At(0).text, "New Show\u2026");
    EXPECT_EQ(menu.At(1).text, "Rename Show\u2026");
    EXPECT_EQ(menu.At(2).text, "Remove From List");
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(menu.At(i).enabled) << i;

    // Without a focused control New Show is off whatever is selected.
    navigator->focusWidget()->clearFocus();
    EXPECT_EQ(navigator->FocusedControl(), nullptr);
    EXPECT_FALSE(navigator->MenuEnableNewShow());
    EXPECT_TRUE(navigator->MenuEnableRenameShow());

    // "Remove From List" leaves the folder on disk.
    EXPECT_FALSE(navigator->ProjectList_ContextualMenuAction(11));
    EXPECT_EQ(navigator->ProjectList()->ListCount(), 0);
    EXPECT_TRUE(QFileInfo::exists(root.path() + "/Project/show.cfg"));
    EXPECT_TRUE(navigator->OfflineNoItemsLabel()->isVisible());
    EXPECT_FALSE(navigator->MenuEnableRemoveShow());
}

TEST_F(NavigatorTest, AToolbarItemOfAnotherNameOnlyLogs)
{
    NavigatorWindow *navigator = Navigator();
    const int rows = navigator->DeviceList()->ListCount();
    platform::ToolItem stray("StrayItem", platform::ToolItem::Style::PushButton);
    LogCapture log;
    navigator->WindowToolbar_Action(&stray);
    const QList<LogCapture::Line> lines = log.In("brevant.core");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].type, QtWarningMsg);
    EXPECT_EQ(lines[0].text, "Unhandled Toolbar Item \"StrayItem\"");
    EXPECT_EQ(ScriptedUi::Instance().calls.size(), 0) << "nothing asked or shown";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(navigator->DeviceList()->ListCount(), rows);
}

// ---- opening ----

TEST_F(NavigatorTest, FileOpenListsSelectsAndOpensAProjectOnce)
{
    QTemporaryDir root;
    WriteShow(root.path() + "/Demo");
    QDir(root.path()).mkpath("Plain");
    QFile(root.path() + "/Loose").open(QIODevice::WriteOnly);
    NavigatorWindow *navigator = Navigator();
    ScriptedUi &ui = ScriptedUi::Instance();
    ui.fileAnswers.enqueue(root.path() + "/Demo");
    ASSERT_NO_FATAL_FAILURE(Choose(navigator, "File", "Open…"));
    QVProjectListBox *projects = navigator->ProjectList();
    ASSERT_EQ(projects->ListCount(), 1);
    EXPECT_EQ(projects->selectedRow(), 0);
    ASSERT_TRUE(waitUntil([] { return EditorWindows().size() == 1; }));
    EXPECT_EQ(EditorWindows().first()->showPath(), root.path() + "/Demo/");
    EXPECT_EQ(EditorWindows().first()->brevant(), projects->rowData(0)->brevant.get());

    // Again: the same row, the same window.
    projects->setSelectedRow(-1);
    ui.fileAnswers.enqueue(root.path() + "/Demo/");
    ASSERT_NO_FATAL_FAILURE(Choose(navigator, "File", "Open…"));
    EXPECT_EQ(projects->ListCount(), 1);
    EXPECT_EQ(projects->selectedRow(), 0);
    ASSERT_TRUE(PostedCallsDone());
    EXPECT_EQ(EditorWindows().size(), 1);

    ui.fileAnswers.enqueue(root.path() + "/Plain");
    ASSERT_NO_FATAL_FAILURE(Choose(navigator, "File", "Open…"));
    EXPECT_EQ(ui.LastMessage(), "The directory \"Plain\" is not a show project directory.");
    ui.fileAnswers.enqueue(root.path() + "/Loose");
    ASSERT_NO_FATAL_FAILURE(Choose(navigator, "File", "Open…"));
    EXPECT_EQ(ui.LastMessage(), "The selected file \"Loose\" is not a show project directory.");
    EXPECT_EQ(projects->ListCount(), 1);
}

// A show folder this computer does not allow to be read is said to be so, not to be no show.
TEST_F(NavigatorTest, FileOpenOfAShowFolderThatMayNotBeReadSaysItCouldNotBeRead)
{
    QTemporaryDir root;
    WriteShow(root.path() + "/Locked");
    ASSERT_TRUE(QFile::setPermissions(root.path() + "/Locked", {}));
    NavigatorWindow *navigator = Navigator();
    ScriptedUi &ui = ScriptedUi::Instance();
    ui.fileAnswers.enqueue(root.path() + "/Locked");
    {
        const ReadingAsPermitted permitted;
        ASSERT_NO_FATAL_FAILURE(Choose(navigator, "File", "Open…"));
    }
    ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == 1; })) << ui.CountOf("message");
    EXPECT_EQ(ui.LastMessage(), "The directory \"Locked\" could not be read.");
    EXPECT_EQ(ui.messages.last().explanation, "This computer does not allow you to read it.");
    EXPECT_EQ(navigator->ProjectList()->ListCount(), 0);
    ASSERT_TRUE(QFile::setPermissions(root.path() + "/Locked", QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                   QFileDevice::ExeOwner));
}

TEST_F(NavigatorTest, DevicesOpenByTheirGeneration)
{
    NavigatorWindow *navigator = Navigator();
    QVDeviceListBox *list = navigator->DeviceList();
    ScriptedUi &ui = ScriptedUi::Instance();
    DeviceIdentity oldIdentity;
    oldIdentity.deviceName = "Old";
    oldIdentity.ipAddress = "127.0.0.1:9";
    oldIdentity.model = 99;
    auto old = Brevant::MakeShared(oldIdentity);
    DeviceIdentity panelIdentity;
    panelIdentity.deviceName = "Panel";
    panelIdentity.ipAddress = "127.0.0.1:8";
    panelIdentity.ipAddressB = "127.0.0.1:7";
    panelIdentity.model = 4096;
    panelIdentity.tag = 12;
    auto panel = Brevant::MakeShared(panelIdentity);
    list->AddDeviceToList(old);
    list->AddDeviceToList(panel);

    NavigatorToolbar *toolbar = navigator->WindowToolbar();
    navigator->activateWindow();
    ASSERT_TRUE(waitUntil([navigator] { return QApplication::activeWindow() == navigator; }));

    // A double-click on a row opens its device; an old one's web page only if the user agrees.
    ui.messageAnswers.enqueue(MessageAnswer::Cancel);
    UserChoices::DoubleClickListRow(list, list->RowForDevice(old.get()));
    EXPECT_EQ(ui.LastMessage(), "Do you want to open this Brevant's web page?");
    EXPECT_EQ(ui.CountOf("url"), 0);
    ui.messageAnswers.enqueue(MessageAnswer::Action);
    ASSERT_NO_FATAL_FAILURE(UserChoices::ClickToolItem(toolbar, toolbar->EditItem));
    EXPECT_EQ(ui.CountOf("message"), 2);
    ASSERT_EQ(ui.CountOf("url"), 1);
    EXPECT_EQ(ui.calls.last().text, "http://127.0.0.1:9");
    // The toolbar's Open Web with Option held.
    ui.modifiers = Qt::AltModifier;
    ASSERT_NO_FATAL_FAILURE(UserChoices::ClickToolItem(toolbar, toolbar->OpenURLItem));
    EXPECT_EQ(ui.calls.last().text, "telnet://root@127.0.0.1:9");
    ui.modifiers = Qt::NoModifier;

    const qsizetype messages = ui.CountOf("message");
    UserChoices::DoubleClickListRow(list, list->RowForDevice(panel.get()));
    EXPECT_EQ(list->selectedRow(), list->RowForDevice(panel.get()));
    EXPECT_EQ(ui.calls.last().text, "http://127.0.0.1:7/station/12");
    EXPECT_EQ(ui.CountOf("message"), messages);
    // "Open Web…" runs the toolbar's Open Web.
    ASSERT_NO_FATAL_FAILURE(Choose(navigator, "File", "Open Web…"));
    EXPECT_EQ(ui.calls.last().text, "http://127.0.0.1:8");
}

TEST_F(NavigatorTest, AProjectWhoseFolderWentAwayIsExplainedAndStays)
{
    QTemporaryDir root;
    WriteShow(root.path() + "/Gone");
    NavigatorWindow *navigator = Navigator();
    navigator->AddFolderItemToProjectList(root.path() + "/Gone", false);
    ASSERT_TRUE(QDir(root.path() + "/Gone").removeRecursively());
    navigator->activateWindow();
    ASSERT_TRUE(waitUntil([navigator] { return QApplication::activeWindow() == navigator; }));
    UserChoices::DoubleClickListRow(navigator->ProjectList(), 0);
    EXPECT_EQ(ScriptedUi::Instance().LastMessage(), "This show can not be opened, because the original file has "
                                                    "been renamed, moved, or deleted.");
    EXPECT_EQ(navigator->ProjectList()->ListCount(), 1);
}

// ---- show operations on the wire ----

class ShowOperationsTest : public NavigatorTest {
protected:
    void SetUp() override
    {
        NavigatorTest::SetUp();
        ASSERT_TRUE(fake.Start());
        DeviceIdentity identity = DeviceIdentity::AddedByAddress(fake.Address());
        identity.activeShowPath = "shows/Demo/";
        identity.deviceName = "Rack";
        identity.serialNumber = "QV2-7";
        device = Brevant::MakeShared(identity);
    }
    void TearDown() override
    {
        NavigatorTest::TearDown();
        device.reset();
    }
    // The device in the navigator's list as a controller that makes shows, with a card whose
    // shows the list can show once one is made active.
    void ListTheDevice(NavigatorWindow *navigator)
    {
        ASSERT_TRUE(card.Start()) << card.ErrorText().toStdString();
        card.WriteFile("shows/Demo/show.cfg", "name = \"Demo\";\n");
        fake.PassSdCardTo(card);
        SetUpIdentity(device).model = 160;
        navigator->AddBrevantToList(device, false);
    }
    // File > New Show… on the device's row, clicked in the focused list; the name typed into the
    // sheet, which stays up.
    NewShowWindow *TypeNewShowName(NavigatorWindow *navigator, const QString &typed)
    {
        QVDeviceListBox *list = navigator->DeviceList();
        Focus(list);
        UserChoices::ClickListRow(list, list->RowForDevice(device.get()));
        Choose(navigator, "File", "New Show…");
        if (testing::Test::HasFatalFailure())
            return nullptr;
        NewShowWindow *sheet = SheetUp<NewShowWindow>(navigator);
        if (sheet)
            UserChoices::Type(sheet->NameField(), typed);
        return sheet;
    }
    // The same, the name taken with Return.
    void NewShowFromTheMenu(NavigatorWindow *navigator, const QString &typed)
    {
        NewShowWindow *sheet = TypeNewShowName(navigator, typed);
        ASSERT_TRUE(sheet);
        QTest::keyClick(sheet->NameField(), Qt::Key_Return);
    }
    QList<QByteArray> Commands() const
    {
        QList<QByteArray> commands;
        for (const QByteArray &target : fake.Targets())
            if (target.startsWith("/exe.cgi"))
                commands << target;
        return commands;
    }
    FakeDevice fake;
    WebDAVServer card;
    std::shared_ptr<Brevant> device;
};

TEST_F(ShowOperationsTest, ACreateIsFollowedByOneActivationUnlessTheDeviceRefuses)
{
    NavigatorWindow *navigator = Navigator();
    fake.Script("/exe.cgi?usr=-1&cmd=NEW", QByteArray("OK"));
    fake.Script("/exe.cgi?usr=-1&cmd=LOAD", QByteArray("OK"));
    ListTheDevice(navigator);
    ASSERT_NO_FATAL_FAILURE(NewShowFromTheMenu(navigator, "Demo 2"));
    ASSERT_TRUE(waitUntil([&] { return Commands().size() == 2; }));
    EXPECT_EQ(Commands(), QList<QByteArray>({"/exe.cgi?usr=-1&cmd=NEW+SHOW+%22Demo+2%22",
                                             "/exe.cgi?usr=-1&cmd=LOAD+SHOW+%22Demo+2%22"}));

    // A show the list does not know of yet, made on the card by another client: the device refuses
    // it, and the list then shows it.
    // The activation's answer opens the device's row and lists the card.
    QVDeviceListBox *list = navigator->DeviceList();
    ASSERT_TRUE(waitUntil([&] {
        return list->Expanded(list->RowForDevice(device.get())) && list->FindShowForDevice(device.get(), "Demo") >= 0;
    }));
    ASSERT_TRUE(DeviceSettled(*device));
    const struct {
        const char *refusal;
        QString name;
        QByteArray command;
    } cases[] = {{"Error: exists", "Gala", "/exe.cgi?usr=-1&cmd=NEW+SHOW+%22Gala%22"},
                 {"error: name taken", "Gala 2", "/exe.cgi?usr=-1&cmd=NEW+SHOW+%22Gala+2%22"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.refusal);
        card.WriteFile("shows/" + c.name + "/show.cfg", "name = \"" + c.name.toUtf8() + "\";\n");
        fake.requests.clear();
        ScriptedUi::Instance().Reset();
        fake.Script("/exe.cgi?usr=-1&cmd=NEW", QByteArray(c.refusal));
        ASSERT_NO_FATAL_FAILURE(NewShowFromTheMenu(navigator, c.name));
        ASSERT_TRUE(waitUntil([] { return ScriptedUi::Instance().CountOf("message") == 1; }));
        EXPECT_EQ(ScriptedUi::Instance().LastMessage(), "A show with that name already exists.");
        ASSERT_TRUE(DeviceSettled(*device));
        EXPECT_EQ(Commands(), QList<QByteArray>({c.command}));
        // The listing reads the active show first: the card's show appears once it is done.
        EXPECT_TRUE(waitUntil([&] { return list->FindShowForDevice(device.get(), c.name) >= 0; }))
            << "the card's show is listed";
    }
}

TEST_F(ShowOperationsTest, AFailedOrUnreachableCommandIsToldOnceAndDoesNothingMore)
{
    NavigatorWindow *navigator = Navigator();
    fake.Script("/exe.cgi", FakeDevice::Reply::Silent());
    // Long enough that the command reaches the device first even when this thread stalls.
    device->SetHTTPTimeout(2000);
    ListTheDevice(navigator);
    ASSERT_NO_FATAL_FAILURE(NewShowFromTheMenu(navigator, "Demo"));
    ASSERT_TRUE(waitUntil([&] { return Commands().size() == 1; }));
    ASSERT_TRUE(DeviceSettled(*device)); // the time-out, error 110, has come and gone
    EXPECT_EQ(Commands().size(), 1);
    ASSERT_TRUE(waitUntil([] { return ScriptedUi::Instance().CountOf("message") == 1; }));
    // The device had the command: it may have made the show all the same.
    EXPECT_EQ(ScriptedUi::Instance().LastMessage(),
              "The show \"Demo\" may or may not have been created: no answer came from \"Rack\".");
    EXPECT_EQ(ScriptedUi::Instance().messages.last().explanation, DeviceErrorText(TransportCodes::TimedOut));
    ScriptedUi::Instance().Reset();

    // A name that would break out of the command's quotation marks: the sheet leaves the mark out
    // as it is typed, and says why.
    ScriptedUi &ui = ScriptedUi::Instance();
    QPointer<NewShowWindow> sheet = TypeNewShowName(navigator, "a\"b");
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == 1; }));
    EXPECT_EQ(ui.LastMessage(), "The character was not added to the show's name.");
    EXPECT_EQ(ui.messages.last().explanation,
              "What was typed holds a quotation mark (\"), which cannot be sent: the device's command carries the "
              "text between quotation marks, and that character would end it early and let the rest run as a "
              "command of its own.");
    EXPECT_EQ(sheet->NameField()->text(), "ab");
    QTest::keyClick(sheet->NameField(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !sheet || !sheet->isVisible(); }));
    // Neither sheet nor a card's listing hands such a name over: the handlers' own guard.
    navigator->DoCreateNewDeviceShow(device.get(), "a\"b");
    navigator->DoSetActiveShow(device.get(), "../x");
    ASSERT_TRUE(DeviceSettled(*device));
    EXPECT_EQ(Commands().size(), 1);
    EXPECT_EQ(ui.beeps, 2);
    EXPECT_EQ(ui.CountOf("message"), 1);
}

// Holds the device's connections with requests that never end.
class NavigatorBusyPolls : public QObject, public QVHTTPListener {
public:
    void HTTP_ReceiveResponse(const QByteArray &, qint64, const QVariant &, qint64) override {}
};

TEST_F(ShowOperationsTest, ACommandMadeWhileEveryConnectionIsBusyWaitsAndGoes)
{
    NavigatorWindow *navigator = Navigator();
    fake.Script("/get.cgi?req=bv", FakeDevice::Reply::Silent());
    fake.Script("/exe.cgi", QByteArray("OK"));
    device->SetHTTPTimeout(60000);
    QVDeviceListBox *list = navigator->DeviceList();
    navigator->AddBrevantToList(device, false);
    const int gala = AddShowRow(list, device.get(), "Gala");
    Focus(list);
    UserChoices::ClickListRow(list, gala);
    NavigatorBusyPolls polls;
    for (int i = 0; i < Brevant::kPoolSize; ++i)
        device->RequestButtonValues(&polls, i);
    ASSERT_NO_FATAL_FAILURE(Choose(navigator, "Device", "Set Active Show"));
    ASSERT_TRUE(PostedCallsDone());
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0) << "waiting, not lost";
    EXPECT_TRUE(Commands().isEmpty());
    device->DequeueRequestsForListener(&polls);
    ASSERT_TRUE(DeviceSettled(*device));
    EXPECT_EQ(Commands(), QList<QByteArray>({"/exe.cgi?usr=-1&cmd=LOAD+SHOW+%22Gala%22"}));
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);
}

TEST_F(ShowOperationsTest, DeleteAsksUnlessOptionIsHeldAndSendsTheLowerCaseCommand)
{
    NavigatorWindow *navigator = Navigator();
    QVDeviceListBox *list = navigator->DeviceList();
    fake.Script("/exe.cgi", QByteArray("OK"));
    navigator->AddBrevantToList(device, false);
    const int gala = AddShowRow(list, device.get(), "Gala");
    Focus(list);
    UserChoices::ClickListRow(list, gala);
    ScriptedUi &ui = ScriptedUi::Instance();

    ui.messageAnswers.enqueue(MessageAnswer::Cancel);
    ASSERT_NO_FATAL_FAILURE(Choose(navigator, "Device", "Delete Show…"));
    ASSERT_EQ(ui.CountOf("message"), 1);
    EXPECT_EQ(ui.LastMessage(), "Are you sure you want to delete the show \"Gala\" from \"Rack\"?");
    EXPECT_EQ(ui.messages.last().title, "Confirm Delete");
    EXPECT_EQ(ui.messages.last().icon, platform::MessageDialog::Icon::Stop);
    EXPECT_EQ(ui.messages.last().explanation, "This operation cannot be undone.");
    EXPECT_EQ(ui.messages.last().actionText, "Delete");
    ASSERT_TRUE(DeviceSettled(*device));
    EXPECT_TRUE(Commands().isEmpty());

    ui.messageAnswers.enqueue(MessageAnswer::Action);
    ASSERT_NO_FATAL_FAILURE(Choose(navigator, "Device", "Delete Show…"));
    ASSERT_TRUE(waitUntil([&] { return Commands().size() == 1; }));
    EXPECT_EQ(Commands().last(), "/exe.cgi?usr=-1&cmd=delete+show+%22Gala%22");

    const qsizetype asked = ui.CountOf("message");
    ASSERT_TRUE(DeviceSettled(*device));
    ui.modifiers = Qt::AltModifier;
    UserChoices::ClickListRow(list, list->FindShowForDevice(device.get(), "Gala"));
    NavigatorToolbar *toolbar = navigator->WindowToolbar();
    ASSERT_NO_FATAL_FAILURE(UserChoices::ClickToolItem(toolbar, toolbar->DeleteShowItem));
    ASSERT_TRUE(waitUntil([&] { return Commands().size() == 2; }));
    EXPECT_EQ(Commands().last(), "/exe.cgi?usr=-1&cmd=delete+show+%22Gala%22");
    EXPECT_EQ(ui.CountOf("message"), asked) << "Option deletes without asking";
    ui.modifiers = Qt::NoModifier;

    // A device row is no show: neither the menu nor the toolbar offers to delete or activate it.
    ASSERT_TRUE(DeviceSettled(*device));
    UserChoices::ClickListRow(list, list->RowForDevice(device.get()));
    EXPECT_FALSE(UserChoices::MenuBarItemOn(navigator, "Device", "Delete Show…"));
    EXPECT_FALSE(UserChoices::MenuBarItemOn(navigator, "Device", "Set Active Show"));
    EXPECT_FALSE(toolbar->DeleteShowItem->enabled());
    EXPECT_FALSE(toolbar->SetActiveItem->enabled());
    EXPECT_EQ(Commands().size(), 2);
    EXPECT_EQ(ui.beeps, 0);
}

TEST_F(ShowOperationsTest, ARenameOfAShowWhoseNameHoldsACommaUpdatesTheRightPaths)
{
    // The acknowledgement's comma-joined paths can't be split back; the names come with the request.
    NavigatorWindow *navigator = Navigator();
    device->RunningShowChanged("shows/A,B/");
    navigator->AddBrevantToList(device, false);
    fake.Script("/exe.cgi", QByteArray("OK"));
    auto info = std::make_shared<NavigatorRenameInfo>();
    info->brevant = device.get();
    info->from = "A,B";
    info->to = "C,D";
    navigator->ShowMoved(info, "A,B/,C,D/");
    EXPECT_EQ(device->Identity().activeShowPath, "shows/C,D/");
    ASSERT_TRUE(waitUntil([&] { return Commands().size() == 1; }));
    EXPECT_EQ(Commands().first(), "/exe.cgi?usr=-1&cmd=LOAD+SHOW+%22C%2CD%22");
}

TEST_F(ShowOperationsTest, WithoutAnActiveShowTheRenamedPathsStayInTheShowsFolder)
{
    NavigatorWindow *navigator = Navigator();
    device->RunningShowChanged(QString());
    auto info = std::make_shared<NavigatorRenameInfo>();
    info->brevant = device.get();
    info->from = "Old";
    info->to = "New";
    navigator->ShowMoved(info, "Old/,New/");
    EXPECT_TRUE(device->Identity().activeShowPath.isEmpty()) << "no active show was renamed";
    EXPECT_EQ(device->BusyHTTPSockets(), 0) << "nothing sent";
    // The active show's move acknowledged sends the one command.
    fake.Script("/exe.cgi", QByteArray("OK"));
    device->RunningShowChanged("shows/New/");
    info->from = "New";
    info->to = "Third";
    navigator->ShowMoved(info, "New/,Third/");
    const QByteArray marker = "/exe.cgi?usr=-1&cmd=LOAD+SHOW+%22Third%22";
    ASSERT_TRUE(waitUntil([&] { return Commands().contains(marker); }));
    EXPECT_EQ(Commands(), QList<QByteArray>({marker}));
    EXPECT_EQ(device->Identity().activeShowPath, "shows/Third/");
}

TEST_F(NavigatorTest, AnOfflineRenameMovesTheFolderTheRowAndTheOpenWindow)
{
    QTemporaryDir root;
    WriteShow(root.path() + "/Demo");
    NavigatorWindow *navigator = Navigator();
    navigator->AddFolderItemToProjectList(root.path() + "/Demo", true);
    ASSERT_TRUE(waitUntil([] { return EditorWindows().size() == 1; }));
    EditorWindow *window = EditorWindows().first();
    const std::shared_ptr<Brevant> project = navigator->ProjectList()->rowData(0)->brevant;
    ScriptedUi &ui = ScriptedUi::Instance();
    // Device > Rename Show… on the project's row, clicked, the new name typed over the old.
    const auto renameSheet = [&]() -> RenameShowWindow * {
        Focus(navigator->ProjectList());
        UserChoices::ClickListRow(navigator->ProjectList(), 0);
        Choose(navigator, "Device", "Rename Show…");
        if (testing::Test::HasFatalFailure())
            return nullptr;
        RenameShowWindow *sheet = SheetUp<RenameShowWindow>(navigator);
        if (sheet)
            QTest::keyClick(sheet->NameField(), Qt::Key_A, Qt::ControlModifier);
        return sheet;
    };

    QPointer<RenameShowWindow> sheet = renameSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->NameField()->text(), "Demo");
    QTest::keyClicks(sheet->NameField(), "Gala");
    QTest::keyClick(sheet->NameField(), Qt::Key_Return);
    ASSERT_TRUE(EditorWindowTesting::OfflineSettled());
    EXPECT_FALSE(QFileInfo::exists(root.path() + "/Demo"));
    EXPECT_TRUE(QFileInfo::exists(root.path() + "/Gala/show.cfg"));
    EXPECT_EQ(navigator->ProjectList()->Cell(0, 0), "Gala");
    EXPECT_EQ(project->Identity().localFile.path(), QDir(root.path() + "/Gala").path());
    EXPECT_EQ(window->showPath(), root.path() + "/Gala/");
    EXPECT_EQ(TheApp().mEditorWindowList.first().showPath, root.path() + "/Gala/");
    EXPECT_TRUE(window->windowTitle().contains("Gala"));

    EXPECT_EQ(ui.beeps, 0);
    EXPECT_EQ(ui.CountOf("message"), 0);

    // A name that would leave the folder's parent: the slash beeps and stays out of the field.
    sheet = renameSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->NameField()->text(), "Gala");
    QTest::keyClicks(sheet->NameField(), "../Gala");
    EXPECT_EQ(ui.beeps, 1);
    EXPECT_EQ(sheet->NameField()->text(), "..Gala");
    QTest::keyClick(sheet->NameField(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !sheet || !sheet->isVisible(); }));
    // No sheet hands such a name over: the handler's own guard.
    navigator->DoRenameShow(project, "Gala", "../Gala");
    ASSERT_TRUE(EditorWindowTesting::OfflineSettled());
    EXPECT_TRUE(QFileInfo::exists(root.path() + "/Gala/show.cfg"));
    EXPECT_EQ(navigator->ProjectList()->Cell(0, 0), "Gala");
    EXPECT_EQ(ui.beeps, 2);
}

TEST_F(NavigatorTest, ANewOfflineShowIsMadeFromTheTemplateWhereNothingIsYet)
{
    QTemporaryDir resources, root;
    WriteShow(resources.path() + "/showtemplate");
    QDir(resources.path()).mkpath("showtemplate/cues");
    const AtScopeExit restoreResources(
        [saved = FileExtensions::GetResourcesFolder()] { FileExtensions::SetResourcesFolder(saved); });
    FileExtensions::SetResourcesFolder(resources.path());
    WriteShow(root.path() + "/Taken");
    QFile(root.path() + "/File").open(QIODevice::WriteOnly);
    NavigatorWindow *navigator = Navigator();
    ScriptedUi &ui = ScriptedUi::Instance();

    // File > New Show… with the project list in front; the save dialog answers the place.
    const auto newShowAt = [&](const QString &place) {
        Focus(navigator->ProjectList());
        ui.fileAnswers.enqueue(place);
        Choose(navigator, "File", "New Show…");
    };
    ASSERT_NO_FATAL_FAILURE(newShowAt(root.path() + "/Taken"));
    EXPECT_EQ(ui.LastMessage(), "A directory already exists at " + QDir::toNativeSeparators(root.path() + "/Taken")
                                    + ". It cannot be replaced");
    ASSERT_NO_FATAL_FAILURE(newShowAt(root.path() + "/File"));
    EXPECT_EQ(ui.LastMessage(), "A file already exists at " + QDir::toNativeSeparators(root.path() + "/File")
                                    + ". It cannot be replaced");
    EXPECT_EQ(ui.CountOf("save"), 2);
    EXPECT_EQ(navigator->ProjectList()->ListCount(), 0);

    // The save dialog names the place.
    ASSERT_NO_FATAL_FAILURE(newShowAt(root.path() + "/Fresh"));
    EXPECT_EQ(ui.calls.last().kind, "save");
    EXPECT_EQ(ui.calls.last().text, "Create New Show");
    EXPECT_EQ(ui.calls.last().detail, "Untitled Show");
    EXPECT_EQ(ui.calls.last().prompt, "Choose a name and location for the new show project file:");
    EXPECT_EQ(ui.calls.last().start, QStandardPaths::writableLocation(QStandardPaths::DesktopLocation))
        << "it starts on the Desktop, not in the folder the program started in";
    EXPECT_TRUE(QFileInfo::exists(root.path() + "/Fresh/show.cfg"));
    EXPECT_TRUE(QFileInfo(root.path() + "/Fresh/cues").isDir());
    ASSERT_EQ(navigator->ProjectList()->ListCount(), 1);
    EXPECT_EQ(navigator->ProjectList()->selectedRow(), 0);
    EXPECT_TRUE(waitUntil([] { return EditorWindows().size() == 1; }));

    // The folder's name is the show's, which goes onto a device with it: blanks around it go, and a
    // name longer than a device's card holds is refused, saying the limit.
    ASSERT_NO_FATAL_FAILURE(newShowAt(root.path() + "/Spare "));
    EXPECT_TRUE(QFileInfo::exists(root.path() + "/Spare/show.cfg"));
    EXPECT_TRUE(waitUntil([] { return EditorWindows().size() == 2; }));
    ASSERT_NO_FATAL_FAILURE(newShowAt(root.path() + "/" + QString(256, u'x')));
    EXPECT_EQ(ui.LastMessage(), "A show's name holds at most 255 characters; this one has 256.");
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList({"Fresh", "Spare", "Taken"}));
    EXPECT_EQ(navigator->ProjectList()->ListCount(), 2);
}

// A show made with New Show from the template the program ships opens with no DMX warning: one
// universe of 512 channels, allocated and patched, as every DMX page reads it.
TEST_F(NavigatorTest, ANewShowFromTheShippedTemplateHasNoDMXWarning)
{
    QTemporaryDir root;
    const AtScopeExit restoreResources(
        [saved = FileExtensions::GetResourcesFolder()] { FileExtensions::SetResourcesFolder(saved); });
    FileExtensions::SetResourcesFolder(qEnvironmentVariable("BREVANT_SOURCE_DIR") + "/resources");
    NavigatorWindow *navigator = Navigator();
    Focus(navigator->ProjectList());
    ScriptedUi::Instance().fileAnswers.enqueue(root.path() + "/Fresh");
    ASSERT_NO_FATAL_FAILURE(Choose(navigator, "File", "New Show…"));
    ASSERT_TRUE(waitUntil([] { return EditorWindows().size() == 1; }));
    EditorWindow *window = EditorWindows().first();
    ASSERT_TRUE(EditorWindowTesting::OfflineSettled());

    window->SelectItemByName("DMX", "SETTINGS");
    auto *dmx = qobject_cast<DMXEditorPanel *>(window->EditorPanel()->CurrentPanel());
    ASSERT_TRUE(dmx);
    ASSERT_TRUE(EditorWindowTesting::OfflineSettled());
    EXPECT_EQ(window->Observers().WarningFlags(), 0u);
    EXPECT_FALSE(EditorWindowTesting::Item(window, "DMX", "SETTINGS")
                     ->BadgeList.contains(EditorWindowPictures::Picture("Bullet_Warning")));
    const auto pick = [dmx](const QString &text) {
        SuperListBox *list = dmx->UniverseListBox;
        for (int row = 0; row < list->ListCount(); ++row)
            if (list->Cell(row, 0) == text)
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  QPoint(40, row * list->DefaultRowHeight() + list->DefaultRowHeight() / 2));
    };
    pick("  Universe Patch");
    auto *patch = dmx->findChild<DMXUniversesEditorPanel *>();
    ASSERT_TRUE(patch && patch->isVisible());
    EXPECT_EQ(patch->ListCaption->Text(), "512 Channels, 1 Universe");
    EXPECT_FALSE(patch->WarningLabelYellow->isVisible()) << patch->WarningLabelYellow->text().toStdString();
    pick("  Resources");
    auto *resources = dmx->findChild<DMXSettingsEditorPanel *>();
    ASSERT_TRUE(resources && resources->isVisible());
    EXPECT_EQ(resources->UniverseCaption->text(), "1 Universe (512 Channels)");
    EXPECT_FALSE(dmx->touched()) << "showing the pages writes nothing";
}

// ---- device commands ----

TEST_F(NavigatorTest, SettingsWindowsAreChosenByModelAndTheCallReturnsWithTheWindowUp)
{
    NavigatorWindow *navigator = Navigator();
    QVDeviceListBox *list = navigator->DeviceList();
    DeviceIdentity controllerIdentity;
    controllerIdentity.deviceName = "Controller";
    controllerIdentity.model = 50;
    auto controller = Brevant::MakeShared(controllerIdentity);
    DeviceIdentity panelIdentity;
    panelIdentity.deviceName = "Panel";
    panelIdentity.model = 4096;
    auto panel = Brevant::MakeShared(panelIdentity);
    list->AddDeviceToList(controller);
    list->AddDeviceToList(panel);
    const struct {
        Brevant *device;
        void (NavigatorWindow::*handler)();
        const char *window;
    } cases[] = {
        {controller.get(), &NavigatorWindow::HandleNetworkSettings, "NetworkSettingsWindow"},
        {panel.get(), &NavigatorWindow::HandleNetworkSettings, "NetworkSettingsWindowTouchscreen"},
        {controller.get(), &NavigatorWindow::HandleTimeSettings, "TimeSettingsWindow"},
        {panel.get(), &NavigatorWindow::HandleSetPassword, "ChangePasswordWindow"},
    };
    const auto deviceOf = [](QDialog *window) -> Brevant * {
        if (auto *w = qobject_cast<NetworkSettingsWindow *>(window))
            return w->brevant();
        if (auto *w = qobject_cast<NetworkSettingsWindowTouchscreen *>(window))
            return w->brevant();
        if (auto *w = qobject_cast<TimeSettingsWindow *>(window))
            return w->brevant();
        if (auto *w = qobject_cast<ChangePasswordWindow *>(window))
            return w->brevant();
        return nullptr;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        list->setSelectedRow(list->RowForDevice(c.device));
        (navigator->*c.handler)();
        // No loop of its own: the handler has returned and the window is up, modal.
        QPointer<QDialog> window = WindowUp<QDialog>(navigator);
        ASSERT_TRUE(window);
        EXPECT_EQ(QApplication::activeModalWidget(), window.data());
        EXPECT_STREQ(window->metaObject()->className(), c.window);
        EXPECT_EQ(deviceOf(window), c.device);
        window->reject();
        ASSERT_TRUE(waitUntil([&] { return window.isNull(); })) << "a closed window is deleted";
    }
    // Without a selection nothing opens.
    list->setSelectedRow(-1);
    navigator->HandleNetworkSettings();
    navigator->HandleTimeSettings();
    navigator->HandleSetPassword();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(NavigatorTest, ThePasswordWindowHoldsThePollsBackUntilItIsGoneHoweverItEnds)
{
    NavigatorWindow *navigator = Navigator();
    QVDeviceListBox *list = navigator->DeviceList();
    DeviceIdentity identity;
    identity.deviceName = "Rack";
    identity.model = 160;
    auto device = Brevant::MakeShared(identity);
    list->AddDeviceToList(device);
    enum class End { Cancel, HandlerThrows, Destroyed };
    for (const End end : {End::Cancel, End::HandlerThrows, End::Destroyed}) {
        SCOPED_TRACE(int(end));
        list->setSelectedRow(list->RowForDevice(device.get()));
        ASSERT_NO_FATAL_FAILURE(Choose(navigator, "Device", "Set Password…"));
        QPointer<ChangePasswordWindow> window = WindowUp<ChangePasswordWindow>(navigator);
        ASSERT_TRUE(window);
        EXPECT_EQ(TheApp().timerSemaphore(), 1) << "no polls while the password changes";
        bool threw = false;
        switch (end) {
        case End::Cancel:
            QTest::mouseClick(window->CancelButton(), Qt::LeftButton);
            break;
        case End::HandlerThrows:
            // Closed from an event the loop delivers, so the application's error handling takes
            // what the handler throws.
            QObject::connect(window, &QDialog::finished, window, [&threw] {
                threw = true;
                throw std::runtime_error("handler failed");
            });
            QMetaObject::invokeMethod(window.data(), &QDialog::reject, Qt::QueuedConnection);
            ASSERT_TRUE(waitUntil([&] { return threw; }));
            // The error's report comes up over the navigator; the user ignores it.
            ASSERT_TRUE(waitUntil([] { return !ErrorReporterWindow::OpenWindows().isEmpty(); }));
            for (ErrorReporterWindow *report : ErrorReporterWindow::OpenWindows())
                report->IgnoreButton()->click();
            ASSERT_TRUE(waitUntil([] { return ErrorReporterWindow::OpenWindows().isEmpty(); }));
            break;
        case End::Destroyed:
            delete window.data();
            break;
        }
        ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
        EXPECT_EQ(TheApp().timerSemaphore(), 0);
    }
}

// Send Command sends what was typed to the selected row's device, once, each letter in the one escape
// the device reads; an empty command line has nothing to send, and a letter the device cannot read
// is refused in words over the sheet, which keeps what was typed.
TEST_F(ShowOperationsTest, ACommandGoesOnceToEachSelectedDeviceInOneEncodingAndNeverEmpty)
{
    NavigatorWindow *navigator = Navigator();
    QVDeviceListBox *list = navigator->DeviceList();
    fake.Script("/exe.cgi", QByteArray("OK"));
    navigator->AddBrevantToList(device, false);
    const int show = AddShowRow(list, device.get(), "Demo");
    Focus(list);
    UserChoices::ClickListRow(list, show);
    const struct {
        const char *what;
        QString typed;
        QByteArray sent; // empty: nothing goes
        QString told;    // the explanation under "The command was not sent."
    } cases[] = {
        {"a command", "GO 1", "/exe.cgi?usr=-1&cmd=GO+1", {}},
        {"nothing", "", {}, {}},
        {"blanks", "   ", {}, {}},
        {"a letter of Latin-1", QString::fromUtf8("LOG \"caf\u00e9\""), "/exe.cgi?usr=-1&cmd=LOG+%22caf%E9%22", {}},
        {"a letter beyond", QString::fromUtf8("LOG \"A\u20ac\u00e9\""), {},
         QString::fromUtf8("It holds \"\u20ac\" (U+20AC): a Brevant reads the letters of a command up to \"\u00ff\" "
                           "(U+00FF) only.")},
    };
    ScriptedUi &ui = ScriptedUi::Instance();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ui.Reset();
        fake.requests.clear();
        // Device > Send Command…, the command typed into its sheet and sent with Return.
        ASSERT_NO_FATAL_FAILURE(Choose(navigator, "Device", "Send Command…"));
        QPointer<SendCommandWindow> sheet = SheetUp<SendCommandWindow>(navigator);
        ASSERT_TRUE(sheet);
        ASSERT_EQ(sheet->CmdField()->text(), "");
        UserChoices::Type(sheet->CmdField(), c.typed);
        EXPECT_EQ(sheet->SendButton()->isEnabled(), !c.typed.trimmed().isEmpty());
        QTest::keyClick(sheet->CmdField(), Qt::Key_Return);
        if (!c.sent.isEmpty()) {
            ASSERT_TRUE(waitUntil([&] { return Commands().size() == 1; }));
            ASSERT_TRUE(DeviceSettled(*device));
            EXPECT_EQ(Commands(), QList<QByteArray>({c.sent}));
            EXPECT_TRUE(!sheet || !sheet->isVisible());
            continue;
        }
        ASSERT_TRUE(sheet && sheet->isVisible()) << "the sheet stays up with what was typed";
        EXPECT_EQ(sheet->CmdField()->text(), c.typed);
        if (c.told.isEmpty()) {
            EXPECT_EQ(ui.CountOf("message"), 0);
        } else {
            EXPECT_EQ(ui.CountOf("message"), 1);
            EXPECT_EQ(ui.LastMessage(), "The command was not sent.");
            EXPECT_EQ(ui.messages.last().explanation, c.told);
        }
        ASSERT_TRUE(DeviceSettled(*device));
        EXPECT_TRUE(Commands().isEmpty());
        QTest::keyClick(sheet->CmdField(), Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return !sheet || !sheet->isVisible(); }));
    }
    // Nor does a command line of blanks go by any other way.
    navigator->DoSendCommand(QStringLiteral("  "));
    ASSERT_TRUE(DeviceSettled(*device));
    EXPECT_TRUE(Commands().isEmpty());
}

TEST_F(ShowOperationsTest, TheTimeWindowIsUpWhileTheDeviceAnswersIt)
{
    NavigatorWindow *navigator = Navigator();
    QVDeviceListBox *list = navigator->DeviceList();
    TimeSettingsWindow::SetTimeZoneListForTesting(QString("Europe/Berlin\nEurope/Paris\n"));
    const AtScopeExit restoreZones([] { TimeSettingsWindow::SetTimeZoneListForTesting(std::nullopt); });
    fake.Script("/get.cgi?req=ti", QByteArray("server 10.0.0.5 iburst minpoll 6 maxpoll 10\n|Europe/Paris"));
    SetUpIdentity(device).model = 160;
    navigator->AddBrevantToList(device, false);
    list->setSelectedRow(list->RowForDevice(device.get()));
    ASSERT_NO_FATAL_FAILURE(Choose(navigator, "Device", "Time Settings…"));
    // The handler has returned before the reply: the window takes it up on the program's own loop.
    QPointer<TimeSettingsWindow> window = WindowUp<TimeSettingsWindow>(navigator);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->height(), 222) << "neither block before the answer";
    ASSERT_TRUE(waitUntil([&] { return window->height() == 366; }));
    EXPECT_EQ(window->GetTimezone(), "Europe/Paris");
    EXPECT_TRUE(window->isVisible());
    window->reject();
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
}

// ---- the toolbar and the selection ----

// Open Show, Open Web and Identify as the toolbar shows them, "on" or "off".
QString OpenWebIdentify(NavigatorToolbar *bar)
{
    const auto on = [](platform::ToolItem *item) { return QString(item->enabled() ? "on" : "off"); };
    return "Open Show " + on(bar->EditItem) + ", Open Web " + on(bar->OpenURLItem) + ", Identify " + on(bar->IdentifyItem);
}

TEST_F(NavigatorTest, TheToolbarFollowsASelectionThatCodeTakesAway)
{
    NavigatorWindow *navigator = Navigator();
    navigator->Timer()->stop();
    QVDeviceListBox *list = navigator->DeviceList();
    NavigatorToolbar *bar = navigator->WindowToolbar();
    ScriptedUi &ui = ScriptedUi::Instance();
    struct Case {
        const char *name;
        std::function<int()> setUp; // the row the user then clicks
        const char *selected;       // the toolbar with that row selected
        std::function<void()> takeAway;
    };
    const Case cases[] = {
        {"a remote row removed with Delete",
         [&] {
             DeviceIdentity identity = DeviceIdentity::AddedByAddress("127.0.0.1:9");
             list->AddDeviceToList(Brevant::MakeShared(identity));
             return 0;
         },
         "Open Show on, Open Web on, Identify on", [&] { QTest::keyClick(list, Qt::Key_Delete); }},
        {"a show row gone with its device's time-out",
         [&] {
             navigator->HandleUDPPingResponse(Reply("QV2-1", 160, "shows/Demo/"), 0);
             return AddShowRow(list, list->rowData(0)->brevant.get(), "Gala");
         },
         "Open Show on, Open Web off, Identify on",
         [&] {
             for (int tick = 0; tick < QVDeviceListBox::kRefreshTicks; ++tick)
                 list->HandleTimerTick();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        list->DeleteAllRows();
        const int row = c.setUp();
        Focus(list);
        UserChoices::ClickListRow(list, row, 150);
        ASSERT_EQ(list->SelCount(), 1);
        EXPECT_EQ(OpenWebIdentify(bar), c.selected);
        c.takeAway();
        ASSERT_EQ(list->SelCount(), 0);
        EXPECT_EQ(OpenWebIdentify(bar), "Open Show off, Open Web off, Identify off");
        // Identify clicked now identifies nothing and claims nothing.
        ui.Reset();
        QTest::mouseClick(bar->widgetForAction(bar->IdentifyItem->action()), Qt::LeftButton);
        ASSERT_TRUE(PostedCallsDone());
        EXPECT_EQ(ui.CountOf("message"), 0);
        for (QWidget *window : QApplication::topLevelWidgets())
            EXPECT_FALSE(qobject_cast<IdentifyWindow *>(window) && window->isVisible());
    }
}

// ---- remote devices ----

TEST_F(NavigatorTest, ADeviceAddedByAddressIsAskedAndRememberedAtOnceAndItsRowSaysWhenItIsSilent)
{
    // The fixture's start-up check found no internet, as on a show network.
    ASSERT_FALSE(TheApp().internetIsReachable);
    FakeDevice fake;
    ASSERT_TRUE(fake.Start());
    fake.Script("/get.cgi?req=ping", FakeDevice::Reply::Silent());
    const QString address = fake.Address();
    QVDeviceListBox *list = AddRemoteByTyping(address);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->ListCount(), 1);

    // Remembered before any answer, and asked at its address at once.
    const QList<QJsonObject> remembered = PreferencesModule::Preferences->JSONArrayValue("RemoteDevices");
    ASSERT_EQ(remembered.size(), 1);
    EXPECT_EQ(remembered[0]["Address"].toString(), address);
    ASSERT_TRUE(waitUntil([&] { return fake.Targets().contains("/get.cgi?req=ping"); }));
    EXPECT_EQ(list->Cell(0, 1), "Asking " + address + "\u2026");

    // Silent through its time: the row says so.
    for (int tick = 0; tick < QVDeviceListBox::kPingAtTick; ++tick)
        list->HandleTimerTick();
    EXPECT_EQ(list->Cell(0, 0), "1R");
    EXPECT_EQ(list->Cell(0, 1), "Not answering at " + address);

    // It answers the next ping: its name replaces the words, and is remembered.
    fake.Script("/get.cgi?req=ping", Datagram(Reply("QV2-8", 200, "", "Upstairs")));
    list->HandleTimerTick();
    ASSERT_TRUE(waitUntil([&] { return list->Cell(0, 1) == "Upstairs"; }));
    EXPECT_EQ(list->Cell(0, 0), "2R");
    EXPECT_EQ(PreferencesModule::Preferences->JSONArrayValue("RemoteDevices").value(0)["Name"].toString(), "Upstairs");
}

// Remembered on the disk as soon as it is added, and renamed there when it answers: a crash or a kill
// before the program quits loses neither.
TEST_F(NavigatorTest, ADeviceAddedByAddressReachesThePreferencesFileBeforeTheProgramQuits)
{
    FakeDevice fake;
    ASSERT_TRUE(fake.Start());
    fake.Script("/get.cgi?req=ping", Datagram(Reply("QV2-8", 200, "", "Upstairs")));
    const QString address = fake.Address();
    QVDeviceListBox *list = AddRemoteByTyping(address);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->ListCount(), 1);
    const auto remembered = [] { return UiTesting::PreferencesOnDisk().value("RemoteDevices").toArray(); };
    ASSERT_TRUE(waitUntil([&] { return remembered().size() == 1; }));
    EXPECT_EQ(remembered()[0].toObject()["Address"].toString(), address);

    // It answers: its name replaces the words in the row, and on the disk.
    ASSERT_TRUE(waitUntil([&] { return list->Cell(0, 1) == "Upstairs"; }));
    ASSERT_TRUE(waitUntil([&] {
        return remembered().size() == 1 && remembered()[0].toObject()["Name"].toString() == "Upstairs";
    }));
}

// Another copy of the program that shares the preferences file adds a device to it while this one
// runs: it stays there whatever this copy's list does with its own devices.
TEST_F(NavigatorTest, ADeviceAnotherCopyRemembersStaysWhileThisOneAddsRenamesAndRemovesItsOwn)
{
    FakeDevice upstairs, downstairs;
    ASSERT_TRUE(upstairs.Start());
    ASSERT_TRUE(downstairs.Start());
    upstairs.Script("/get.cgi?req=ping", Datagram(Reply("QV2-8", 200, "", "Upstairs")));
    downstairs.Script("/get.cgi?req=ping", Datagram(Reply("QV2-9", 200, "", "Downstairs")));
    QVDeviceListBox *list = AddRemoteByTyping(upstairs.Address());
    ASSERT_TRUE(list);
    ASSERT_TRUE(waitUntil([&] { return list->Cell(0, 1) == "Upstairs"; }));
    const auto entry = [](const QString &name, const QString &address, const QString &serial) {
        return QJsonObject{{"Name", name}, {"Address", address}, {"Serial", serial}, {"Model", 200}};
    };
    const QJsonObject theirs = entry("Booth", "127.0.0.1:1", "QV2-77");
    const auto rowOf = [&](const QString &address) {
        for (int row = 0; row < list->ListCount(); ++row)
            if (const QVDeviceListRowDataPtr data = list->rowData(row); data->brevant && data->brevant->Identity().ipAddress == address)
                return row;
        return -1;
    };
    const auto onDisk = [] { return UiTesting::PreferencesOnDisk().value("RemoteDevices"); };
    ASSERT_TRUE(waitUntil([&] { return onDisk() == QJsonArray{entry("Upstairs", upstairs.Address(), "QV2-8")}; }))
        << testing::PrintToString(onDisk());
    {
        QJsonObject other = UiTesting::PreferencesOnDisk();
        other.insert("RemoteDevices", QJsonArray{entry("Upstairs", upstairs.Address(), "QV2-8"), theirs});
        QFile file(UiTesting::PreferencesFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(other).toJson());
    }

    // This copy adds a device.
    ASSERT_TRUE(AddAnotherRemoteByTyping(downstairs.Address()));
    ASSERT_TRUE(waitUntil([&] { return rowOf(downstairs.Address()) >= 0 && list->Cell(rowOf(downstairs.Address()), 1) == "Downstairs"; }));
    ASSERT_TRUE(waitUntil([&] {
        return onDisk() == QJsonArray{entry("Upstairs", upstairs.Address(), "QV2-8"), theirs,
                                      entry("Downstairs", downstairs.Address(), "QV2-9")};
    })) << testing::PrintToString(onDisk());

    // The first one is renamed on the device, and answers with its new name.
    upstairs.Script("/get.cgi?req=ping", Datagram(Reply("QV2-8", 200, "", "Main Stage")));
    list->HandleTimerTick();
    ASSERT_TRUE(waitUntil([&] { return list->Cell(rowOf(upstairs.Address()), 1) == "Main Stage"; }));
    ASSERT_TRUE(waitUntil([&] {
        return onDisk() == QJsonArray{entry("Main Stage", upstairs.Address(), "QV2-8"), theirs,
                                      entry("Downstairs", downstairs.Address(), "QV2-9")};
    })) << testing::PrintToString(onDisk());

    // The second one is removed from the list.
    list->HandleRemoveRow(rowOf(downstairs.Address()));
    ASSERT_TRUE(waitUntil([&] {
        return onDisk() == QJsonArray{entry("Main Stage", upstairs.Address(), "QV2-8"), theirs};
    })) << testing::PrintToString(onDisk());
    EXPECT_EQ(PreferencesModule::Preferences->JSONArrayValue("RemoteDevices"),
              QList<QJsonObject>({entry("Main Stage", upstairs.Address(), "QV2-8"), theirs}))
        << "the store holds what was written";
}

// ---- identify ----

TEST_F(NavigatorTest, IdentifyStopReachesEveryDeviceStartedEvenIfItsRowWasRebuilt)
{
    FakeDevice listener;
    TheApp().discovery.port = FreeUdpPort();
    ASSERT_TRUE(listener.StartDiscoveryResponder(TheApp().discovery.group, TheApp().discovery.port, QByteArray()));
    NavigatorWindow *navigator = Navigator();
    navigator->Timer()->stop();
    navigator->networkInterfaces = [] { return QList<QNetworkInterface>(); };
    navigator->CheckInterfaces();
    QVDeviceListBox *list = navigator->DeviceList();
    navigator->HandleUDPPingResponse(Reply("QV2-9", 160), 0);
    list->setSelectedRow(0);
    UiTesting::WhenModalUp<IdentifyWindow>([&](IdentifyWindow *window) {
        // A reply rebuilt the row meanwhile: its selection is gone.
        list->setSelectedRow(-1);
        window->StopButton()->click();
        return false;
    });
    ASSERT_NO_FATAL_FAILURE(Choose(navigator, "Device", "Identify…"));
    const auto identify = [&] {
        QList<QByteArray> sent;
        for (const QByteArray &datagram : std::as_const(listener.datagrams))
            if (datagram.startsWith("#IDEN"))
                sent << datagram;
        return sent;
    };
    // The window returns at once; the stop follows when its button is pressed.
    ASSERT_TRUE(waitUntil([&] { return identify().size() >= 2; }));
    EXPECT_EQ(identify(), QList<QByteArray>({"#IDEN|QV2-9|1", "#IDEN|QV2-9|0"}));
}

// Identify goes out only as a datagram to the local networks: a device added by address is told to
// be out of its reach, and no window claims it flashes.
TEST_F(NavigatorTest, IdentifyOfADeviceAddedByAddressSaysItCannotReachItAndClaimsNothing)
{
    FakeDevice listener;
    TheApp().discovery.port = FreeUdpPort();
    ASSERT_TRUE(listener.StartDiscoveryResponder(TheApp().discovery.group, TheApp().discovery.port, QByteArray()));
    NavigatorWindow *navigator = Navigator();
    navigator->Timer()->stop();
    QVDeviceListBox *list = navigator->DeviceList();
    // A device that has answered says its name; one that has not yet is known by its address.
    const struct {
        const char *name;
        QString told;
    } cases[] = {{"Upstairs", "\"Upstairs\" cannot be identified."},
                 {"", "The Brevant at 127.0.0.1:9 cannot be identified."}};
    ScriptedUi &ui = ScriptedUi::Instance();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.told.toStdString());
        ui.Reset();
        listener.datagrams.clear();
        list->DeleteAllRows();
        DeviceIdentity identity = DeviceIdentity::AddedByAddress("127.0.0.1:9");
        identity.deviceName = c.name;
        identity.serialNumber = "QV2-8";
        identity.model = 160;
        navigator->AddBrevantToList(Brevant::MakeShared(identity), false);
        list->setSelectedRow(0);
        ASSERT_NO_FATAL_FAILURE(Choose(navigator, "Device", "Identify…"));
        ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == 1; }));
        EXPECT_EQ(ui.LastMessage(), c.told);
        EXPECT_EQ(ui.messages.last().explanation, "Identify reaches a Brevant through a message on this computer's "
                                                  "local network, which a Brevant added by address does not receive.");
        ASSERT_TRUE(PostedCallsDone());
        EXPECT_EQ(WindowUp<IdentifyWindow>(navigator), nullptr);
        ASSERT_TRUE(DiscoveryDatagramsArrived(listener));
        for (const QByteArray &datagram : std::as_const(listener.datagrams))
            EXPECT_FALSE(datagram.startsWith("#IDEN")) << datagram.constData();
    }
}

// Editor windows of devices that go by one name say which device each is on; once the names differ
// they say the name alone again.
TEST_F(NavigatorTest, EditorWindowsOfDevicesOfOneNameSayWhichDeviceEach)
{
    NavigatorWindow *navigator = Navigator();
    navigator->Timer()->stop();
    QVDeviceListBox *list = navigator->DeviceList();
    list->DeleteAllRows();
    const auto found = [&](const QString &serial, const QString &address, const QString &name) {
        QStringList fields = Reply(serial, 160, {}, name);
        fields[1] = address;
        navigator->HandleUDPPingResponse(fields, 0);
    };
    // The title up to the device, without the marks of the show's and the device's state.
    const auto named = [](const EditorWindow *window) { return window->windowTitle().section(u')', 0, 0) + u')'; };
    found("QV2-1", "127.0.0.11", "Rack");
    EditorWindow *first = EditorWindowTesting::OpenWindow(list->SharedDevice(list->FindBrevantBySerial("QV2-1")),
                                                          "shows/Demo/");
    EXPECT_EQ(named(first), "Demo (Rack)");

    found("QV2-2", "127.0.0.12", "rack");
    EXPECT_EQ(named(first), "Demo (Rack at 127.0.0.11)");
    EditorWindow *second = EditorWindowTesting::OpenWindow(list->SharedDevice(list->FindBrevantBySerial("QV2-2")),
                                                           "shows/Demo/");
    EXPECT_EQ(named(second), "Demo (rack at 127.0.0.12)");

    found("QV2-2", "127.0.0.12", "Bay");
    EXPECT_EQ(named(first), "Demo (Rack)");
    EXPECT_EQ(named(second), "Demo (Bay)");
}

// ---- transfer and drops ----

class TransferTest : public NavigatorTest {
protected:
    void SetUp() override
    {
        NavigatorTest::SetUp();
        ASSERT_TRUE(server.Start()) << server.ErrorText().toStdString();
        server.WriteFile("shows/Demo/show.cfg", "name = \"Demo\";\n");
        server.WriteFile("shows/Demo/cues/c1.cue", "C1");
        DeviceIdentity identity = DeviceIdentity::AddedByAddress(server.Address());
        identity.deviceName = "Rack";
        identity.serialNumber = "QV2-5";
        device = Brevant::MakeShared(identity);
        PreferencesModule::Preferences->SetStringValue("DesktopFolder", desktop.path());
    }
    void TearDown() override
    {
        NavigatorTest::TearDown();
        device.reset();
        // A test that quit the program leaves the next one a program that runs.
        TheApp().SetQuitting(false);
    }
    // The device, behind a fake controller that passes its card to the server, in the navigator's
    // list and expanded, once its shows ("Second" among them) are listed and it is quiet.
    void ListTheDevicesShows(FakeDevice &fake, NavigatorWindow *navigator)
    {
        ASSERT_TRUE(fake.Start());
        fake.PassSdCardTo(server);
        fake.Script("/exe.cgi", QByteArray("OK"));
        SetUpIdentity(device).ipAddress = fake.Address();
        SetUpIdentity(device).model = 160;
        // A device added by address is asked for its shows only while the internet check passes.
        TheApp().internetIsReachable = true;
        QVDeviceListBox *list = navigator->DeviceList();
        navigator->AddBrevantToList(device, false);
        Focus(list);
        list->SetExpanded(list->RowForDevice(device.get()), true);
        ASSERT_TRUE(waitUntil([&] { return list->FindShowForDevice(device.get(), "Second") >= 0; }));
        ASSERT_TRUE(DeviceSettled(*device));
    }

    // The show's row chosen, Device > Download Show…, destination given, and Replace when a folder of
    // the show's name is there: the download's window, up.
    QPointer<DownloadShowWindow> DownloadFromMenu(NavigatorWindow *navigator, const QString &show,
                                                  const QString &destination)
    {
        QVDeviceListBox *list = navigator->DeviceList();
        ScriptedUi &ui = ScriptedUi::Instance();
        Focus(list);
        UserChoices::ClickListRow(list, list->FindShowForDevice(device.get(), show));
        ui.fileAnswers.enqueue(destination);
        const bool replaces = QFileInfo::exists(QDir(destination).filePath(show));
        if (replaces)
            ui.messageAnswers.enqueue(MessageAnswer::Action);
        Choose(navigator, "Device", "Download Show…");
        if (replaces) {
            EXPECT_EQ(ui.LastMessage(), "A file with the name '" + show + "' already exists in this location.  Do "
                                                                          "you want to replace it?");
        }
        QPointer<DownloadShowWindow> window = WindowUp<DownloadShowWindow>(navigator);
        if (window)
            window->closeDelayMs = 0;
        return window;
    }

    // The show "Big" on the card as a user's big show: folders f0 to f7 of 40 cues each beside its
    // show.cfg; and "Second", which the device list waits for.
    void WriteBigShow()
    {
        server.WriteFile("shows/Second/show.cfg", "name = \"Second\";\n");
        server.WriteFile("shows/Big/show.cfg", "name = \"Big\";\n");
        for (int folder = 0; folder < 8; ++folder)
            for (int cue = 0; cue < 40; ++cue)
                server.WriteFile(QStringLiteral("shows/Big/f%1/c%2.cue").arg(folder).arg(cue),
                                 QStringLiteral("C%1.%2").arg(folder).arg(cue).toUtf8());
    }

    // The program quits by quit while "Big" comes from the menu into a folder: what came goes with
    // the download's window.
    void QuitWhileTheBigShowComes(const std::function<void()> &quit);

    WebDAVServer server;
    QTemporaryDir desktop;
    std::shared_ptr<Brevant> device;
};

// The dialogs that choose a show's folder start where New Show's does, on the Desktop folder the
// settings give, not in the folder the program was started from.
TEST_F(TransferTest, TheShowFolderDialogsStartWhereNewShowStarts)
{
    NavigatorWindow *navigator = Navigator();
    FakeDevice fake;
    server.WriteFile("shows/Second/show.cfg", "name = \"Second\";\n");
    ASSERT_NO_FATAL_FAILURE(ListTheDevicesShows(fake, navigator));
    QVDeviceListBox *devices = navigator->DeviceList();
    ScriptedUi &ui = ScriptedUi::Instance();
    const struct {
        const char *menu, *item;
        // The list in front, and the row chosen there first (none: -1).
        QWidget *focus;
        std::function<int()> row;
        const char *kind, *title;
        // A folder chooser that takes a folder named in it that is not there yet.
        bool newFolderTaken;
    } dialogs[] = {
        {"File", "New Show…", navigator->ProjectList(), [] { return -1; }, "save", "Create New Show", false},
        {"Device", "Download Show…", devices, [&] { return devices->FindShowForDevice(device.get(), "Demo"); },
         "folder", "Download Show", true},
        {"Device", "Upload Show…", devices, [&] { return devices->RowForDevice(device.get()); }, "folder",
         "Upload Show", false},
        {"File", "Open…", devices, [] { return -1; }, "folder", "Open Show", false},
    };
    for (const auto &dialog : dialogs) {
        SCOPED_TRACE(dialog.item);
        Focus(dialog.focus);
        if (const int row = dialog.row(); row >= 0)
            UserChoices::ClickListRow(devices, row);
        const qsizetype before = ui.calls.size();
        // Cancelled: nothing is chosen.
        ASSERT_NO_FATAL_FAILURE(Choose(navigator, dialog.menu, dialog.item));
        ASSERT_EQ(ui.calls.size(), before + 1) << ui.LastMessage().toStdString();
        EXPECT_EQ(ui.calls.last().kind, dialog.kind);
        EXPECT_EQ(ui.calls.last().text, dialog.title);
        EXPECT_EQ(ui.calls.last().start, desktop.path());
        EXPECT_EQ(ui.calls.last().newFolderTaken, dialog.newFolderTaken);
    }
}

TEST_F(TransferTest, AShowRowDroppedOnTheProjectsIsDownloadedListedAndSelectedNotOpened)
{
    NavigatorWindow *navigator = Navigator();
    navigator->AddBrevantToList(device, false);
    // The desktop already holds a folder of that name, with a file the device does not have.
    QDir(desktop.path()).mkpath("Demo");
    QFile(desktop.path() + "/Demo/mine.txt").open(QIODevice::WriteOnly);
    auto *data = new QMimeData;
    data->setData("qv2.show", QByteArray("QV2-5") + char(30) + "shows/Demo/");
    platform::DragItem drag(data);
    ScriptedUi &ui = ScriptedUi::Instance();
    ui.messageAnswers.enqueue(MessageAnswer::Action);
    navigator->ProjectList_DropObject(drag);
    delete data;
    EXPECT_EQ(ui.LastMessage(), "A file with the name 'Demo' already exists in this location.  Do you want to "
                                "replace it?");
    // The drop has been answered with the download under way in its window.
    QPointer<DownloadShowWindow> window = WindowUp<DownloadShowWindow>(navigator);
    ASSERT_TRUE(window);
    EXPECT_EQ(navigator->ProjectList()->ListCount(), 0);
    QString replaced;
    QObject::connect(window, &DownloadShowWindow::NotifyDownloadFinished,
                     [&](DownloadShowWindow *finished, const QString &) { replaced = finished->ReplacedFolder(); });
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }, 10000));
    EXPECT_EQ(QFile(desktop.path() + "/Demo/cues/c1.cue").exists(), true);
    EXPECT_TRUE(QFileInfo::exists(desktop.path() + "/Demo/show.cfg"));
    EXPECT_FALSE(QFileInfo::exists(desktop.path() + "/Demo/mine.txt")) << "replaced, not merged";
    ASSERT_TRUE(QFileInfo::exists(replaced + "/mine.txt")) << replaced.toStdString();
    QDir(replaced).removeRecursively();
    ASSERT_EQ(navigator->ProjectList()->ListCount(), 1);
    EXPECT_EQ(navigator->ProjectList()->selectedRow(), 0);
    EXPECT_EQ(navigator->ProjectList()->Cell(0, 0), "Demo");
    EXPECT_TRUE(EditorWindows().isEmpty());

    // A device that left the list meanwhile: a beep, nothing else.
    auto *stray = new QMimeData;
    stray->setData("qv2.show", QByteArray("GONE") + char(30) + "shows/Demo/");
    platform::DragItem strayDrag(stray);
    navigator->ProjectList_DropObject(strayDrag);
    delete stray;
    EXPECT_EQ(ui.beeps, 1);
}

// The files of folder, each as its path below it and its bytes; folders by their paths, ending in "/".
QMap<QString, QByteArray> DownloadedTree(const QString &folder)
{
    QMap<QString, QByteArray> tree;
    const QDir root(folder);
    for (QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        QFile file(path);
        if (QFileInfo(path).isDir())
            tree.insert(root.relativeFilePath(path) + "/", {});
        else if (file.open(QIODevice::ReadOnly))
            tree.insert(root.relativeFilePath(path), file.readAll());
    }
    return tree;
}

// Device > Download Show… into a folder the user names in the real chooser and that is not there
// yet: the chooser takes it, as a save dialog takes a new file's name, and the download makes it.
TEST_F(TransferTest, DownloadShowIntoAFolderNamedInTheChooserMakesIt)
{
    NavigatorWindow *navigator = Navigator();
    FakeDevice fake;
    server.WriteFile("shows/Second/show.cfg", "name = \"Second\";\n");
    ASSERT_NO_FATAL_FAILURE(ListTheDevicesShows(fake, navigator));
    QVDeviceListBox *list = navigator->DeviceList();
    Focus(list);
    UserChoices::ClickListRow(list, list->FindShowForDevice(device.get(), "Demo"));
    // Whatever the chooser says is read and answered, so that a refusal fails the test, not hangs it.
    RealDialogs::MessageWatch told([](QMessageBox *box) { box->accept(); });
    bool typed = false;
    QTimer chooser;
    chooser.setInterval(10);
    QObject::connect(&chooser, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(RealDialogs::Up());
        if (!dialog)
            return;
        if (typed) {
            dialog->reject(); // it stayed up: the name was refused
            return;
        }
        typed = RealDialogs::TypeIntoFileChooser("DemoCopy");
    });
    chooser.start();
    {
        const RealDialogs::RealUi real;
        Choose(navigator, "Device", "Download Show…");
    }
    chooser.stop();
    EXPECT_TRUE(typed);
    EXPECT_EQ(told.texts, QStringList()) << "the chooser refused the name";
    QPointer<DownloadShowWindow> window = WindowUp<DownloadShowWindow>(navigator);
    ASSERT_TRUE(window);
    window->closeDelayMs = 0;
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }, 15000));
    EXPECT_EQ(DownloadedTree(desktop.filePath("DemoCopy")),
              (QMap<QString, QByteArray>{{"Demo/", {}}, {"Demo/show.cfg", "name = \"Demo\";\n"},
                                         {"Demo/cues/", {}}, {"Demo/cues/c1.cue", "C1"}}));
}

// The expansion the user gave a device's row stays while an editor window of its show opens and
// closes and while a download comes and ends. The list ages as it does each second (the test gives
// the ticks) and the device answers each ping, so only a collapse of the program's own shows.
TEST_F(TransferTest, ADeviceRowStaysOpenAcrossAnEditorWindowAndADownload)
{
    NavigatorWindow *navigator = Navigator();
    FakeDevice fake;
    server.WriteFile("shows/Second/show.cfg", "name = \"Second\";\n");
    ASSERT_NO_FATAL_FAILURE(ListTheDevicesShows(fake, navigator));
    navigator->Timer()->stop();
    fake.Script("/get.cgi?req=ping", Datagram(Reply("QV2-5", 160, "shows/Demo/")));
    QVDeviceListBox *list = navigator->DeviceList();
    const auto open = [&] {
        const int row = list->RowForDevice(device.get());
        return row >= 0 && list->Expanded(row) && list->FindShowForDevice(device.get(), "Demo") > row &&
               list->FindShowForDevice(device.get(), "Second") > row;
    };
    // A round of the list's ticks; the ping that goes out on one is answered before the next.
    const auto age = [&] {
        for (int tick = 0; tick <= QVDeviceListBox::kRemotePingTicks; ++tick) {
            navigator->TimerAction();
            const QVDeviceListRowDataPtr data = list->rowData(list->RowForDevice(device.get()));
            if (!data)
                return false;
            if (data->remotePingTimeout == QVDeviceListBox::kPingAtTick &&
                !waitUntil([&] { return data->remotePingTimeout == QVDeviceListBox::kRemotePingTicks; }, 15000))
                return false;
        }
        return true;
    };

    UserChoices::DoubleClickListRow(list, list->FindShowForDevice(device.get(), "Demo"));
    ASSERT_TRUE(waitUntil([] { return !EditorWindows().isEmpty(); }, 15000));
    QPointer<EditorWindow> window = EditorWindows().first();
    ASSERT_TRUE(age()) << "the device answers its pings while the window is open";
    window->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == window; }));
    QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }, 15000));
    ASSERT_TRUE(DeviceSettled(*device));
    ASSERT_TRUE(age());
    EXPECT_TRUE(open()) << "after the editor window";

    QTemporaryDir destination;
    QPointer<DownloadShowWindow> download = DownloadFromMenu(navigator, "Demo", destination.path());
    ASSERT_TRUE(download);
    ASSERT_TRUE(waitUntil([&] { return download.isNull(); }, 15000));
    ASSERT_TRUE(DeviceSettled(*device));
    ASSERT_TRUE(age());
    EXPECT_TRUE(open()) << "after the download";
    EXPECT_TRUE(QFileInfo::exists(destination.filePath("Demo/show.cfg")));
}

// A device that restarts stops answering long enough for its row to age to a plain row; when it
// answers again its row is a folder of its shows once more, open with its shows listed afresh if the
// user had left it open, closed if closed. The same for a device found on the local network and one
// added by address.
TEST_F(TransferTest, ADeviceRowComesBackAfterARestartAsTheUserLeftIt)
{
    NavigatorWindow *navigator = Navigator();
    FakeDevice fake;
    server.WriteFile("shows/Second/show.cfg", "name = \"Second\";\n");
    ASSERT_TRUE(fake.Start());
    fake.PassSdCardTo(server);
    fake.Script("/exe.cgi", QByteArray("OK"));
    navigator->Timer()->stop();
    QVDeviceListBox *list = navigator->DeviceList();
    TheApp().internetIsReachable = true;
    const QStringList answer = Reply("QV2-5", 160, "shows/Demo/");
    QStringList localAnswer = answer;
    localAnswer[1] = fake.Address();
    const struct {
        const char *name;
        bool remote;
    } kinds[] = {{"local", false}, {"by address", true}};
    for (const auto &kind : kinds) {
        for (const bool leftOpen : {true, false}) {
            SCOPED_TRACE(std::string(kind.name) + (leftOpen ? ", left open" : ", left closed"));
            list->DeleteAllRows();
            if (kind.remote) {
                fake.Script("/get.cgi?req=ping", Datagram(answer));
                SetUpIdentity(device).ipAddress = fake.Address();
                SetUpIdentity(device).model = 160;
                navigator->AddBrevantToList(device, false);
            } else {
                navigator->HandleUDPPingResponse(localAnswer, 0);
            }
            ASSERT_EQ(list->ListCount(), 1);
            Brevant *shown = list->rowData(0)->brevant.get();
            const auto showsListed = [&] {
                const int row = list->RowForDevice(shown);
                return row >= 0 && list->Expanded(row) && list->FindShowForDevice(shown, "Demo") > row &&
                       list->FindShowForDevice(shown, "Second") > row;
            };
            // One of the list's ticks; while the device answers, a ping that goes out is answered
            // before the next.
            const auto tick = [&](bool answers) {
                navigator->TimerAction();
                const QVDeviceListRowDataPtr data = list->rowData(list->RowForDevice(shown));
                if (answers && kind.remote && data && data->remotePingTimeout == QVDeviceListBox::kPingAtTick)
                    EXPECT_TRUE(waitUntil(
                        [&] { return data->remotePingTimeout == QVDeviceListBox::kRemotePingTicks; }, 15000));
            };
            const int rounds = 3 * QVDeviceListBox::kRemotePingTicks;
            for (int round = 0; round < rounds && !list->RowIsFolder(0); ++round)
                tick(true);
            ASSERT_TRUE(list->RowIsFolder(0));
            list->SetExpanded(0, true);
            ASSERT_TRUE(waitUntil(showsListed, 15000));
            ASSERT_TRUE(DeviceSettled(*shown));
            if (!leftOpen)
                list->SetExpanded(0, false);

            // It restarts: silent past its time, its row ages to a plain one.
            fake.Script("/get.cgi?req=ping", FakeDevice::Reply::Silent());
            for (int round = 0; round < rounds && list->RowIsFolder(0); ++round)
                tick(false);
            ASSERT_FALSE(list->RowIsFolder(0));
            ASSERT_EQ(list->ListCount(), 1) << "no show rows below it";

            // It answers again.
            const qsizetype listings = fake.Targets().count("/sdcard/shows/");
            fake.Script("/get.cgi?req=ping", Datagram(answer));
            if (kind.remote) {
                for (int round = 0; round < rounds && !list->RowIsFolder(0); ++round)
                    tick(true);
            } else {
                navigator->HandleUDPPingResponse(localAnswer, 0);
            }
            ASSERT_TRUE(list->RowIsFolder(0));
            if (leftOpen) {
                EXPECT_TRUE(waitUntil(showsListed, 15000)) << "open again, its shows listed";
                EXPECT_GT(fake.Targets().count("/sdcard/shows/"), listings) << "listed afresh";
            } else {
                EXPECT_FALSE(list->Expanded(0));
                EXPECT_EQ(list->ListCount(), 1);
            }
            ASSERT_TRUE(DeviceSettled(*shown));
        }
    }
}

// A download that would replace a project folder an editor window has open: the question names the
// window and its edits not applied. Cancel keeps all as it was; Replace closes the window as Close
// does, its notes stored into the old folder, which then goes to the trash with them.
class ReplaceOpenProjectTest : public TransferTest, public testing::WithParamInterface<bool> {
protected:
    // The project "Demo" in destination, open with notes typed and not applied.
    EditorWindow *OpenProjectWithNotes(const QString &destination)
    {
        const QString folder = QDir(destination).filePath("Demo");
        QDir().mkpath(folder);
        QFile cfg(folder + "/show.cfg");
        if (!cfg.open(QIODevice::WriteOnly))
            return nullptr;
        cfg.write("description = \"Old notes\";\n");
        cfg.close();
        project = Brevant::MakeShared(DeviceIdentity::Project(QDir(folder)));
        EditorWindow *window = EditorWindowTesting::OpenWindow(project, folder + "/");
        return TypeNotes(window, "New notes") ? window : nullptr;
    }
    // The device's shows listed in the navigator, the project open in destination with its notes
    // typed, and the device's "Demo" chosen, Download Show… given destination and answered: the
    // window, or null.
    EditorWindow *DownloadOverTheOpenProject(FakeDevice &fake, const QString &destination, MessageAnswer answer)
    {
        NavigatorWindow *navigator = Navigator();
        server.WriteFile("shows/Second/show.cfg", "name = \"Second\";\n");
        ListTheDevicesShows(fake, navigator);
        EditorWindow *window = OpenProjectWithNotes(destination);
        if (!window)
            return nullptr;
        title = window->windowTitle();
        QVDeviceListBox *list = navigator->DeviceList();
        Focus(list);
        UserChoices::ClickListRow(list, list->FindShowForDevice(device.get(), "Demo"));
        ScriptedUi::Instance().fileAnswers.enqueue(destination);
        ScriptedUi::Instance().messageAnswers.enqueue(answer);
        Choose(navigator, "Device", "Download Show…");
        return window;
    }
    std::shared_ptr<Brevant> project;
    QString title;
};

TEST_P(ReplaceOpenProjectTest, TheQuestionNamesTheWindowAndItsEditsAndReplaceClosesItFirst)
{
    const bool replace = GetParam();
    ScriptedUi &ui = ScriptedUi::Instance();
    NavigatorWindow *navigator = Navigator();
    FakeDevice fake;
    QTemporaryDir destination;
    QPointer<EditorWindow> window;
    ASSERT_NO_FATAL_FAILURE(window = DownloadOverTheOpenProject(fake, destination.path(),
                                                                replace ? MessageAnswer::Action : MessageAnswer::Cancel));
    ASSERT_TRUE(window);
    QString replaced;
    QString lastLine;
    ASSERT_EQ(ui.CountOf("message"), 1);
    const platform::MessageDialog &asked = ui.messages.first();
    EXPECT_EQ(asked.message, "The show \"Demo\" that the download would replace is open in the window \"" + title +
                                 "\". Replace it?");
    EXPECT_EQ(asked.explanation,
              "The window holds changes not applied (Notes). Replace closes the window as Close does, storing them "
              "into the old folder first; once the show has come whole, the old folder, with whatever was stored "
              "into it, is put in the trash. Cancel keeps the window, its changes and the folder as they are.");
    EXPECT_EQ(asked.actionText, "Replace");
    EXPECT_EQ(asked.cancelText, "Cancel");

    if (!replace) {
        ASSERT_TRUE(PostedCallsDone());
        ASSERT_TRUE(window);
        EXPECT_FALSE(window->isClosing());
        EXPECT_EQ(window->PagesWithUnappliedEdits(), QStringList{"Notes"});
        EXPECT_EQ(WindowUp<DownloadShowWindow>(navigator), nullptr);
        EXPECT_EQ(DownloadedTree(destination.path()),
                  (QMap<QString, QByteArray>{{"Demo/", {}}, {"Demo/show.cfg", "description = \"Old notes\";\n"}}));
        EXPECT_EQ(ui.CountOf("trash"), 0);
        EditorWindowTesting::CloseEditorWindows();
        return;
    }
    QPointer<DownloadShowWindow> download;
    ASSERT_TRUE(waitUntil([&] { return window.isNull() && (download = WindowUp<DownloadShowWindow>(navigator)); },
                          15000));
    download->closeDelayMs = 0;
    QObject::connect(download, &DownloadShowWindow::NotifyDownloadFinished,
                     [&](DownloadShowWindow *finished, const QString &) {
                         replaced = finished->ReplacedFolder();
                         lastLine = finished->ProgressLabel()->text();
                     });
    ASSERT_TRUE(waitUntil([&] { return download.isNull(); }, 15000));
    EXPECT_EQ(DownloadedTree(destination.path()),
              (QMap<QString, QByteArray>{{"Demo/", {}},
                                         {"Demo/show.cfg", "name = \"Demo\";\n"},
                                         {"Demo/cues/", {}},
                                         {"Demo/cues/c1.cue", "C1"}}));
    ASSERT_FALSE(replaced.isEmpty());
    const AtScopeExit emptyTrash([&] { QDir(replaced).removeRecursively(); });
    EXPECT_EQ(DownloadedTree(replaced), (QMap<QString, QByteArray>{{"show.cfg", "description = \"New notes\";\n"}}))
        << "the notes the window stored went with it";
    EXPECT_EQ(lastLine, "Done. The folder it replaced is in the trash.");
    EXPECT_EQ(ui.CountOf("message"), 1) << ui.LastMessage().toStdString();
}

// The notes cannot be stored into the old folder, and the user keeps the window open: the download
// does not go, and says so.
TEST_F(ReplaceOpenProjectTest, AWindowKeptOpenAfterItsEditsWereRefusedKeepsItsFolderAndNothingIsDownloaded)
{
    ScriptedUi &ui = ScriptedUi::Instance();
    NavigatorWindow *navigator = Navigator();
    FakeDevice fake;
    QTemporaryDir destination;
    // While the question is up, a folder takes the settings file's place: no file can be written there.
    const QString cfg = destination.filePath("Demo/show.cfg");
    bool made = false;
    ui.whileMessageOpen = [&] {
        if (!std::exchange(made, true))
            EXPECT_TRUE(QFile::remove(cfg) && QDir().mkdir(cfg));
    };
    const AtScopeExit quiet([&] { ui.whileMessageOpen = nullptr; });
    QPointer<EditorWindow> window;
    ASSERT_NO_FATAL_FAILURE(window = DownloadOverTheOpenProject(fake, destination.path(), MessageAnswer::Action));
    ASSERT_TRUE(window);
    // A window that closes after all (its notes stored) fails here, and the tests after it still run.
    ASSERT_TRUE(waitUntil([&] { return !window || (window->closingSheet() && window->closingSheet()->asking()); },
                          15000));
    ASSERT_TRUE(window) << "the window closed without asking: " << ui.LastMessage().toStdString();
    QTest::mouseClick(window->closingSheet()->KeepButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return ui.LastMessage() == "The show was not downloaded."; }, 15000))
        << ui.LastMessage().toStdString();
    ASSERT_TRUE(window);
    EXPECT_EQ(ui.messages.last().explanation,
              "The window \"" + window->windowTitle() + "\" stayed open on the folder it would have replaced.");
    ASSERT_TRUE(PostedCallsDone());
    EXPECT_TRUE(window);
    EXPECT_EQ(WindowUp<DownloadShowWindow>(navigator), nullptr);
    EXPECT_TRUE(QFileInfo(cfg).isDir()) << "the folder as it was";
    EXPECT_EQ(ui.CountOf("trash"), 0);
    EXPECT_EQ(ui.CountOf("message"), 3) << "the question, the refused store, and this";
    EditorWindowTesting::CloseEditorWindows();
}

INSTANTIATE_TEST_SUITE_P(Answers, ReplaceOpenProjectTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "Replace" : "Cancel");
                         });


// How many files lie below folder, hidden ones included.
qsizetype DownloadedFiles(const QString &folder)
{
    qsizetype files = 0;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext(); it.next())
        ++files;
    return files;
}

// A clock stopped at one moment, for the name a replaced folder keeps.
class DownloadReplaceClock : public platform::Clock {
public:
    QDateTime LocalNow() const override { return QDateTime(QDate(2024, 3, 9), QTime(21, 5, 7)); }
};

// Device > Download Show… onto a folder of the show's name, Replace: the folder then holds the show
// alone. The old one goes only once the download is whole: one that fails, or is cancelled, leaves
// it exactly as it was, and nothing of the download beside it. Whole, the old folder goes to the
// trash; where there is no trash it stays beside the show, named for what it is, and the user is told.
TEST_F(TransferTest, DownloadShowReplaceLeavesTheShowAloneAndTheOldFolderOnlyOnceComplete)
{
    NavigatorWindow *navigator = Navigator();
    FakeDevice fake;
    server.WriteFile("shows/Second/show.cfg", "name = \"Second\";\n");
    ASSERT_NO_FATAL_FAILURE(ListTheDevicesShows(fake, navigator));
    QTemporaryDir destination;
    QDir(destination.path()).mkpath("Demo/cues");
    const auto write = [&](const QString &path, const QByteArray &bytes) {
        QFile file(destination.filePath(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write("Demo/mine.txt", "mine");
    write("Demo/cues/c1.cue", "my cue");
    const QMap<QString, QByteArray> old = DownloadedTree(destination.path());
    ScriptedUi &ui = ScriptedUi::Instance();

    // A file the card refuses: the download stops, and the old folder is as it was, nothing of the
    // show that came before kept beside it.
    const QByteArray cue = "/sdcard/shows/Demo/cues/c1.cue";
    fake.ScriptFile("GET", cue, FakeDevice::Reply("<html>Forbidden</html>", 403));
    QPointer<DownloadShowWindow> window = DownloadFromMenu(navigator, "Demo", destination.path());
    ASSERT_TRUE(window);
    ASSERT_TRUE(waitUntil([&] { return window->ProgressLabel()->text().startsWith("Error"); }, 15000));
    EXPECT_EQ(window->ProgressLabel()->text(), "Error: \"shows/Demo/cues/c1.cue\" could not be downloaded. It was "
                                               "refused (error 403): the card or folder does not allow it to be read.");
    EXPECT_TRUE(fake.Targets().contains("/sdcard/shows/Demo/show.cfg")) << "the show's file before it came";
    EXPECT_EQ(DownloadedTree(destination.path()), old);
    window->CancelButton()->click();
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
    EXPECT_EQ(DownloadedTree(destination.path()), old);

    // Cancelled part way: the same.
    fake.ScriptFile("GET", cue, FakeDevice::Reply::Silent());
    window = DownloadFromMenu(navigator, "Demo", destination.path());
    ASSERT_TRUE(window);
    ASSERT_TRUE(waitUntil([&] { return fake.Targets().count(cue) == 2; }, 15000));
    window->CancelButton()->click();
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
    EXPECT_EQ(DownloadedTree(destination.path()), old);
    EXPECT_EQ(ui.CountOf("message"), 2) << "the two questions, nothing more: " << ui.LastMessage().toStdString();
    EXPECT_EQ(ui.CountOf("trash"), 0);

    // Complete: the show alone, and what was there in the trash, which the window's last line says.
    fake.UnscriptPuts();
    const QMap<QString, QByteArray> show{
        {"Demo/", {}}, {"Demo/show.cfg", "name = \"Demo\";\n"}, {"Demo/cues/", {}}, {"Demo/cues/c1.cue", "C1"}};
    window = DownloadFromMenu(navigator, "Demo", destination.path());
    ASSERT_TRUE(window);
    QString replaced;
    QString lastLine;
    QObject::connect(window, &DownloadShowWindow::NotifyDownloadFinished,
                     [&](DownloadShowWindow *finished, const QString &folder) {
                         replaced = finished->ReplacedFolder();
                         lastLine = finished->ProgressLabel()->text();
                         EXPECT_EQ(folder, destination.filePath("Demo"));
                     });
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }, 15000));
    EXPECT_EQ(DownloadedTree(destination.path()), show);
    ASSERT_FALSE(replaced.isEmpty());
    const AtScopeExit emptyTrash([&] { QDir(replaced).removeRecursively(); });
    EXPECT_EQ(DownloadedTree(replaced), (QMap<QString, QByteArray>{{"mine.txt", "mine"}, {"cues/", {}}, {"cues/c1.cue", "my cue"}}));
    EXPECT_EQ(lastLine, "Done. The folder it replaced is in the trash.");
    ASSERT_EQ(ui.CountOf("trash"), 1);
    EXPECT_EQ(ui.calls.last().text, destination.filePath("Demo"));
    EXPECT_EQ(ui.CountOf("message"), 3) << "the third question, nothing more: " << ui.LastMessage().toStdString();

    // No trash: the old folder stays beside the show under a name that says what it is, and the user is
    // told where; a second time, the name taken, with a number.
    ui.hasTrash = false;
    DownloadReplaceClock clock;
    platform::Clock::Install(&clock);
    const AtScopeExit systemClock([] { platform::Clock::Install(nullptr); });
    QMap<QString, QByteArray> expected = show;
    for (const char *name : {"Demo (replaced 2024-03-09 21.05.07)", "Demo (replaced 2024-03-09 21.05.07) 2"}) {
        SCOPED_TRACE(name);
        const QString aside = QString::fromUtf8(name);
        write("Demo/mine.txt", aside.toUtf8());
        const QMap<QString, QByteArray> before = DownloadedTree(destination.filePath("Demo"));
        const qsizetype told = ui.CountOf("message");
        window = DownloadFromMenu(navigator, "Demo", destination.path());
        ASSERT_TRUE(window);
        ASSERT_TRUE(waitUntil([&] { return window.isNull() && ui.CountOf("message") == told + 2; }, 15000));
        EXPECT_EQ(ui.LastMessage(), "The folder \"Demo\" that the download replaced is kept as \"" + aside + "\".");
        EXPECT_EQ(ui.messages.last().explanation, "There is no trash for '" + QDir::toNativeSeparators(destination.path())
                                                      + "' to put it in. It stays beside the show until you delete it.");
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            expected.insert(aside + "/" + it.key(), it.value());
        expected.insert(aside + "/", {});
        EXPECT_EQ(DownloadedTree(destination.path()), expected);
    }
    EXPECT_EQ(ui.CountOf("trash"), 3) << "asked each time";
}

// A download cut short, by Cancel or by a device that fails midway through a show of many files,
// leaves nothing that could pass for the show: no folder of its name, nothing hidden beside it, and a
// folder it was to replace exactly as it was. A failure says why in the window; a cancel adds nothing.
TEST_F(TransferTest, ADownloadCutShortLeavesNothingThatPassesForTheShow)
{
    NavigatorWindow *navigator = Navigator();
    FakeDevice fake;
    WriteBigShow();
    ASSERT_NO_FATAL_FAILURE(ListTheDevicesShows(fake, navigator));
    // The device answers no pings: its row would close before the many files have come.
    navigator->Timer()->stop();
    ScriptedUi &ui = ScriptedUi::Instance();
    const QByteArray midway = "/sdcard/shows/Big/f5/c20.cue";
    const auto filesAsked = [&] {
        return std::count_if(fake.requests.cbegin(), fake.requests.cend(), [&](const FakeDevice::Request &r) {
            return r.method == "GET" && r.target.startsWith("/sdcard/shows/Big/") && r.target != midway;
        });
    };
    const struct {
        const char *what;
        QByteArray held; // the request under way when Cancel is clicked; none: the device fails midway
        std::optional<FakeDevice::Reply> reply;
        bool replaces;
        QString told; // the window's line once the device failed
    } cases[] = {
        {"Cancel before the show's folder is listed", "/sdcard/shows/Big/", std::nullopt, false, {}},
        {"Cancel while a file comes midway", midway, std::nullopt, false, {}},
        {"Cancel while a file comes midway, replacing a folder", midway, std::nullopt, true, {}},
        {"a file the card fails midway", {}, FakeDevice::Reply("<html>Internal Server Error</html>", 500), false,
         "Error: \"shows/Big/f5/c20.cue\" could not be downloaded. An internal error occurred on the device."},
        {"a connection lost at every try midway, replacing a folder", {}, FakeDevice::Reply::HalfBody("C5.20"), true,
         "Error: \"shows/Big/f5/c20.cue\" could not be downloaded. The connection to the device was lost."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ui.Reset();
        fake.requests.clear();
        fake.UnscriptPuts();
        QTemporaryDir destination;
        if (c.replaces) {
            QDir(destination.path()).mkpath("Big/f5");
            QFile mine(destination.filePath("Big/f5/c20.cue"));
            ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
            mine.write("my cue");
        }
        const QMap<QString, QByteArray> old = DownloadedTree(destination.path());
        if (c.reply)
            fake.ScriptFile("GET", midway, *c.reply);
        std::optional<FakeDevice::Held> held;
        if (!c.held.isEmpty())
            held = fake.Hold(c.held);
        QPointer<DownloadShowWindow> window = DownloadFromMenu(navigator, "Big", destination.path());
        ASSERT_TRUE(window);
        window->retryDelayMs = 1;
        if (held) {
            ASSERT_TRUE(waitUntil([&] { return held->Waiting() == 1; }, 30000));
            if (c.held == midway) {
                EXPECT_GE(DownloadedFiles(window->ArrivalFolder()), 21) << "show.cfg and f5's first cues came";
            }
            window->CancelButton()->click();
        } else {
            ASSERT_TRUE(waitUntil([&] { return window->ProgressLabel()->text().startsWith("Error"); }, 30000));
            EXPECT_EQ(window->ProgressLabel()->text(), c.told);
            EXPECT_GE(filesAsked(), 21) << "files came before it";
            // Said while the window is still up: the part that came has gone already.
            EXPECT_EQ(DownloadedTree(destination.path()), old);
            window->CancelButton()->click();
        }
        ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
        EXPECT_EQ(DownloadedTree(destination.path()), old);
        if (held)
            held->Release();
        ASSERT_TRUE(waitUntil([&] { return device->BusyWebDAVSockets() == 0; }));
        ASSERT_TRUE(PostedCallsDone());
        EXPECT_EQ(DownloadedTree(destination.path()), old) << "nothing written after the end";
        EXPECT_EQ(ui.CountOf("message"), c.replaces ? 1 : 0) << "the question, nothing more: "
                                                             << ui.LastMessage().toStdString();
        EXPECT_EQ(navigator->ProjectList()->ListCount(), 0);
    }
}

void TransferTest::QuitWhileTheBigShowComes(const std::function<void()> &quit)
{
    NavigatorWindow *navigator = Navigator();
    FakeDevice fake;
    WriteBigShow();
    ASSERT_NO_FATAL_FAILURE(ListTheDevicesShows(fake, navigator));
    // The device answers no pings: its row would close before the many files have come.
    navigator->Timer()->stop();
    QTemporaryDir destination;
    QDir(destination.path()).mkpath("Other");
    const QMap<QString, QByteArray> old = DownloadedTree(destination.path());
    FakeDevice::Held held = fake.Hold("/sdcard/shows/Big/f5/c20.cue");
    QPointer<DownloadShowWindow> window = DownloadFromMenu(navigator, "Big", destination.path());
    ASSERT_TRUE(window);
    ASSERT_TRUE(waitUntil([&] { return held.Waiting() == 1; }, 30000));
    EXPECT_GE(DownloadedFiles(window->ArrivalFolder()), 21) << "show.cfg and f5's first cues came";
    quit();
    ASSERT_TRUE(waitUntil([&] { return window.isNull() && TheApp().IsQuitting(); }));
    EXPECT_EQ(DownloadedTree(destination.path()), old);
    held.Release();
    ASSERT_TRUE(waitUntil([&] { return device->BusyWebDAVSockets() == 0; }));
    ASSERT_TRUE(PostedCallsDone());
    EXPECT_EQ(DownloadedTree(destination.path()), old) << "nothing written after the quit";
    EXPECT_EQ(ScriptedUi::Instance().CountOf("message"), 0);
}

TEST_F(TransferTest, QuittingWhileAShowComesRemovesWhatCame)
{
    ASSERT_NO_FATAL_FAILURE(QuitWhileTheBigShowComes([] { TheApp().QuitApplication(); }));
}

// The quit a desktop session or a service manager asks for, by the signal itself.
TEST_F(TransferTest, SIGTERMWhileAShowComesRemovesWhatCame)
{
    struct sigaction term {}, interrupt {};
    sigaction(SIGTERM, nullptr, &term);
    sigaction(SIGINT, nullptr, &interrupt);
    const AtScopeExit putBack([&] {
        sigaction(SIGTERM, &term, nullptr);
        sigaction(SIGINT, &interrupt, nullptr);
    });
    TheApp().QuitOnTerminationSignals();
    ASSERT_NO_FATAL_FAILURE(QuitWhileTheBigShowComes([] { std::raise(SIGTERM); }));
}

// The lock a download held when its program crashed, as the program wrote it, naming a process that
// has ended.
void WriteCrashedDownloadLock(const QString &path)
{
    QByteArray contents;
    {
        QLockFile lock(path);
        ASSERT_TRUE(lock.tryLock(0));
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        contents = written.readAll();
    }
    QProcess ended;
    qint64 pid = 0;
    QObject::connect(&ended, &QProcess::started, [&] { pid = ended.processId(); });
    ended.start("true", {});
    ASSERT_TRUE(ended.waitForFinished(30000));
    ASSERT_GT(pid, 0);
    QList<QByteArray> lines = contents.split('\n');
    ASSERT_EQ(lines.first(), QByteArray::number(QCoreApplication::applicationPid()));
    lines.first() = QByteArray::number(pid);
    QFile lock(path);
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(lines.join('\n'));
}

// What a crash leaves, the hidden folder a download arrives in, holds a show.cfg but is no show: File >
// Open says so and the offline list takes no drop of it. The next download into that folder removes
// it; one that a running download holds stays.
TEST_F(TransferTest, WhatACrashLeftIsNoShowAndTheNextDownloadThereRemovesIt)
{
    NavigatorWindow *navigator = Navigator();
    FakeDevice fake;
    server.WriteFile("shows/Second/show.cfg", "name = \"Second\";\n");
    ASSERT_NO_FATAL_FAILURE(ListTheDevicesShows(fake, navigator));
    const QString crashed = desktop.filePath(".Demo.incomplete-download-q7Xk2P");
    QDir(crashed).mkpath("cues");
    {
        QFile cfg(crashed + "/show.cfg");
        ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
        cfg.write("name = \"Demo\";\n");
    }
    ASSERT_NO_FATAL_FAILURE(WriteCrashedDownloadLock(crashed + ".lock"));
    const QString running = desktop.filePath(".Other.incomplete-download-R2d2C3");
    QDir(running).mkpath("cues");
    QLockFile held(running + ".lock");
    ASSERT_TRUE(held.tryLock(0));
    ScriptedUi &ui = ScriptedUi::Instance();

    ui.fileAnswers.enqueue(crashed);
    ASSERT_NO_FATAL_FAILURE(Choose(navigator, "File", "Open…"));
    ASSERT_EQ(ui.CountOf("message"), 1);
    EXPECT_EQ(ui.LastMessage(), "The directory \".Demo.incomplete-download-q7Xk2P\" is not a show project directory.");
    EXPECT_EQ(ui.messages.last().explanation, "It holds a show download that has not finished.");
    auto *folders = new QMimeData;
    folders->setUrls({QUrl::fromLocalFile(crashed)});
    platform::DragItem folderDrag(folders);
    EXPECT_FALSE(QVProjectListBox::ShouldAcceptDrag(folderDrag));
    navigator->ProjectList_DropObject(folderDrag);
    delete folders;
    EXPECT_EQ(navigator->ProjectList()->ListCount(), 0);
    EXPECT_TRUE(EditorWindows().isEmpty());

    // The show's row dropped on the offline list: downloaded to the desktop, where the crash's folder was.
    auto *row = new QMimeData;
    row->setData("qv2.show", QByteArray("QV2-5") + char(30) + "shows/Demo/");
    platform::DragItem rowDrag(row);
    navigator->ProjectList_DropObject(rowDrag);
    delete row;
    QPointer<DownloadShowWindow> window = WindowUp<DownloadShowWindow>(navigator);
    ASSERT_TRUE(window);
    window->closeDelayMs = 0;
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }, 15000));
    QMap<QString, QByteArray> left = DownloadedTree(desktop.path());
    EXPECT_TRUE(left.remove(".Other.incomplete-download-R2d2C3.lock")) << "the running download's lock stays";
    EXPECT_EQ(left, (QMap<QString, QByteArray>{{"Demo/", {}},
                                                {"Demo/show.cfg", "name = \"Demo\";\n"},
                                                {"Demo/cues/", {}},
                                                {"Demo/cues/c1.cue", "C1"},
                                                {".Other.incomplete-download-R2d2C3/", {}},
                                                {".Other.incomplete-download-R2d2C3/cues/", {}}}));
    ASSERT_EQ(navigator->ProjectList()->ListCount(), 1);
    EXPECT_EQ(navigator->ProjectList()->Cell(0, 0), "Demo");
    EXPECT_EQ(ui.CountOf("message"), 1) << ui.LastMessage().toStdString();
}

TEST_F(TransferTest, ProjectsDroppedOnADeviceAreUploadedAndFoldersWithoutAShowAreSkipped)
{
    QTemporaryDir root;
    WriteShow(root.path() + "/Gala");
    QFile extra(root.path() + "/Gala/notes.txt");
    ASSERT_TRUE(extra.open(QIODevice::WriteOnly));
    extra.write("n");
    extra.close();
    QDir(root.path()).mkpath("NoShow");
    WriteShow(root.path() + "/Second");
    NavigatorWindow *navigator = Navigator();
    QVDeviceListBox *list = navigator->DeviceList();
    SetUpIdentity(device).model = 160;
    navigator->AddBrevantToList(device, false);
    navigator->Timer()->stop();
    ScriptedUi &ui = ScriptedUi::Instance();

    auto *data = new QMimeData;
    data->setData("qv2.project", (root.path() + "/Gala").toUtf8());
    data->setUrls({QUrl::fromLocalFile(root.path() + "/NoShow"), QUrl::fromLocalFile(root.path() + "/Second")});
    platform::DragItem drag(data);
    list->dropHighlightBrevant = device.get();
    navigator->DeviceList_DropObject(drag);
    EXPECT_EQ(list->dropHighlightBrevant, nullptr);
    // The drop has been answered with the first upload under way in its window; the rest wait for it.
    UploadShowWindow *first = WindowUp<UploadShowWindow>(navigator);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->ShowName(), "Gala");
    EXPECT_EQ(ui.beeps, 0);
    QStringList shown;
    ASSERT_TRUE(waitUntil(
        [&] {
            const QList<UploadShowWindow *> windows = navigator->findChildren<UploadShowWindow *>();
            int up = 0;
            for (UploadShowWindow *window : windows) {
                if (!window->isVisible())
                    continue;
                ++up;
                if (!shown.contains(window->ShowName()))
                    shown << window->ShowName();
            }
            EXPECT_LE(up, 1) << "one upload at a time";
            return windows.isEmpty() && server.Exists("shows/Second/show.cfg");
        },
        15000));
    EXPECT_EQ(shown, QStringList({"Gala", "Second"}));
    EXPECT_EQ(server.ReadFile("shows/Gala/show.cfg"), "name = \"x\";\n");
    EXPECT_EQ(server.ReadFile("shows/Gala/notes.txt"), "n");
    EXPECT_FALSE(server.Exists("shows/NoShow"));
    EXPECT_EQ(ui.beeps, 1) << "the folder without a show";

    // Over no device: one beep per item, nothing uploaded.
    ui.Reset();
    navigator->DeviceList_DropObject(drag);
    EXPECT_EQ(ui.beeps, 3);
    delete data;
}

TEST_F(TransferTest, RenamingTheActiveShowAsksMovesItsFolderAndFollowsItEverywhere)
{
    FakeDevice fake;
    const auto commands = [&fake] {
        QList<QByteArray> sent;
        for (const QByteArray &target : fake.Targets())
            if (target.startsWith("/exe.cgi"))
                sent << target;
        return sent;
    };
    NavigatorWindow *navigator = Navigator();
    // The device names its active show in a letter case of its own; the card ignores case.
    device->RunningShowChanged("shows/DEMO/");
    server.WriteFile("shows/Second/show.cfg", "x");
    QVDeviceListBox *list = navigator->DeviceList();
    ASSERT_NO_FATAL_FAILURE(ListTheDevicesShows(fake, navigator));
    ASSERT_TRUE(commands().isEmpty());
    ScriptedUi &ui = ScriptedUi::Instance();
    // Device > Rename Show… on the show's row, clicked, the new name typed over the old and taken
    // with Return.
    const auto rename = [&](const QString &show, const QString &typed) {
        Focus(list);
        UserChoices::ClickListRow(list, list->FindShowForDevice(device.get(), show));
        Choose(navigator, "Device", "Rename Show…");
        if (testing::Test::HasFatalFailure())
            return;
        RenameShowWindow *sheet = SheetUp<RenameShowWindow>(navigator);
        ASSERT_TRUE(sheet);
        ASSERT_EQ(sheet->NameField()->text(), show);
        QTest::keyClick(sheet->NameField(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(sheet->NameField(), typed);
        QTest::keyClick(sheet->NameField(), Qt::Key_Return);
    };

    ui.messageAnswers.enqueue(MessageAnswer::Cancel);
    ASSERT_NO_FATAL_FAILURE(rename("Demo", "Gala"));
    EXPECT_EQ(ui.LastMessage(), "Do you want to rename the currently active show file?");
    ASSERT_TRUE(DeviceSettled(*device));
    EXPECT_TRUE(server.Exists("shows/Demo/show.cfg")) << "Cancel moves nothing";

    ui.messageAnswers.enqueue(MessageAnswer::Action);
    ASSERT_NO_FATAL_FAILURE(rename("Demo", "Gala"));
    ASSERT_TRUE(waitUntil([&] { return device->Identity().activeShowPath == "shows/Gala/"; }));
    EXPECT_TRUE(server.Exists("shows/Gala/show.cfg"));
    EXPECT_FALSE(server.Exists("shows/Demo"));
    ASSERT_TRUE(waitUntil([&] { return !commands().isEmpty(); }));
    ASSERT_TRUE(DeviceSettled(*device));
    EXPECT_EQ(commands(), QList<QByteArray>({"/exe.cgi?usr=-1&cmd=LOAD+SHOW+%22Gala%22"}));

    // A show that is not the active one moves without a question, and nothing is reloaded.
    const qsizetype asked = ui.CountOf("message");
    ASSERT_NO_FATAL_FAILURE(rename("Second", "Extra"));
    ASSERT_TRUE(waitUntil([&] { return server.Exists("shows/Extra/show.cfg"); }));
    EXPECT_EQ(ui.CountOf("message"), asked);
    EXPECT_EQ(device->Identity().activeShowPath, "shows/Gala/");
    ASSERT_TRUE(DeviceSettled(*device));
    EXPECT_EQ(commands().size(), 1);
}

// Device > Rename Show… of "Second" to a name another show has: nothing on the card changes, and the
// user is told, whether the list knows the other show or only the card does, on a card that would
// replace a folder whatever the move asked.
TEST_F(TransferTest, ARenameOntoAnotherShowIsRefusedAndTold)
{
    device->RunningShowChanged("shows/Demo/");
    server.WriteFile("shows/Demo/macros/1.mac", "the active show's macro");
    server.WriteFile("shows/Second/show.cfg", "name = \"Second\";\n");
    NavigatorWindow *navigator = Navigator();
    QVDeviceListBox *list = navigator->DeviceList();
    FakeDevice fake;
    fake.ignoresKeepGuards = true;
    ASSERT_NO_FATAL_FAILURE(ListTheDevicesShows(fake, navigator));
    // Known to the card only: made after the listing.
    server.WriteFile("shows/Third/show.cfg", "name = \"Third\";\n");
    const auto moves = [&fake] {
        QList<FakeDevice::Request> found;
        for (const FakeDevice::Request &r : std::as_const(fake.requests))
            if (r.method == "MOVE" || r.method == "COPY")
                found << r;
        return found;
    };
    const auto cardUnchanged = [&] {
        EXPECT_EQ(server.ReadFile("shows/Demo/macros/1.mac"), "the active show's macro");
        EXPECT_EQ(server.ReadFile("shows/Demo/cues/c1.cue"), "C1");
        EXPECT_EQ(server.ReadFile("shows/Second/show.cfg"), "name = \"Second\";\n");
        EXPECT_EQ(server.ReadFile("shows/Third/show.cfg"), "name = \"Third\";\n");
    };
    ScriptedUi &ui = ScriptedUi::Instance();

    list->setSelectedRow(list->FindShowForDevice(device.get(), "Second"));
    ASSERT_NO_FATAL_FAILURE(Choose(navigator, "Device", "Rename Show…"));
    QPointer<RenameShowWindow> sheet = WindowUp<RenameShowWindow>(navigator);
    ASSERT_TRUE(sheet);
    // The list's show, in its own spelling and in another letter case, as the card compares names.
    for (const char *typed : {"Demo", "dEMO"}) {
        SCOPED_TRACE(typed);
        ui.Reset();
        QTest::keyClick(sheet->NameField(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(sheet->NameField(), typed);
        ASSERT_TRUE(sheet->OKButton()->isEnabled());
        QTest::keyClick(sheet->NameField(), Qt::Key_Return);
        EXPECT_EQ(ui.LastMessage(), "A show with that name already exists.");
        EXPECT_EQ(ui.CountOf("message"), 1);
        ASSERT_TRUE(sheet && sheet->isVisible()) << "the sheet stays up with what was typed";
        EXPECT_EQ(sheet->NameField()->text(), typed);
    }
    ASSERT_TRUE(DeviceSettled(*device));
    EXPECT_TRUE(moves().isEmpty());
    cardUnchanged();

    // A show the list does not know yet: the name is looked for on the card, found, and kept.
    ui.Reset();
    const qsizetype before = fake.requests.size();
    QTest::keyClick(sheet->NameField(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(sheet->NameField(), "Third");
    QTest::keyClick(sheet->NameField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") > 0; }));
    EXPECT_EQ(ui.LastMessage(), "The show \"Second\" could not be renamed.");
    EXPECT_EQ(ui.messages.last().explanation,
              "A show named \"Third\" is on the card already, one the list did not show: it was kept, and nothing "
              "was renamed.");
    ASSERT_TRUE(DeviceSettled(*device));
    EXPECT_TRUE(moves().isEmpty());
    int looked = 0;
    for (qsizetype i = before; i < fake.requests.size(); ++i)
        looked += fake.requests[i].method == "GET" && fake.requests[i].target == "/sdcard/shows/Third/";
    EXPECT_EQ(looked, 1);
    EXPECT_EQ(ui.CountOf("message"), 1) << "told once";
    cardUnchanged();
    ASSERT_TRUE(waitUntil([&] { return list->FindShowForDevice(device.get(), "Third") >= 0; }))
        << "the show that kept its name is listed";

    // A name nothing holds: the show moves there.
    ui.Reset();
    if (!sheet) {
        list->setSelectedRow(list->FindShowForDevice(device.get(), "Second"));
        ASSERT_NO_FATAL_FAILURE(Choose(navigator, "Device", "Rename Show…"));
        sheet = WindowUp<RenameShowWindow>(navigator);
        ASSERT_TRUE(sheet);
    }
    QTest::keyClick(sheet->NameField(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(sheet->NameField(), "Fourth");
    QTest::keyClick(sheet->NameField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return server.Exists("shows/Fourth/show.cfg"); }));
    ASSERT_TRUE(DeviceSettled(*device));
    EXPECT_EQ(server.ReadFile("shows/Fourth/show.cfg"), "name = \"Second\";\n");
    EXPECT_FALSE(server.Exists("shows/Second"));
    EXPECT_EQ(server.ReadFile("shows/Third/show.cfg"), "name = \"Third\";\n");
    EXPECT_EQ(ui.CountOf("message"), 0) << ui.LastMessage().toStdString();
}

// Device > Rename Show… of a show another client took off the card: the user is told that it was
// not found, nothing on the card changes, and the list no longer shows it.
TEST_F(TransferTest, ARenameOfAShowTakenOffTheCardIsToldAndLeavesTheList)
{
    server.WriteFile("shows/Second/show.cfg", "name = \"Second\";\n");
    NavigatorWindow *navigator = Navigator();
    // The device stays listed while the test runs, whatever its polls: only a new listing of the
    // card may take its show rows away.
    navigator->Timer()->stop();
    QVDeviceListBox *list = navigator->DeviceList();
    FakeDevice fake;
    ASSERT_NO_FATAL_FAILURE(ListTheDevicesShows(fake, navigator));
    ASSERT_TRUE(QDir(server.SdCard() + "/shows/Second").removeRecursively());
    ScriptedUi &ui = ScriptedUi::Instance();
    ui.Reset();
    Focus(list);
    UserChoices::ClickListRow(list, list->FindShowForDevice(device.get(), "Second"));
    ASSERT_NO_FATAL_FAILURE(Choose(navigator, "Device", "Rename Show…"));
    RenameShowWindow *sheet = SheetUp<RenameShowWindow>(navigator);
    ASSERT_TRUE(sheet);
    QTest::keyClick(sheet->NameField(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(sheet->NameField(), "Fourth");
    QTest::keyClick(sheet->NameField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") > 0; }));
    EXPECT_EQ(ui.LastMessage(), "The show \"Second\" could not be renamed.");
    EXPECT_EQ(ui.messages.last().explanation, DeviceErrorText(DeviceCodes::NotFound));
    ASSERT_TRUE(waitUntil([&] { return list->FindShowForDevice(device.get(), "Second") < 0; }))
        << "the list still shows a show the card no longer holds";
    ASSERT_TRUE(DeviceSettled(*device));
    EXPECT_EQ(ui.CountOf("message"), 1) << "told once";
    EXPECT_GE(list->FindShowForDevice(device.get(), "Demo"), 0);
    EXPECT_FALSE(server.Exists("shows/Fourth"));
}

// What the program learns of a show the card no longer holds reaches the Navigator's list: a window
// that finds its show's folder gone closes and the show leaves the list; an open that finds no
// settings file has the device's shows listed again, which leaves out a show whose folder has gone
// and keeps one whose folder is still there. The failed open is told over the Navigator.
TEST_F(TransferTest, AShowTheProgramFindsGoneLeavesTheNavigatorsList)
{
    enum class Found { ByItsWindow, ByOpening };
    const struct {
        const char *label;
        Found found;
        bool folderGoes; // else only its settings file
        bool listed;     // the show's row at the end
        int listings;    // of the device's shows: the window's check of its folder, which the Navigator shows
    } cases[] = {
        {"a window finds its folder gone", Found::ByItsWindow, true, false, 1},
        {"an open finds the folder gone", Found::ByOpening, true, false, 1},
        {"an open finds only the settings gone", Found::ByOpening, false, true, 1},
    };
    NavigatorWindow *navigator = Navigator();
    // Only the program's own requests list the device's shows again while the test runs.
    navigator->Timer()->stop();
    QVDeviceListBox *list = navigator->DeviceList();
    ScriptedUi &ui = ScriptedUi::Instance();
    FakeDevice fake;
    server.WriteFile("shows/Second/show.cfg", "name = \"Second\";\n");
    ASSERT_NO_FATAL_FAILURE(ListTheDevicesShows(fake, navigator));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        server.WriteFile("shows/Second/show.cfg", "name = \"Second\";\n");
        list->UpdateShowListForBrevant(device.get());
        ASSERT_TRUE(waitUntil([&] { return list->FindShowForDevice(device.get(), "Second") >= 0; }));
        ASSERT_TRUE(DeviceSettled(*device));
        ui.Reset();
        QPointer<EditorWindow> window;
        if (c.found == Found::ByItsWindow) {
            Focus(list);
            UserChoices::DoubleClickListRow(list, list->FindShowForDevice(device.get(), "Second"));
            ASSERT_TRUE(waitUntil([] { return !EditorWindows().isEmpty(); }, 15000));
            window = EditorWindows().first();
            ASSERT_TRUE(DeviceSettled(*device));
        }
        const QString card = server.SdCard() + "/shows/Second";
        ASSERT_TRUE(c.folderGoes ? QDir(card).removeRecursively() : QFile::remove(card + "/show.cfg"));
        const qsizetype listingsBefore = fake.Targets("/sdcard/shows/").count("/sdcard/shows/");
        if (c.found == Found::ByItsWindow) {
            // A settings page reads the show's settings file, which is gone with its folder.
            ASSERT_TRUE(EditorWindowTesting::ClickItem(window, "General", "SETTINGS"));
            ASSERT_TRUE(waitUntil([&] { return window.isNull(); }, 15000));
            ASSERT_EQ(ui.messages.size(), 1);
            EXPECT_EQ(ui.messages.first().message,
                      "This window must close because the show \"Second\" is no longer on \"Rack\".");
        } else {
            Focus(list);
            UserChoices::DoubleClickListRow(list, list->FindShowForDevice(device.get(), "Second"));
            ASSERT_TRUE(waitUntil([&] { return ui.messages.size() == 1; }, 15000));
            EXPECT_EQ(ui.messages.first().message, "The show \"Second\" could not be opened.");
            EXPECT_EQ(ui.messages.first().explanation, DeviceErrorText(DeviceCodes::NotFound));
            EXPECT_EQ(ui.messageWindows.first(), navigator) << "told over the Navigator";
            EXPECT_TRUE(EditorWindows().isEmpty());
        }
        // The device's shows are listed again, and the list shows what that listing found.
        const auto listings = [&] { return fake.Targets("/sdcard/shows/").count("/sdcard/shows/") - listingsBefore; };
        EXPECT_TRUE(waitUntil([&] { return listings() >= c.listings; }, 15000));
        ASSERT_TRUE(DeviceSettled(*device));
        EXPECT_EQ(listings(), c.listings);
        EXPECT_EQ(list->FindShowForDevice(device.get(), "Second") >= 0, c.listed);
        EXPECT_GE(list->FindShowForDevice(device.get(), "Demo"), 0);
        EXPECT_EQ(ui.messages.size(), 1) << ui.LastMessage().toStdString();
    }
}

// Where a show is named on a device, a character beyond U+00FF is refused as it is typed, named, over
// the sheet, which keeps the rest of what was typed; nothing goes to the device. A name of Latin-1
// letters goes as one escape a letter.
TEST_F(TransferTest, AShowNameBeyondLatin1IsRefusedNamingTheCharacter)
{
    server.WriteFile("shows/Second/show.cfg", "second");
    NavigatorWindow *navigator = Navigator();
    QVDeviceListBox *list = navigator->DeviceList();
    FakeDevice fake;
    ASSERT_NO_FATAL_FAILURE(ListTheDevicesShows(fake, navigator));
    fake.requests.clear();
    const QString typed = QString::fromUtf8("Gala \u20ac");
    ScriptedUi &ui = ScriptedUi::Instance();

    // Device > Rename Show… of "Second".
    list->setSelectedRow(list->FindShowForDevice(device.get(), "Second"));
    ASSERT_NO_FATAL_FAILURE(Choose(navigator, "Device", "Rename Show…"));
    QPointer<RenameShowWindow> rename = WindowUp<RenameShowWindow>(navigator);
    ASSERT_TRUE(rename);
    UserChoices::Type(rename->NameField(), typed);
    ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == 1; }));
    EXPECT_EQ(ui.LastMessage(), QString::fromUtf8("\"\u20ac\" (U+20AC) was not added to the show's name."));
    EXPECT_EQ(ui.messages.last().explanation,
              QString::fromUtf8("Names on a Brevant hold letters up to \"\u00ff\" (U+00FF)."));
    ASSERT_TRUE(rename && rename->isVisible());
    EXPECT_EQ(rename->NameField()->text(), "Gala ");
    rename->reject();

    // File > New Show… on the device's row.
    ui.Reset();
    list->setSelectedRow(list->RowForDevice(device.get()));
    ASSERT_NO_FATAL_FAILURE(Choose(navigator, "File", "New Show…"));
    QPointer<NewShowWindow> create = WindowUp<NewShowWindow>(navigator);
    ASSERT_TRUE(create);
    UserChoices::Type(create->NameField(), typed);
    ASSERT_TRUE(waitUntil([&] { return ui.CountOf("message") == 1; }));
    EXPECT_EQ(ui.LastMessage(), QString::fromUtf8("\"\u20ac\" (U+20AC) was not added to the show's name."));
    ASSERT_TRUE(create && create->isVisible());
    EXPECT_EQ(create->NameField()->text(), "Gala ");
    ASSERT_TRUE(DeviceSettled(*device));
    // The device's own polls of its status and command context go on meanwhile: only commands count.
    EXPECT_TRUE(fake.Targets("/exe.cgi").isEmpty()) << "nothing goes while the name is typed";

    // The same sheet with a name of Latin-1 letters: the command carries each as one escape.
    create->NameField()->selectAll();
    UserChoices::Type(create->NameField(), QString::fromUtf8("Caf\u00e9 \u00ff"));
    QTest::keyClick(create->NameField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !fake.Targets("/exe.cgi").isEmpty(); }));
    ASSERT_TRUE(DeviceSettled(*device));
    EXPECT_EQ(fake.Targets("/exe.cgi").first(), "/exe.cgi?usr=-1&cmd=NEW+SHOW+%22Caf%E9+%FF%22");
    for (const QByteArray &target : fake.Targets())
        EXPECT_FALSE(target.contains("Gala")) << target.constData();
    EXPECT_TRUE(server.Exists("shows/Second/show.cfg"));
}

// Wherever a show is named on a device, blanks at either end are no part of the name, which is then
// compared as the list and the device compare names; a name longer than the card holds is refused,
// saying the limit, over the sheet, which keeps what was typed. What goes is the name meant.
TEST_F(TransferTest, ShowNamesLoseTheirBlanksAndKeepToTheLengthTheCardHolds)
{
    server.WriteFile("shows/Second/show.cfg", "second");
    NavigatorWindow *navigator = Navigator();
    QVDeviceListBox *list = navigator->DeviceList();
    FakeDevice fake;
    ASSERT_NO_FATAL_FAILURE(ListTheDevicesShows(fake, navigator));
    // Moves the device takes without touching the card: each case starts from the same shows.
    fake.ScriptFile("MOVE", "/sdcard/shows/", FakeDevice::Reply(QByteArray(), 201));
    const QString longest(255, u'x');
    const struct {
        const char *what;
        QString typed;
        QString sent; // the name the device is given; empty: nothing goes
        QString told;
    } cases[] = {
        {"a blank after", "Gala ", "Gala", {}},
        {"blanks around a listed show", "  demo ", {}, "A show with that name already exists."},
        {"the longest name", longest, longest, {}},
        {"one letter more", longest + "y", {}, "A show's name holds at most 255 characters; this one has 256."},
    };
    const auto moves = [&fake] {
        QList<FakeDevice::Request> found;
        for (const FakeDevice::Request &r : std::as_const(fake.requests))
            if (r.method == "MOVE")
                found << r;
        return found;
    };
    const auto commands = [&fake] {
        QList<QByteArray> found;
        for (const QByteArray &target : fake.Targets())
            if (target.startsWith("/exe.cgi"))
                found << target;
        return found;
    };
    ScriptedUi &ui = ScriptedUi::Instance();
    for (const auto &c : cases) {
        for (const bool rename : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (rename ? ", Rename Show" : ", New Show"));
            ui.Reset();
            fake.requests.clear();
            QPointer<QDialog> sheet;
            platform::TextField *field = nullptr;
            Focus(list);
            if (rename) {
                list->setSelectedRow(list->FindShowForDevice(device.get(), "Second"));
                ASSERT_NO_FATAL_FAILURE(Choose(navigator, "Device", "Rename Show…"));
                RenameShowWindow *up = SheetUp<RenameShowWindow>(navigator);
                ASSERT_TRUE(up);
                sheet = up;
                field = up->NameField();
            } else {
                list->setSelectedRow(list->RowForDevice(device.get()));
                ASSERT_NO_FATAL_FAILURE(Choose(navigator, "File", "New Show…"));
                NewShowWindow *up = SheetUp<NewShowWindow>(navigator);
                ASSERT_TRUE(up);
                sheet = up;
                field = up->NameField();
            }
            field->selectAll();
            QApplication::clipboard()->setText(c.typed);
            QTest::keySequence(field, QKeySequence::Paste);
            QTest::keyClick(field, Qt::Key_Return);
            if (!c.told.isEmpty()) {
                EXPECT_EQ(ui.LastMessage(), c.told);
                EXPECT_EQ(ui.CountOf("message"), 1);
                ASSERT_TRUE(sheet && sheet->isVisible()) << "the sheet stays up with what was typed";
                EXPECT_EQ(field->text(), c.typed);
                ASSERT_TRUE(DeviceSettled(*device));
                EXPECT_TRUE(commands().isEmpty());
                EXPECT_TRUE(moves().isEmpty());
                QTest::keyClick(field, Qt::Key_Escape);
                continue;
            }
            ASSERT_TRUE(waitUntil([&] { return !sheet || !sheet->isVisible(); }));
            ASSERT_TRUE(DeviceSettled(*device));
            EXPECT_EQ(ui.CountOf("message"), 0);
            if (rename) {
                ASSERT_EQ(moves().size(), 1);
                EXPECT_EQ(moves()[0].target, "/sdcard/shows/Second/");
                EXPECT_TRUE(moves()[0].headers.value("destination").endsWith("/sdcard/shows/" + c.sent.toUtf8() + "/"))
                    << moves()[0].headers.value("destination").constData();
            } else {
                ASSERT_FALSE(commands().isEmpty());
                EXPECT_EQ(commands()[0], "/exe.cgi?usr=-1&cmd=NEW+SHOW+%22" + c.sent.toUtf8() + "%22");
            }
        }
    }
}

// An offline project renamed to the name of a folder beside it: the folder is kept and the user told.
TEST_F(NavigatorTest, AnOfflineRenameOntoAFolderBesideItIsRefusedAndTold)
{
    QTemporaryDir root;
    WriteShow(root.path() + "/Demo");
    QDir(root.path()).mkpath("Gala");
    QFile mine(root.path() + "/Gala/mine.txt");
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("kept");
    mine.close();
    NavigatorWindow *navigator = Navigator();
    navigator->AddFolderItemToProjectList(root.path() + "/Demo", false);
    Focus(navigator->ProjectList());
    navigator->ProjectList()->setSelectedRow(0);
    ScriptedUi &ui = ScriptedUi::Instance();
    ASSERT_NO_FATAL_FAILURE(Choose(navigator, "Device", "Rename Show…"));
    QPointer<RenameShowWindow> sheet = WindowUp<RenameShowWindow>(navigator);
    ASSERT_TRUE(sheet);
    QTest::keyClicks(sheet->NameField(), "Gala");
    QTest::keyClick(sheet->NameField(), Qt::Key_Return);
    EXPECT_EQ(ui.LastMessage(), "A show with that name already exists.");
    EXPECT_TRUE(sheet && sheet->isVisible());
    EXPECT_TRUE(QFileInfo::exists(root.path() + "/Demo/show.cfg"));
    QFile kept(root.path() + "/Gala/mine.txt");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "kept");
    EXPECT_FALSE(QFileInfo::exists(root.path() + "/Gala/show.cfg"));
    EXPECT_EQ(navigator->ProjectList()->Cell(0, 0), "Demo");
}

TEST_F(TransferTest, AShowRowDragsItsDeviceAndPathAndADeviceRowDoesNotDrag)
{
    NavigatorWindow *navigator = Navigator();
    QVDeviceListBox *list = navigator->DeviceList();
    navigator->AddBrevantToList(device, false);
    const int show = AddShowRow(list, device.get(), "Demo");
    platform::DragItem drag;
    EXPECT_FALSE(navigator->DeviceList_DragRow(drag, list->RowForDevice(device.get())));
    EXPECT_TRUE(navigator->DeviceList_DragRow(drag, show));
    EXPECT_EQ(drag.RawData("qv2.show"), QByteArray("QV2-5") + char(30) + "shows/Demo/");
}

// ---- layout ----

TEST_F(NavigatorTest, TheSplitterStaysBetweenItsLimitsAsTheWindowIsResized)
{
    NavigatorWindow *navigator = Navigator();
    SmartSplitter *splitter = navigator->Splitter();
    ASSERT_TRUE(waitUntil([&] { return navigator->Content()->height() == 400; }));
    // The window's edge is dragged: the height changes a few pixels at a time.
    const auto dragTo = [navigator](int height) {
        for (int h = navigator->Content()->height(); h != height; h += h < height ? std::min(10, height - h)
                                                                                    : -std::min(10, h - height)) {
            navigator->SetContentSize(700, h);
            if (!PostedCallsDone())
                return false;
        }
        navigator->SetContentSize(700, height);
        return waitUntil([&] { return navigator->Content()->height() == height; });
    };
    const struct {
        int height;
        int max;
    } sizes[] = {{400, 284}, {300, 184}, {500, 384}};
    for (const auto &s : sizes) {
        ASSERT_TRUE(dragTo(s.height));
        splitter->setPosition(1000);
        EXPECT_EQ(splitter->position(), s.max) << s.height;
        splitter->setPosition(0);
        EXPECT_EQ(splitter->position(), 100) << s.height;
        const QRect list = platform::WindowControls::Bounds(navigator->ProjectList());
        EXPECT_EQ(list.top(), 100 + 32) << "the project list follows the bar";
        EXPECT_EQ(list.bottom() + 1, s.height - 16);
    }
    // A shorter window pulls the bar up.
    splitter->setPosition(384);
    ASSERT_TRUE(dragTo(300));
    EXPECT_EQ(splitter->position(), 184);
    EXPECT_GE(navigator->ProjectList()->height(), 68);
    EXPECT_EQ(platform::WindowControls::Bounds(navigator->OnlineNoItemsLabel()).top(), 64);
    EXPECT_EQ(PreferencesModule::Preferences->IntegerValue("SplitterPositionNav", -1), -1)
        << "only the user's drags are stored";
}

TEST_F(NavigatorTest, SizeSplitterAndColumnWidthsComeBack)
{
    NavigatorWindow *navigator = Navigator();
    ASSERT_TRUE(waitUntil([&] { return navigator->Content()->height() == 400; }));
    EXPECT_EQ(navigator->Content()->width(), 700);
    navigator->SetContentSize(650, 320);
    ASSERT_TRUE(waitUntil([&] { return navigator->Content()->height() == 320; }));
    navigator->DeviceList()->SetColumnWidths("10%,20%,20%,20%,15%,15%");
    PreferencesModule::Preferences->SetIntegerValue("SplitterPositionNav", 150);
    UiTesting::CloseAllWindows();
    EXPECT_FALSE(NavigatorWindow::Exists());
    EXPECT_EQ(PreferencesModule::Preferences->IntegerValue("NavigatorPreferredWidth", -1), 650);
    EXPECT_EQ(PreferencesModule::Preferences->IntegerValue("NavigatorPreferredHeight", -1), 320);

    navigator = Navigator();
    ASSERT_TRUE(waitUntil([&] { return navigator->Content()->height() == 320; }));
    EXPECT_EQ(navigator->Content()->width(), 650);
    EXPECT_EQ(navigator->Splitter()->position(), 150);
    EXPECT_EQ(navigator->DeviceList()->ColumnWidths(), "10%,20%,20%,20%,15%,15%");
    EXPECT_EQ(navigator->ProjectList()->ColumnWidths(), "31%,69%");
    EXPECT_EQ(navigator->windowTitle(), "Brevant Navigator");
}

TEST_F(NavigatorTest, TheFocusRingFramesTheFocusedList)
{
    NavigatorWindow *navigator = Navigator();
    Focus(navigator->DeviceList());
    ASSERT_TRUE(navigator->DeviceFocusRing()->isVisible());
    EXPECT_FALSE(navigator->ProjectFocusRing()->isVisible());
    const QImage image = navigator->Content()->grab().toImage();
    image.save(TestOutputFolder(QStringLiteral("test-pictures")) + "/navigator-focus-ring.png");
    const QColor ring(0x94, 0xC2, 0xF3);
    // The 3-pixel frame around the device list, and none around the project list.
    EXPECT_EQ(QColor(image.pixel(14, 100)), ring);
    EXPECT_EQ(QColor(image.pixel(685, 100)), ring);
    EXPECT_EQ(QColor(image.pixel(300, 30)), ring);
    EXPECT_NE(QColor(image.pixel(14, 300)), ring);
    Focus(navigator->ProjectList());
    EXPECT_FALSE(navigator->DeviceFocusRing()->isVisible());
    EXPECT_TRUE(navigator->ProjectFocusRing()->isVisible());
}

} // namespace
