/*
 * Tests the two network monitor windows against real UDP traffic kept on the loopback interface.
 * The fixture gives discovery and each monitor a port of its own before a test opens any window,
 * and puts the shared static and application settings back afterwards. One test counts windows
 * after repeated menu commands and reopens a closed one. The other runs in a fixed order: a fake
 * device must be listed in the navigator first, because both monitors are then expected to show
 * its name beside the address that their traffic came from.
 */
#include <QApplication>
#include <QNetworkInterface>
#include <QProcess>
#include <QTest>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include "FakeDevice.h"
#include "NpmSACNSender.h"
#include "ScriptedUi.h"
#include "UiTesting.h"
#include "WaitUntil.h"
#include "app/App.h"
#include "app/NavigatorWindow.h"
#include "app/QVDeviceListBox.h"
#include "controls/UniverseVisualizer.h"
#include "device/Brevant.h"
#include "live/MerrowMonitorWindow.h"
#include "live/SACNMonitorWindow.h"
#include "platform/ListBox.h"
#include "platform/MenuDispatcher.h"

using UiTesting::TheApp;

namespace {
// Binding to port 0 lets the system choose an unused port. The probe closes on return, which
// releases the number for whoever binds it next.
quint16 MonitorsFreeUdpPort()
{
    QUdpSocket probe;
    EXPECT_TRUE(probe.bind(QHostAddress::AnyIPv4, 0));
    return probe.localPort();
}

// The fields of a controller's discovery reply after "#PING", from 127.0.0.1.
QByteArray MonitorsDiscoveryReply(const QString &name)
{
    const QStringList fields = {"SN-MON", "127.0.0.1", "3.1.5", name, "255.0.0.0", "0.0.0.0", "0", "160", "0",
                                "12:00", "N", "shows/Demo/", "1", "1", "", "", "0", "", ""};
    return ("#PING|" + fields.join('|')).toUtf8();
}

// "lo" is the Linux name of the loopback interface; where no interface has that name, Qt returns
// an invalid one.
QList<QNetworkInterface> MonitorsLoopback()
{
    return {QNetworkInterface::interfaceFromName(QStringLiteral("lo"))};
}

class NetworkMonitorsTest : public testing::Test {
protected:
    void SetUp() override
    {
        UiTesting::CloseAllWindows();
        UiTesting::FreshPreferences();
        ScriptedUi::Instance().Reset();
        // The whole endpoint is copied before its port changes, so TearDown can restore it in one
        // assignment.
        savedDiscovery = TheApp().discovery;
        TheApp().discovery.port = MonitorsFreeUdpPort();
        savedReachable = TheApp().internetIsReachable;
        TheApp().internetIsReachable = false;
        savedSACN = SACNMonitorWindow::sEndpoint;
        savedMerrow = MerrowMonitorWindow::sEndpoint;
        SACNMonitorWindow::sEndpoint.port = MonitorsFreeUdpPort();
        SACNMonitorWindow::sEndpoint.interfaceAddress = QHostAddress(QHostAddress::LocalHost);
        MerrowMonitorWindow::sEndpoint.port = MonitorsFreeUdpPort();
        MerrowMonitorWindow::sEndpoint.interfaceAddress = QHostAddress(QHostAddress::LocalHost);
    }
    void TearDown() override
    {
        // Windows close while the test's endpoints are still in place; the saved ones come back
        // only after that.
        ScriptedUi::Instance().CloseWindows([] { UiTesting::CloseAllWindows(); });
        TheApp().discovery = savedDiscovery;
        TheApp().internetIsReachable = savedReachable;
        SACNMonitorWindow::sEndpoint = savedSACN;
        MerrowMonitorWindow::sEndpoint = savedMerrow;
        ScriptedUi::Instance().Reset();
        // Objects passed to deleteLater normally wait for an event loop. Delivering their
        // deletions here keeps them from living on into the next test.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Presses Cmd+Shift+Option and key in the front window, as the user would.
    static void PressShortcut(QWidget *window, Qt::Key key)
    {
        // Activation is asynchronous, hence the wait before the key. A failed assertion here
        // leaves only this helper, so callers check for themselves that the window exists.
        window->activateWindow();
        ASSERT_TRUE(waitUntil([window] { return QApplication::activeWindow() == window; }));
        QTest::keyClick(window, key, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    }

    DiscoveryEndpoint savedDiscovery;
    bool savedReachable = false;
    SACNMonitorWindow::Endpoint savedSACN;
    MerrowMonitorWindow::Endpoint savedMerrow;
};

// Finds the first row whose first column equals the text exactly. An empty list or no match gives
// -1, so callers can poll for a result of at least 0.
int MonitorsRowOf(const platform::ListBox *list, const QString &text)
{
    for (int row = 0; row < list->ListCount(); ++row)
        if (list->Cell(row, 0) == text)
            return row;
    return -1;
}
} // namespace

TEST_F(NetworkMonitorsTest, TheMenuItemsOpenOneWindowEach)
{
    for (int twice = 0; twice < 2; ++twice) {
        EXPECT_TRUE(platform::MenuDispatcher::Dispatch("DiagnosticsSACN", nullptr));
        EXPECT_TRUE(platform::MenuDispatcher::Dispatch("DiagnosticsMerrow", nullptr));
    }
    int sacn = 0, merrow = 0;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        // Each comparison adds 0 or 1, and a hidden window counts as 0.
        sacn += qobject_cast<SACNMonitorWindow *>(w) != nullptr && w->isVisible();
        merrow += qobject_cast<MerrowMonitorWindow *>(w) != nullptr && w->isVisible();
    }
    EXPECT_EQ(sacn, 1);
    EXPECT_EQ(merrow, 1);
    SACNMonitorWindow::Instance()->close();
    // The window may outlast close(), so reopening waits until it is gone; otherwise the countdown
    // below might be read from the old window.
    ASSERT_TRUE(waitUntil([] { return !SACNMonitorWindow::Exists(); }));
    EXPECT_TRUE(platform::MenuDispatcher::Dispatch("DiagnosticsSACN", nullptr));
    EXPECT_TRUE(SACNMonitorWindow::Exists());
    EXPECT_EQ(SACNMonitorWindow::Instance()->DiscoveryCountdown(1), 3);
}

TEST_F(NetworkMonitorsTest, BothMonitorsHearADeviceOfTheNavigatorByName)
{
    FakeDevice device;
    ASSERT_TRUE(device.StartDiscoveryResponder(TheApp().discovery.group, TheApp().discovery.port,
                                               MonitorsDiscoveryReply("Stage Left")));
    NavigatorWindow *navigator = NavigatorWindow::Instance();
    // Set before the wait below, so that the navigator looks for devices on loopback, where the
    // fake one answers.
    navigator->networkInterfaces = [] { return MonitorsLoopback(); };
    ASSERT_TRUE(waitUntil([&] { return navigator->DeviceList()->FindBrevantByIPAddress("127.0.0.1"); }, 6000));

    PressShortcut(navigator, Qt::Key_S);
    ASSERT_TRUE(SACNMonitorWindow::Exists());
    SACNMonitorWindow *sacn = SACNMonitorWindow::Instance();
    // The published npm sender, written apart from the program, with raw levels.
    ASSERT_TRUE(NpmSACNSender::Installed()) << "tools/setup.sh installs it in "
                                            << NpmSACNSender::PackageFolder().toStdString();
    QProcess sender;
    NpmSACNSender::Start(sender, SACNMonitorWindow::sEndpoint.port, 5, "Front of House", QByteArray(512, char(200)), 30);
    ASSERT_TRUE(sender.waitForStarted());
    platform::ListBox *universes = sacn->UniverseList();
    ASSERT_TRUE(waitUntil([&] { return MonitorsRowOf(universes, "5") >= 0; }, 15000));
    const int row = MonitorsRowOf(universes, "5");
    EXPECT_EQ(universes->RowTag(row).toInt(), 1);
    sacn->show();
    // Rows are 18 pixels high below the heading. For row 2 the click lands 36 + 8 = 44 pixels
    // below the heading and 8 + 30 = 38 right of the column's left edge: past the 18-pixel square
    // but in the same row. Scrolling to 0 makes the row index match its place on screen.
    const QRect cell(universes->ColumnLeft(0), universes->HeadingHeight() + 18 * row, 18, 18);
    universes->SetScrollPosition(0);
    QTest::mouseClick(universes->viewport(), Qt::LeftButton, {}, cell.center() + QPoint(30, 0));
    EXPECT_EQ(sacn->DisplayedUniverse(), 5);
    ASSERT_TRUE(waitUntil([&] { return sacn->SourceList()->ListCount() == 1; }));
    EXPECT_EQ(sacn->SourceList()->Cell(0, 0), "127.0.0.1 (Stage Left)");
    // The only source is already selected, though the test clicked nothing in this list.
    EXPECT_EQ(sacn->SourceList()->ListIndex(), 0);
    EXPECT_EQ(sacn->SourceList()->Cell(0, 3), "Front of House");
    ASSERT_TRUE(waitUntil([&] { return sacn->ChannelsField()->text() == "512"; }));
    EXPECT_EQ(sacn->Visualizer()->data(), QByteArray(512, char(200)));
    const QImage bars = sacn->Visualizer()->grab().toImage();
    // Level 200 reaches 25 pixels up from the base line at y 36, for every channel.
    for (int x : {2, 100, 513}) {
        // With the bar 25 pixels tall, y 16 lies 20 above the base and is inside it, while y 6
        // lies 30 above and is clear of it.
        EXPECT_EQ(bars.pixelColor(x, 36 - 20), QColor(0, 0, 0)) << x;
        EXPECT_NE(bars.pixelColor(x, 36 - 30), QColor(0, 0, 0)) << x;
    }
    sender.kill();
    sender.waitForFinished();

    PressShortcut(navigator, Qt::Key_C);
    ASSERT_TRUE(MerrowMonitorWindow::Exists());
    MerrowMonitorWindow *merrow = MerrowMonitorWindow::Instance();
    QUdpSocket hub;
    ASSERT_TRUE(hub.bind(QHostAddress::AnyIPv4, 0));
    // Qt needs the socket bound before this call. Multicast must leave through loopback, because
    // the monitor's interface address is the local host.
    hub.setMulticastInterface(QNetworkInterface::interfaceFromName(QStringLiteral("lo")));
    hub.writeDatagram("xBD0A0310FF", MerrowMonitorWindow::sEndpoint.group, MerrowMonitorWindow::sEndpoint.port);
    ASSERT_TRUE(waitUntil([&] { return merrow->EventList()->ListCount() == 1; }));
    EXPECT_EQ(merrow->EventList()->Cell(0, 1), "P~Press");
    // The datagram carries no device name, so "Stage Left" has to come from the device found
    // earlier, matched by the sender's address.
    EXPECT_EQ(merrow->EventList()->Cell(0, 5), "Stage Left [127.0.0.1]");
}
