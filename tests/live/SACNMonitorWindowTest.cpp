#include <QApplication>
#include <QNetworkInterface>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include "MonitorWindowTesting.h"
#include "NpmSACNSender.h"
#include "SACNWire.h"
#include "WaitUntil.h"
#include "controls/UniverseVisualizer.h"
#include "live/MonitorDeviceNames.h"
#include "live/SACNMonitorWindow.h"
#include "platform/ListBox.h"
#include "platform/MulticastReceiver.h"
#include "platform/PopupMenu.h"

namespace {
class SACNMonitorWindowTest : public MonitorWindowTest<SACNMonitorWindow> {
protected:
    // The test ticks.
    void AdjustEndpoint(SACNMonitorWindow::Endpoint &endpoint) override { endpoint.tickMs = 0; }

    void Send(int group, const QByteArray &bytes)
    {
        ASSERT_EQ(sender.writeDatagram(bytes, SACNMonitorWindow::UniverseGroup(group), port), bytes.size());
    }
    void Send(const SACNWire::DataPacket &packet) { Send(packet.universe, SACNWire::Bytes(packet)); }

    void Tick(int times)
    {
        for (int i = 0; i < times; ++i)
            window->DiscoveryTimerAction();
    }

    QList<int> Probed() const
    {
        QList<int> probed;
        for (int u = 1; u <= 32; ++u) {
            if (window->DiscoveryCountdown(u) > 0) {
                probed.append(u);
                EXPECT_TRUE(window->DiscoverySocket()->HasJoined(SACNMonitorWindow::UniverseGroup(u))) << u;
            }
        }
        EXPECT_EQ(window->DiscoverySocket()->JoinedGroups().size(), probed.size());
        return probed;
    }

    static QList<int> Range(int first, int last)
    {
        QList<int> list;
        for (int u = first; u <= last; ++u)
            list.append(u);
        return list;
    }

    int UniverseRow(int universe) const
    {
        for (int row = 0; row < window->UniverseList()->ListCount(); ++row)
            if (window->UniverseList()->Cell(row, 0) == QString::number(universe))
                return row;
        return -1;
    }

    // Lists universe as found by a discovery packet and displays it.
    void Display(int universe)
    {
        SACNWire::DataPacket found;
        found.universe = uint16_t(universe);
        window->DiscoveryDatagram(SACNWire::Bytes(found));
        const int row = UniverseRow(universe);
        ASSERT_GE(row, 0);
        window->UniverseList()->SetListIndex(row);
        ASSERT_EQ(window->DisplayedUniverse(), universe);
    }

};

int SACNCountPixels(const QImage &picture, const QColor &colour)
{
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            n += picture.pixelColor(x, y) == colour;
    return n;
}
} // namespace

TEST_F(SACNMonitorWindowTest, OpensWithNothingShownAndTheFirstEightProbed)
{
    EXPECT_EQ(SACNMonitorWindow::Instance(), window.data());
    EXPECT_EQ(window->windowTitle(), "sACN Network Monitor");
    EXPECT_EQ(window->minimumSize(), QSize(600, 350));
    EXPECT_EQ(window->SourceLabel()->text(), "No sACN Universe Selected");
    EXPECT_EQ(window->ChannelsField()->text(), "");
    EXPECT_EQ(window->StartCodesField()->text(), "");
    EXPECT_EQ(window->UpdateRateField()->text(), "");
    EXPECT_EQ(window->PopupMenu1()->currentText(), "Bar Graph");
    EXPECT_TRUE(window->Visualizer()->data().isNull());
    EXPECT_EQ(window->UniverseList()->ListCount(), 0);
    EXPECT_EQ(window->SourceList()->ListCount(), 0);
    EXPECT_EQ(window->SourceList()->Heading(2), "Seq. #");
    EXPECT_EQ(window->DisplayedSource(), -1);
    EXPECT_EQ(Probed(), Range(1, 8));
    EXPECT_EQ(window->DiscoveryCountdown(1), 3);
    EXPECT_TRUE(window->UniverseSocket()->JoinedGroups().isEmpty());
}

TEST_F(SACNMonitorWindowTest, WithoutTrafficUniversesAreProbedEightAtATime)
{
    Tick(2);
    EXPECT_EQ(Probed(), Range(1, 8));
    Tick(1);
    EXPECT_EQ(Probed(), Range(9, 16));
    Tick(1);
    EXPECT_EQ(Probed(), Range(9, 16));
    Tick(1);
    EXPECT_EQ(Probed(), Range(17, 24));
    Tick(2);
    EXPECT_EQ(Probed(), Range(25, 32));
    Tick(2);
    EXPECT_EQ(Probed(), Range(1, 8));
    EXPECT_EQ(window->DiscoveryCountdown(1), 3);
    Tick(2);
    EXPECT_EQ(Probed(), Range(1, 8));
    EXPECT_EQ(window->UniverseList()->ListCount(), 0);
}

