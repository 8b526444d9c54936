// A stream cue of 32 MB in an offline project, loaded and stored by its range: the cost must be that
// of its 24 KiB record, as on a controller, not of its recording.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

#include "BenchRuns.h"
#include "device/OfflineProject.h"
#include "device/QVWebDAVListener.h"
#include "model/CueResource.h"
#include "WaitUntil.h"

namespace {

// Counts replies by kind for the waits below. The benchmark sets loads and acks back to zero
// itself; errors is never reset, because the first error ends the run.
class OfflineCueCounter : public QObject, public QVWebDAVListener {
public:
    int acks = 0, loads = 0, errors = 0;
    void FILE_ReceiveACK(const QString &, qint64, const QVariant &) override { ++acks; }
    void FILE_ReceiveDirectoryItem(const QString &, const QDateTime &, qint64, bool, const QVariant &) override {}
    void FILE_ReceiveError(qint64, const QString &, const QVariant &) override { ++errors; }
    void FILE_ReceiveObjectData(const QVariant &, const QVariant &) override { ++loads; }
};

void BM_OfflineStreamCue32MBLoadAndStore(benchmark::State &state)
{
    constexpr qsizetype kFile = 32 * 1000 * 1000;
    QTemporaryDir project;
    const QString show = project.path() + QStringLiteral("/Gala/");
    QDir().mkpath(show + QStringLiteral("cues"));
    auto source = std::make_shared<CueResource>(100);
    source->directory = QStringLiteral("cues/");
    source->type = CueResource::kStream;
    source->name = QStringLiteral("Walk in");
    // The recording is shorter by the offset at which it starts, so that the whole file comes to
    // kFile bytes, the size checked after each store.
    source->streamData = PatternBytes(kFile - CueResource::kStreamOffset, 7, 251);
    {
        QFile file(show + source->Path());
        const QByteArray record = source->StringValue();
        if (!file.open(QIODevice::WriteOnly) || file.write(record) != record.size()) {
            state.SkipWithError("the cue file could not be written");
            return;
        }
    }
    OfflineProject offline;
    OfflineCueCounter counter;
    double loadMs = 0, storeMs = 0;
    for (auto _ : state) {
        // A new object each time, so that nothing loaded in the previous round is still held.
        auto cue = std::make_shared<CueResource>(100);
        cue->directory = QStringLiteral("cues/");
        QElapsedTimer timer;
        timer.start();
        offline.LoadResource(show, cue, &counter, {});
        // Taken when the call returns; the wait for the reply counts only in the benchmark's own
        // time.
        loadMs = double(timer.nsecsElapsed()) / 1e6;
        // A timeout, an error or a cue loaded whole ends the run, since a full load would not
        // measure the range.
        if (!waitUntil([&] { return counter.loads + counter.errors > 0; }) || counter.errors > 0 || !cue->PartiallyLoaded()) {
            state.SkipWithError("the cue did not load by its range");
            return;
        }
        // Without this, the next round's wait would be met by this round's reply.
        counter.loads = 0;
        cue->name = QStringLiteral("Walk out");
        timer.start();
        offline.StoreResource(show, cue, cue->Path(), OnExisting::Replace, &counter, {});
        storeMs = double(timer.nsecsElapsed()) / 1e6;
        // The cue in memory is only partly loaded, so an unchanged file size shows that the store
        // did not cut the file down to the part held. Exactly one acknowledgement is accepted.
        if (!waitUntil([&] { return counter.acks + counter.errors > 0; }) || counter.acks != 1 || QFileInfo(show + cue->Path()).size() != kFile) {
            state.SkipWithError("the cue was not stored in place");
            return;
        }
        counter.acks = 0;
    }
    // Both figures are those of the last round, as each round overwrites them.
    state.counters["load_ms"] = loadMs;
    state.counters["store_ms"] = storeMs;
    std::printf("32 MB stream cue offline: load %.2f ms, store %.2f ms\n", loadMs, storeMs);
}
BENCHMARK(BM_OfflineStreamCue32MBLoadAndStore)->Unit(benchmark::kMillisecond)->Iterations(BenchIterations(5));

} // namespace
