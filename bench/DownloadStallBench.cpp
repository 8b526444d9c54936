// The longest wait of the event loop while a show downloads from a device (a WebDAV server on
// loopback) through the download window, as counters: a show of 1,000 files of 4 KiB, and a show
// holding one file of 100 MB. The window must stay responsive: the target is a longest wait under 50 ms.
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "admin/DownloadShowWindow.h"
#include "BenchDevice.h"
#include "BenchRuns.h"
#include "device/Brevant.h"
#include "LoopStallMeter.h"
#include "platform/Dialogs.h"
#include "WaitUntil.h"
#include "WebDAVServer.h"

namespace {

// The target is a longest wait under 50 ms. A run fails only above five times that: on a shared or
// virtual machine the system alone can keep the thread waiting for tens of milliseconds, and a
// failure must mean a step of the program's own that holds the window, not a busy neighbour.
constexpr double kStallCeilingMs = 250;

bool WriteBenchFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// Downloads the show through its window while the meter watches; the longest wait in ms, or a
// negative number with the reason in why.
double DownloadWatched(const std::shared_ptr<Brevant> &device, const QString &showPath, const QString &check,
                       qint64 checkSize, QString &why, double &longestCpuMs)
{
    QTemporaryDir destination;
    LoopStallMeter meter;
    meter.Start();
    QPointer<DownloadShowWindow> window = new DownloadShowWindow(device, showPath, destination.path());
    window->closeDelayMs = 0;
    platform::Dialogs::Open(window);
    const bool ended = waitUntil([&] { return window.isNull(); }, 300000);
    meter.Stop();
    if (!ended) {
        why = QStringLiteral("the download did not end");
        return -1;
    }
    if (QFileInfo(destination.filePath(check)).size() != checkSize) {
        why = QStringLiteral("the download left files out");
        return -1;
    }
    longestCpuMs = meter.LongestCpuMs();
    return meter.LongestMs();
}

void RunStallBench(benchmark::State &state, const char *what,
                   const std::function<bool(const QString &sdCard)> &makeShow, const QString &check, qint64 checkSize)
{
    WebDAVServer server;
    if (!server.Start()) {
        state.SkipWithError(("WebDAV server: " + server.ErrorText()).toStdString().c_str());
        return;
    }
    if (!makeShow(server.SdCard())) {
        state.SkipWithError("the show could not be written");
        return;
    }
    const auto device = MakeBenchDevice(server.Address());
    double longest = 0, longestCpu = 0;
    for (auto _ : state) {
        QString why;
        double cpuMs = 0;
        const double ms = DownloadWatched(device, QStringLiteral("shows/Gala/"), check, checkSize, why, cpuMs);
        if (ms < 0) {
            state.SkipWithError(why.toStdString().c_str());
            return;
        }
        longest = std::max(longest, ms);
        longestCpu = std::max(longestCpu, cpuMs);
    }
    state.counters["longest_stall_ms"] = longest;
    state.counters["longest_stall_cpu_ms"] = longestCpu;
    std::printf("%s: longest stall of the event loop %.1f ms, of which the thread's own work %.1f ms\n", what,
                longest, longestCpu);
    if (kBenchTimesJudged && longest > kStallCeilingMs)
        state.SkipWithError(QStringLiteral("the event loop waited %1 ms at a time, over the ceiling of %2 ms")
                                .arg(longest, 0, 'f', 1)
                                .arg(kStallCeilingMs)
                                .toStdString()
                                .c_str());
}

void BM_DownloadStall1000Files(benchmark::State &state)
{
    RunStallBench(
        state, "download of 1,000 files",
        [](const QString &sdCard) {
            for (int folder = 0; folder < 50; ++folder)
                for (int file = 0; file < 20; ++file)
                    if (!WriteBenchFile(QStringLiteral("%1/shows/Gala/f%2/file%3.dat")
                                            .arg(sdCard)
                                            .arg(folder, 2, 10, QLatin1Char('0'))
                                            .arg(file),
                                        QByteArray(4096, char('a' + file % 26))))
                        return false;
            return true;
        },
        QStringLiteral("Gala/f49/file19.dat"), 4096);
}
BENCHMARK(BM_DownloadStall1000Files)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(3));

constexpr qint64 kLargeFile = 100 * 1000 * 1000;

void BM_DownloadStall100MB(benchmark::State &state)
{
    RunStallBench(
        state, "download of 100 MB",
        [](const QString &sdCard) {
            return WriteBenchFile(sdCard + "/shows/Gala/media/big.bin", PatternBytes(kLargeFile));
        },
        QStringLiteral("Gala/media/big.bin"), kLargeFile);
}
BENCHMARK(BM_DownloadStall100MB)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(3));

} // namespace