TEST_F(SACNMonitorWindowTest, AProbedUniverseWithTrafficIsFoundThenSilent)
{
    SACNWire::DataPacket packet;
    packet.universe = 3;
    Send(packet);
    ASSERT_TRUE(waitUntil([&] { return UniverseRow(3) >= 0; }));
    const int row = UniverseRow(3);
    EXPECT_EQ(window->UniverseList()->RowTag(row).toInt(), 1);
    EXPECT_EQ(window->DiscoveryCountdown(3), 0);
    EXPECT_EQ(window->DiscoveryCountdown(9), 3); // the next in turn started at once
    window->show();
    EXPECT_GT(SACNCountPixels(window->UniverseList()->grab().toImage(), QColor(0, 255, 0)), 50);

    // Probed again in its turn, now silent: it keeps its row and turns red.
    int ticks = 0;
    while (window->UniverseList()->RowTag(row).toInt() == 1 && ticks < 40) {
        Tick(1);
        ++ticks;
    }
    EXPECT_LT(ticks, 40);
    EXPECT_EQ(window->UniverseList()->ListCount(), 1);
    EXPECT_EQ(window->UniverseList()->RowTag(row).toInt(), 0);
    const QImage silent = window->UniverseList()->grab().toImage();
    EXPECT_GT(SACNCountPixels(silent, QColor(255, 0, 0)), 50);
    EXPECT_EQ(SACNCountPixels(silent, QColor(0, 255, 0)), 0);
}

TEST_F(SACNMonitorWindowTest, PacketsOutsideTheProbeOrOfOtherKindsAreHandledApart)
{
    SACNWire::DataPacket packet;
    packet.universe = 20; // not being probed
    window->DiscoveryDatagram(SACNWire::Bytes(packet));
    EXPECT_GE(UniverseRow(20), 0);
    EXPECT_EQ(Probed(), Range(1, 8));

    for (int universe : {0, 33, 64, 65535}) {
        packet.universe = uint16_t(universe);
        window->DiscoveryDatagram(SACNWire::Bytes(packet));
    }
    window->DiscoveryDatagram(SACNWire::SyncBytes(2));
    window->DiscoveryDatagram(SACNWire::DiscoveryBytes(2));
    window->DiscoveryDatagram(QByteArray(638, '\xFF'));
    EXPECT_EQ(window->UniverseList()->ListCount(), 1);
    EXPECT_EQ(Probed(), Range(1, 8));
}

TEST_F(SACNMonitorWindowTest, SourcesOfTheDisplayedUniverseAreListedAndShown)
{
    deviceName = "Stage Left";
    Display(5);
    EXPECT_EQ(window->SourceLabel()->text(), "sACN Universe 5:");
    EXPECT_TRUE(window->UniverseSocket()->HasJoined(SACNMonitorWindow::UniverseGroup(5)));

    SACNWire::DataPacket low;
    low.universe = 5;
    low.priority = 100;
    low.sequence = 7;
    low.name = "Desk A";
    for (int i = 0; i < 512; ++i)
        low.levels[i] = char(i % 3 == 0 ? 255 : 0);
    SACNWire::DataPacket high = low;
    high.priority = 200;
    high.name = "Desk B";
    Send(low);
    Send(high);
    platform::ListBox *sources = window->SourceList();
    ASSERT_TRUE(waitUntil([&] { return sources->ListCount() == 2; }));
    EXPECT_EQ(sources->Cell(0, 0), "127.0.0.1 (Stage Left)");
    EXPECT_EQ(sources->Cell(0, 1), "100");
    EXPECT_EQ(sources->Cell(0, 2), "7");
    EXPECT_EQ(sources->Cell(0, 3), "Desk A");
    EXPECT_EQ(sources->Cell(1, 1), "200");
    EXPECT_EQ(sources->Cell(1, 3), "Desk B");
    EXPECT_EQ(sources->ListIndex(), 0);
    EXPECT_EQ(window->DisplayedSource(), 0);
    EXPECT_EQ(window->Visualizer()->data(), low.levels);
    EXPECT_EQ(window->ChannelsField()->text(), "512");
    EXPECT_EQ(window->StartCodesField()->text(), "0");

    // START codes are collected from the choice on: one more of each shows both.
    low.sequence = 8;
    Send(low);
    ASSERT_TRUE(waitUntil([&] { return sources->Cell(0, 2) == "8"; }));
    EXPECT_EQ(window->StartCodesField()->text(), "0");
    // A START code 221 packet: listed, counted as channels, not drawn.
    SACNWire::DataPacket text = low;
    text.startCode = 221;
    text.sequence = 9;
    text.levels = QByteArray(24, '\x11');
    text.name = "Desk A renamed";
    Send(text);
    ASSERT_TRUE(waitUntil([&] { return sources->Cell(0, 2) == "9"; }));
    EXPECT_EQ(sources->Cell(0, 3), "Desk A renamed");
    EXPECT_EQ(window->StartCodesField()->text(), "0, 221");
    EXPECT_EQ(window->ChannelsField()->text(), "24");
    EXPECT_EQ(window->Visualizer()->data(), low.levels);
    EXPECT_EQ(sources->ListCount(), 2);

    // Choosing the other source shows its levels and collects its START codes afresh.
    sources->SetListIndex(1);
    EXPECT_EQ(window->DisplayedSource(), 1);
    EXPECT_EQ(window->StartCodesField()->text(), "0");
}

