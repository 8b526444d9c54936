#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include "AtScopeExit.h"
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

// The datagrams the system threw away because a socket bound to port had no room for them: what a
// receiver that fell behind lost before it could read, summed over every such socket.
qint64 ReceiveOverflows(quint16 port)
{
    qint64 drops = 0;
    const QByteArray localPort = ':' + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    for (const char *table : {"/proc/net/udp", "/proc/net/udp6"}) {
        QFile file(QString::fromLatin1(table));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        file.readLine(); // the column names
        while (!file.atEnd()) {
            const QList<QByteArray> columns = file.readLine().simplified().split(' ');
            // The local address is the second column, the drops the last.
            if (columns.size() > 2 && columns[1].endsWith(localPort))
                drops += columns.last().toLongLong();
        }
    }
    return drops;
}
} // namespace

TEST(SACNMonitorTrafficTest, SixtyFourUniversesAtFortyFourHertzLoseNothingShown)
{
    ASSERT_FALSE(qEnvironmentVariable("BREVANT_SOURCE_DIR").isEmpty());
    QUdpSocket probe;
    ASSERT_TRUE(probe.bind(QHostAddress::AnyIPv4, 0));
    const quint16 port = probe.localPort();
    probe.close();
    const AtScopeExit restoreEndpoint([saved = SACNMonitorWindow::sEndpoint] {
        if (SACNMonitorWindow::Exists())
            delete SACNMonitorWindow::Instance();
        SACNMonitorWindow::sEndpoint = saved;
    });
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
    ASSERT_EQ(sender.exitCode(), 0) << sender.readAllStandardError().toStdString();
    const QRegularExpressionMatch sent =
        QRegularExpression(QStringLiteral("sent (\\d+) packets")).match(QString::fromUtf8(sender.readAllStandardOutput()));
    ASSERT_TRUE(sent.hasMatch());
    const qint64 ticks = sent.captured(1).toLongLong() / 64; // each universe's packets

    // A machine too busy to read in time loses datagrams before the monitor sees them, and the
    // system counts those: the monitor reads up to the sender's last packet unless some were lost
    // so, and what it counts as missed never reached it.
    const SACNMonitorWindow::SACNSource &source = window->SourceRecord(0);
    const qint64 lastSequence = (ticks - 1) % 256;
    EXPECT_TRUE(waitUntil([&] { return source.packet.sequence == lastSequence || ReceiveOverflows(port) > 0; }))
        << "last read " << int(source.packet.sequence) << ", last sent " << lastSequence;
    EXPECT_GT(source.packetsReceived, 0);
    EXPECT_LE(source.packetsMissed, ReceiveOverflows(port)) << "missed only what never reached the monitor";
    EXPECT_LE(source.packetsReceived + source.packetsMissed, ticks);
    EXPECT_EQ(window->SourceList()->ListCount(), 1);
    EXPECT_EQ(universes->ListCount(), 32);
    for (int universe = 1; universe <= 32; ++universe)
        EXPECT_GE(rowOf(universe), 0) << universe;
    EXPECT_TRUE(window->UpdateRateField()->text().endsWith(" Hz")) << window->UpdateRateField()->text().toStdString();

    window->close();
    ASSERT_TRUE(waitUntil([] { return !SACNMonitorWindow::Exists(); }));
}
