#include <QProcess>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include "WaitUntil.h"
#include "live/SACNMonitorWindow.h"
#include "platform/ListBox.h"

// The monitor against an independent sender (a script built from the standard's packet layout)
// at a show's rates, on loopback multicast with real discovery ticks.
namespace {
QString SACNSenderScript()
{
    return qEnvironmentVariable("BREVANT_SOURCE_DIR") + QStringLiteral("/tests/tools/sacn_send.py");
}
} // namespace

TEST(SACNMonitorTrafficTest, SixtyFourUniversesAtFortyFourHertzLoseNothingShown)
{
    ASSERT_FALSE(qEnvironmentVariable("BREVANT_SOURCE_DIR").isEmpty());
    QUdpSocket probe;
    ASSERT_TRUE(probe.bind(QHostAddress::AnyIPv4, 0));
    const quint16 port = probe.localPort();
    probe.close();
    const SACNMonitorWindow::Endpoint saved = SACNMonitorWindow::sEndpoint;
    SACNMonitorWindow::sEndpoint = {port, QHostAddress(QHostAddress::LocalHost), 1000};
    QPointer<SACNMonitorWindow> window = SACNMonitorWindow::Instance();

    QProcess sender;
    sender.start(QStringLiteral("python3"), {SACNSenderScript(), QStringLiteral("--port"), QString::number(port),
                                             QStringLiteral("--universes"), QStringLiteral("1-64"),
                                             QStringLiteral("--rate"), QStringLiteral("44"),
                                             QStringLiteral("--seconds"), QStringLiteral("20")});
    ASSERT_TRUE(sender.waitForStarted());
    platform::ListBox *universes = window->UniverseList();
    auto rowOf = [&](int universe) {
        for (int row = 0; row < universes->ListCount(); ++row)
            if (universes->Cell(row, 0) == QString::number(universe))
                return row;
        return -1;
    };
    ASSERT_TRUE(waitUntil([&] { return rowOf(1) >= 0; }, 15000));
    universes->SetListIndex(rowOf(1));
    ASSERT_TRUE(waitUntil([&] { return window->SourceList()->ListCount() == 1; }, 3000));
    ASSERT_TRUE(waitUntil([&] { return sender.state() == QProcess::NotRunning; }, 40000));
    EXPECT_EQ(sender.exitCode(), 0) << sender.readAllStandardError().toStdString();

    // Loopback delivered each packet as it was sent; the last of them may still wait to be read.
    EXPECT_TRUE(waitUntil([&] { return window->SourceRecord(0).packetsReceived > 44 * 10; }));
    const SACNMonitorWindow::SACNSource &source = window->SourceRecord(0);
    EXPECT_GT(source.packetsReceived, 44 * 10);
    EXPECT_EQ(source.packetsMissed, 0);
    EXPECT_EQ(window->SourceList()->ListCount(), 1);
    EXPECT_EQ(universes->ListCount(), 32);
    for (int universe = 1; universe <= 32; ++universe)
        EXPECT_GE(rowOf(universe), 0) << universe;
    EXPECT_TRUE(window->UpdateRateField()->text().endsWith(" Hz")) << window->UpdateRateField()->text().toStdString();

    window->close();
    ASSERT_TRUE(waitUntil([] { return !SACNMonitorWindow::Exists(); }));
    SACNMonitorWindow::sEndpoint = saved;
}