TEST_F(SACNMonitorWindowTest, TheVisualiserDrawsTheLevelsInBothModes)
{
    Display(5);
    SACNWire::DataPacket packet;
    packet.universe = 5;
    packet.levels = QByteArray(512, '\0');
    packet.levels[0] = char(255); // channel 1 full
    packet.levels[3] = char(255); // the second pixel red
    packet.levels[4] = char(128);
    Send(packet);
    ASSERT_TRUE(waitUntil([&] { return window->ChannelsField()->text() == "512"; }));
    window->show();
    const QImage bars = window->Visualizer()->grab().toImage();
    // Channel 1 is a black line at x 2 from y 36 up by 255 / 8.
    EXPECT_EQ(bars.pixelColor(2, 36), QColor(0, 0, 0));
    EXPECT_EQ(bars.pixelColor(2, 6), QColor(0, 0, 0));
    EXPECT_NE(bars.pixelColor(3, 20), QColor(0, 0, 0));

    window->PopupMenu1()->SetListIndex(1);
    EXPECT_EQ(window->Visualizer()->mode(), UniverseVisualizer::RGBPixels);
    const QImage pixels = window->Visualizer()->grab().toImage();
    EXPECT_EQ(pixels.pixelColor(3, 20), QColor(255, 0, 0));
    EXPECT_EQ(pixels.pixelColor(6, 20), QColor(255, 128, 0));
}

TEST_F(SACNMonitorWindowTest, SwitchingUniversesLeavesTheOldGroupAndEmptiesTheList)
{
    Display(7);
    SACNWire::DataPacket seven;
    seven.universe = 7;
    Send(seven);
    ASSERT_TRUE(waitUntil([&] { return window->SourceList()->ListCount() == 1; }));

    Display(3);
    EXPECT_FALSE(window->UniverseSocket()->HasJoined(SACNMonitorWindow::UniverseGroup(7)));
    EXPECT_TRUE(window->UniverseSocket()->HasJoined(SACNMonitorWindow::UniverseGroup(3)));
    EXPECT_EQ(window->SourceLabel()->text(), "sACN Universe 3:");
    EXPECT_EQ(window->SourceList()->ListCount(), 0);
    EXPECT_EQ(window->DisplayedSource(), -1);
    EXPECT_EQ(window->ChannelsField()->text(), "");
    EXPECT_TRUE(window->Visualizer()->data().isNull());

    // Neither the old group nor a packet naming another universe shows; then universe 3's own.
    seven.priority = 1;
    Send(seven);
    SACNWire::DataPacket stray;
    stray.universe = 9;
    stray.priority = 2;
    Send(3, SACNWire::Bytes(stray));
    Send(3, SACNWire::SyncBytes(3));
    SACNWire::DataPacket three;
    three.universe = 3;
    three.priority = 3;
    Send(three);
    // Datagrams are read in the order sent: once the last one is listed, every one before it has been read.
    ASSERT_TRUE(waitUntil([&] {
        for (int row = 0; row < window->SourceList()->ListCount(); ++row)
            if (window->SourceList()->Cell(row, 1) == "3")
                return true;
        return false;
    }));
    ASSERT_EQ(window->SourceList()->ListCount(), 1);
    EXPECT_EQ(window->SourceList()->Cell(0, 1), "3");

    window->UniverseList()->SetListIndex(-1);
    EXPECT_EQ(window->SourceLabel()->text(), "No sACN Universe Selected");
    EXPECT_TRUE(window->UniverseSocket()->JoinedGroups().isEmpty());
    EXPECT_EQ(window->SourceList()->ListCount(), 0);
}

