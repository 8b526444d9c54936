/*
 * Feeds packets and lines straight into two monitor windows to time their handling alone, then
 * runs one of the windows against a separate sender process and measures the CPU time it takes.
 * Each benchmark sets the window's static endpoint before asking for the instance, with a port
 * freshly picked for it. Each closes the window when done and sends the deferred deletions itself,
 * since no event loop is running at that point to do so.
 */
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <QUdpSocket>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "SACNWire.h"
#include "live/MerrowMonitorWindow.h"
#include "live/SACNMonitorWindow.h"
#include "platform/ListBox.h"
#include "platform/MulticastReceiver.h"

// The two network monitors at a show's rates: a packet decoded and matched among 64 sources (under
// 5 µs), a station-hub list of 9,999 lines rebuilt as at each keystroke in a filter (under 20 ms),
// and the whole monitor under 64 universes at 44 packets a second (under 10% of one core).
// Run inside the tests' network namespace: the monitors join groups, on loopback only.

namespace {

// Binding to port 0 lets the system choose a free port. The probe closes on return, which releases
// the number for the caller.
quint16 MonitorsBenchPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress::AnyIPv4, 0);
    return probe.localPort();
}

void SACNPacketAmongSixtyFourSources(benchmark::State &state)
{
    SACNMonitorWindow::sEndpoint = {MonitorsBenchPort(), QHostAddress(QHostAddress::LocalHost), 0};
    SACNMonitorWindow *window = SACNMonitorWindow::Instance();
    // Universe 1 has to be announced first, so that the list has a row 0 to select before its
    // packets arrive.
    SACNWire::DataPacket found;
    found.universe = 1;
    window->DiscoveryDatagram(SACNWire::Bytes(found));
    window->UniverseList()->SetListIndex(0);
    platform::ReceivedDatagram datagram;
    SACNWire::DataPacket packet;
    packet.universe = 1;
    for (int source = 0; source < 64; ++source) {
        datagram.sender = QHostAddress(QStringLiteral("10.0.1.%1").arg(source + 1));
        datagram.data = SACNWire::Bytes(packet);
        window->UniverseDatagram(datagram);
    }
    window->SourceList()->SetListIndex(-1); // nothing repainted: the cost of reading and matching
    datagram.sender = QHostAddress(QStringLiteral("10.0.1.64"));
    qint64 arrival = 1000000;
    for (auto _ : state) {
        packet.sequence = uint8_t(packet.sequence + 1);
        datagram.data = SACNWire::Bytes(packet);
        // Arrival times are made up, so nothing waits: 1,000,000 µs / 44 packets gives steps of
        // 22,727 µs, the first timed packet arriving at 1,022,727.
        datagram.arrivalMicros = (arrival += 22727);
        window->UniverseDatagram(datagram);
    }
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(SACNPacketAmongSixtyFourSources)->Unit(benchmark::kMicrosecond);

void StationHubRefreshOf9999Lines(benchmark::State &state)
{
    MerrowMonitorWindow::sEndpoint.port = MonitorsBenchPort();
    MerrowMonitorWindow::sEndpoint.interfaceAddress = QHostAddress(QHostAddress::LocalHost);
    MerrowMonitorWindow *window = MerrowMonitorWindow::Instance();
    // Every fourth line is an indicator: i = 3 and i = 259 both give "3~Indicator", while i = 4
    // gives "P~Press".
    for (int i = 0; i < 9999; ++i)
        window->AddLine(i % 4 == 3 ? QString::number(i % 256) + "~Indicator" : "P~Press", i % 64, i % 1024, i % 255,
                        "Lobby [10.0.0.7]");
    for (auto _ : state)
        window->RefreshLines();
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(StationHubRefreshOf9999Lines)->Unit(benchmark::kMillisecond);

// User and system time of this process alone: RUSAGE_SELF leaves out the sender, which is a child
// process.
double MonitorsCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void SACNMonitorUnderSixtyFourUniverses(benchmark::State &state)
{
    for (auto _ : state) {
        const quint16 port = MonitorsBenchPort();
        SACNMonitorWindow::sEndpoint = {port, QHostAddress(QHostAddress::LocalHost), 1000};
        SACNMonitorWindow *window = SACNMonitorWindow::Instance();
        QProcess sender;
        sender.start("python3", {QStringLiteral(BREVANT_BENCH_SOURCE_DIR "/tests/tools/sacn_send.py"), "--port",
                                 QString::number(port), "--universes", "1-64", "--seconds", "20"});
        sender.waitForStarted();
        // Read after the window and the sender have started, so that their start-up is not
        // counted.
        const double cpuBefore = MonitorsCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        // An idle event loop, as the program's own: a polling loop would spin and be measured.
        QEventLoop loop;
        QObject::connect(&sender, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer choose;
        // Selects the first universe once one is listed, and leaves a selection alone after that.
        QObject::connect(&choose, &QTimer::timeout, [&] {
            if (window->UniverseList()->ListCount() > 0 && window->UniverseList()->ListIndex() < 0)
                window->UniverseList()->SetListIndex(0);
        });
        choose.start(200);
        // A sender that failed to start never emits finished, and the loop would then never quit.
        if (sender.state() != QProcess::NotRunning)
            loop.exec();
        // 1.5 s of CPU time over 20 s of wall time gives 0.075, or 7.5% of one core.
        const double share = (MonitorsCpuSeconds() - cpuBefore) / (double(wall.elapsed()) / 1000.0);
        state.counters["cpu_share_of_one_core"] = share;
        state.counters["universes_found"] = window->UniverseList()->ListCount();
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(SACNMonitorUnderSixtyFourUniverses)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
