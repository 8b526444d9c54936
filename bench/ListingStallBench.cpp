// The longest time the event loop does not run while the cue page loads a stack of 5,000 cues, and
// one of 1,000 (100 in the test build's single run): from the page's first showing, through the
// listing's arrival and its rows, to the last cue read. From a controller (Apache's WebDAV on
// loopback) and from an offline project. The page is shown, so it is drawn as its rows come. Each
// run loads the stack into a fresh page; the figures are the median and the range of the runs'
// longest stalls. The target: a 5,000-cue stack at most 50 ms in the median and 80 ms in every run,
// a 1,000-cue one at most 30 ms.
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "BenchDevice.h"
#include "CountingHost.h"
#include "BenchRuns.h"
#include "device/Brevant.h"
#include "editors/cues/CuesEditorPanel.h"
#include "LoopStallMeter.h"
#include "model/CueResource.h"
#include "panels/LivePoller.h"
#include "panels/QVResourceListBox.h"
#include "WebDAVServer.h"

namespace {

// The targets, and the run that fails the benchmark: on a shared machine the system alone can keep
// the thread waiting for tens of milliseconds, so only a stall of the program's own fails it.
constexpr double kListingBigTargetMs = 50;
constexpr double kListingBigRunTargetMs = 80;
constexpr double kListingTargetMs = 30;
constexpr double kListingStallCeilingMs = 250;

const QString kListingStack = QStringLiteral("Act 1");

// The stack's folder below a show's, holding count cues numbered 1 to count.
bool WriteListingStack(const QString &showFolder, int count)
{
    const QString folder = showFolder + QStringLiteral("cues/") + kListingStack + u'/';
    if (!QDir().mkpath(folder))
        return false;
    for (int n = 1; n <= count; ++n) {
        CueResource cue(int64_t(n) * 100);
        cue.name = QStringLiteral("Cue %1").arg(n);
        QFile file(folder + QStringLiteral("%1.00.cue").arg(n));
        const QByteArray record = cue.StringValue();
        if (!file.open(QIODevice::WriteOnly) || file.write(record) != record.size())
            return false;
    }
    return true;
}

// One load of the stack into a fresh page, watched: the longest stall in ms (and the thread's own
// work in it), or a negative number with the reason in why.
double ListingLoadWatched(Brevant &device, const QString &show, int records, double &ownMs, QString &why)
{
    CountingHost host(device, show);
    auto page = std::make_unique<CuesEditorPanel>(true);
    // The live column's poll is no part of the load.
    LivePoller::StopAllIn(page.get());
    page->SetDevice(&device);
    page->SetHost(&host);
    page->data = kListingStack;
    page->resize(1024, 768);
    page->Visible(true);
    QVResourceListBox *list = page->ObjectList();
    QEventLoop loop;
    bool whole = false;
    QObject::connect(list, &QVResourceListBox::Loading, &loop, [&](bool loading) {
        if (!loading && host.reads >= records && AllRowsRead(list, records)) {
            whole = true;
            loop.quit();
        }
    });
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    LoopStallMeter meter;
    meter.Start();
    page->NotifyPanelDidBecomeActive();
    if (!whole)
        loop.exec();
    meter.Stop();
    page->NotifyPanelWillBecomeInactive();
    if (!whole) {
        why = QStringLiteral("the stack did not load whole within ten minutes (%1 rows, %2 reads)")
                  .arg(list->ListCount())
                  .arg(host.reads);
        return -1;
    }
    if (host.reads != records) {
        why = QStringLiteral("%1 reads for %2 cues").arg(host.reads).arg(records);
        return -1;
    }
    ownMs = meter.LongestCpuMs();
    return meter.LongestMs();
}

void ListingReportStalls(benchmark::State &state, const char *what, int records, const std::vector<double> &stalls,
                  const std::vector<double> &own)
{
    const double median = BenchMedian(stalls);
    const double least = *std::min_element(stalls.begin(), stalls.end());
    const double most = *std::max_element(stalls.begin(), stalls.end());
    state.counters["stall_ms"] = median;
    state.counters["stall_min_ms"] = least;
    state.counters["stall_max_ms"] = most;
    state.counters["own_ms"] = BenchMedian(own);
    const bool big = records >= 5000;
    const bool within =
        big ? median <= kListingBigTargetMs && most <= kListingBigRunTargetMs : median <= kListingTargetMs;
    std::printf("%s, a stack of %d cues: longest stall of the event loop %.1f ms (median of %zu runs; %.1f to "
                "%.1f), of which the thread's own work %.1f ms; %s the target\n",
                what, records, median, stalls.size(), least, most, BenchMedian(own), within ? "within" : "over");
    if (kBenchTimesJudged && median > kListingStallCeilingMs)
        state.SkipWithError(QStringLiteral("the event loop waited %1 ms at a time, over the ceiling of %2 ms")
                                .arg(median, 0, 'f', 1)
                                .arg(kListingStallCeilingMs)
                                .toStdString()
                                .c_str());
}

// Runs the loads of one stack: device is the controller or project whose show folder is showFolder
// on this computer, and show its show path as the page asks for it.
void ListingStallLoads(benchmark::State &state, const char *what, Brevant &device, const QString &showFolder,
                   const QString &show)
{
    const int records = int(state.range(0));
    if (!WriteListingStack(showFolder, records)) {
        state.SkipWithError("the stack could not be written");
        return;
    }
    std::vector<double> stalls, own;
    for (auto _ : state) {
        QString why;
        double ownMs = 0;
        const double ms = ListingLoadWatched(device, show, records, ownMs, why);
        if (ms < 0) {
            state.SkipWithError(why.toStdString().c_str());
            return;
        }
        stalls.push_back(ms);
        own.push_back(ownMs);
        std::printf("%s, %d cues, run %zu: longest stall %.1f ms, of which the thread's own work %.1f ms\n", what,
                    records, stalls.size(), ms, ownMs);
    }
    ListingReportStalls(state, what, records, stalls, own);
}

void BM_StackLoadStallOnAController(benchmark::State &state)
{
    WebDAVServer server;
    if (!server.Start()) {
        state.SkipWithError(("WebDAV server: " + server.ErrorText()).toStdString().c_str());
        return;
    }
    const auto device = MakeBenchDevice(server.Address());
    ListingStallLoads(state, "controller", *device, server.SdCard() + QStringLiteral("/shows/Gala/"),
                  QStringLiteral("shows/Gala/"));
}

void BM_StackLoadStallInAProject(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString show = folder.path() + QStringLiteral("/Gala/");
    DeviceIdentity identity;
    identity.localFile = QDir(show);
    identity.online = false;
    Brevant project(identity);
    ListingStallLoads(state, "offline project", project, show, show);
}

// Each size 15 times; in the test build's single run, a small stack.
void ListingStallSizes(benchmark::internal::Benchmark *bench)
{
    if (qEnvironmentVariableIsSet("BREVANT_BENCH_ONCE"))
        bench->Arg(100);
    else
        bench->Arg(1000)->Arg(5000);
    bench->Iterations(BenchIterations(15))->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_StackLoadStallOnAController)->Apply(ListingStallSizes);
BENCHMARK(BM_StackLoadStallInAProject)->Apply(ListingStallSizes);

} // namespace