TEST_F(SACNMonitorWindowTest, TheRateFollowsArrivalTimes)
{
    Display(4);
    SACNWire::DataPacket packet;
    packet.universe = 4;
    platform::ReceivedDatagram datagram;
    datagram.sender = QHostAddress(QStringLiteral("10.0.0.5"));
    for (int i = 0; i <= 40; ++i) {
        packet.sequence = uint8_t(250 + i);
        datagram.data = SACNWire::Bytes(packet);
        datagram.arrivalMicros = 1000000000 + qint64(i) * 1000000 / 44;
        window->UniverseDatagram(datagram);
    }
    EXPECT_EQ(window->SourceList()->Cell(0, 0), "10.0.0.5");
    EXPECT_EQ(window->UpdateRateField()->text(), "44.0 Hz");

    // Read together (the same arrival time): no rate of thousands, the field keeps its text.
    for (int i = 0; i < 40; ++i) {
        packet.sequence = uint8_t(packet.sequence + 1);
        datagram.data = SACNWire::Bytes(packet);
        window->UniverseDatagram(datagram);
    }
    EXPECT_EQ(window->UpdateRateField()->text(), "44.0 Hz");
}

TEST_F(SACNMonitorWindowTest, HostilePacketsNeitherCrashNorOverreach)
{
    Display(6);
    SACNWire::DataPacket packet;
    packet.universe = 6;
    packet.propertyValueCount = 0;
    Send(packet);
    ASSERT_TRUE(waitUntil([&] { return window->ChannelsField()->text() == "0"; }));
    EXPECT_TRUE(window->Visualizer()->data().isEmpty());
    packet.propertyValueCount = 600;
    packet.sequence = 1;
    Send(packet);
    ASSERT_TRUE(waitUntil([&] { return window->ChannelsField()->text() == "512"; }));
    EXPECT_EQ(window->Visualizer()->data().size(), 512);

    QRandomGenerator random(4321);
    const QByteArray valid = SACNWire::Bytes(packet);
    for (int i = 0; i < 300; ++i) {
        QByteArray bytes = valid.left(int(random.bounded(valid.size() + 1)));
        for (int flips = 0; flips < 4 && !bytes.isEmpty(); ++flips)
            bytes[int(random.bounded(bytes.size()))] = char(random.bounded(256));
        Send(6, bytes);
        window->DiscoveryDatagram(bytes);
    }
    packet.priority = 42;
    Send(packet);
    ASSERT_TRUE(waitUntil([&] {
        for (int row = 0; row < window->SourceList()->ListCount(); ++row)
            if (window->SourceList()->Cell(row, 1) == "42")
                return true;
        return false;
    }));
    for (int row = 0; row < window->UniverseList()->ListCount(); ++row) {
        const int universe = window->UniverseList()->Cell(row, 0).toInt();
        EXPECT_TRUE(universe >= 1 && universe <= 32) << universe;
    }
}

TEST_F(SACNMonitorWindowTest, ClosingDuringTrafficAndReopeningStartsAfresh)
{
    Display(2);
    SACNWire::DataPacket packet;
    packet.universe = 2;
    for (int i = 0; i < 100; ++i)
        Send(packet);
    ASSERT_TRUE(waitUntil([&] { return window->SourceList()->ListCount() == 1; }));
    Tick(3);
    window->close();
    for (int i = 0; i < 100; ++i)
        Send(packet);
    ASSERT_TRUE(waitUntil([] { return !SACNMonitorWindow::Exists(); }));
    window = SACNMonitorWindow::Instance();
    EXPECT_EQ(window->UniverseList()->ListCount(), 0);
    EXPECT_EQ(window->SourceList()->ListCount(), 0);
    EXPECT_EQ(window->DisplayedUniverse(), 0);
    EXPECT_EQ(Probed(), Range(1, 8));
}

// The published npm sender, written apart from the program: its raw levels and source name as sent.
TEST_F(SACNMonitorWindowTest, AnIndependentNpmSendersLevelsAndNameShowAsSent)
{
    ASSERT_TRUE(NpmSACNSender::Installed()) << "tools/setup.sh installs it in "
                                            << NpmSACNSender::PackageFolder().toStdString();
    deviceName = "Stage Left";
    Display(9);
    QByteArray levels(512, '\0');
    for (int i = 0; i < levels.size(); ++i)
        levels[i] = char((i * 37 + 11) % 256);
    levels[0] = char(255);
    levels[511] = char(1);
    QProcess npm;
    NpmSACNSender::Start(npm, port, 9, QStringLiteral("Front of House"), levels, 30);
    ASSERT_TRUE(npm.waitForStarted());
    platform::ListBox *sources = window->SourceList();
    ASSERT_TRUE(waitUntil([&] { return sources->ListCount() == 1 && window->ChannelsField()->text() == "512"; }, 15000))
        << npm.readAllStandardError().toStdString();
    EXPECT_EQ(sources->Cell(0, 0), "127.0.0.1 (Stage Left)");
    EXPECT_EQ(sources->Cell(0, 1), "100");
    EXPECT_EQ(sources->Cell(0, 3), "Front of House");
    EXPECT_EQ(window->Visualizer()->data(), levels);
    EXPECT_EQ(window->StartCodesField()->text(), "0");
    npm.kill();
    npm.waitForFinished();
}
