// The longest time the event loop does not run while the Notes page of a show whose show.cfg is 1.2 MB
// stores a note over the file another client changed in one line (Apply), and while it reads that
// file again under a note not yet applied (the device back on another card). In an offline project;
// each run on a fresh page. The figures are the median and the range of the runs' longest stalls;
// the target is 50 ms in every run.
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <vector>

#include "BenchRuns.h"
#include "BigShowConfig.h"
#include "LoopStallMeter.h"
#include "PageHostStub.h"
#include "controls/SuperTextArea.h"
#include "device/Brevant.h"
#include "editors/variables/DescriptionEditorPanel.h"

namespace {

constexpr double kSettingsStallTargetMs = 50;
// On a shared machine the system alone can keep the thread waiting for tens of milliseconds: only a
// stall of the program's own, past this, fails the run.
constexpr double kSettingsStallCeilingMs = 250;

// The page's window as far as its file goes: reads and stores go to the project's show.
class SettingsHost : public PageHostStub {
public:
    SettingsHost(Brevant &device, QString show) : mDevice(device), mShow(std::move(show)) {}
    QString showPath() const override { return mShow; }
    void RequestLoadFile(const QString &path, RequestReply *reply) override
    {
        mDevice.RequestLoadFile(mShow, path, reply, {});
    }
    void RequestStoreFile(const QString &path, const QByteArray &data, OnExisting onExisting,
                          RequestReply *reply) override
    {
        mDevice.RequestStoreFile(mShow, path, data, onExisting, reply, {});
    }

private:
    Brevant &mDevice;
    QString mShow;
};

bool WriteShowFile(const QString &folder, const QByteArray &bytes)
{
    QFile file(folder + QStringLiteral("show.cfg"));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray ReadShowFile(const QString &folder)
{
    QFile file(folder + QStringLiteral("show.cfg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs the event loop until done holds, for at most a minute.
bool SpinUntil(const std::function<bool()> &done)
{
    QEventLoop loop;
    QTimer check;
    check.setInterval(1);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    check.start();
    if (!done())
        loop.exec();
    return done();
}

struct StallRun {
    double ms = -1;
    double ownMs = 0;
};

// One run on a fresh page: the file read, the other client's copy written, a note typed; then either
// Apply until the file stored, or the read again until the page shows the file laid over.
StallRun SettingsStallRun(Brevant &device, const QString &folder, const QByteArray &read, const QByteArray &theirs,
                          bool apply, QString &why)
{
    StallRun run;
    if (!WriteShowFile(folder, read)) {
        why = QStringLiteral("the show's settings could not be written");
        return run;
    }
    SettingsHost host(device, folder);
    auto page = std::make_unique<DescriptionEditorPanel>();
    page->SetDevice(&device);
    page->SetHost(&host);
    page->resize(561, 403);
    page->Visible(true);
    page->NotifyPanelDidBecomeActive();
    if (!SpinUntil([&] { return page->config && !page->DescriptionField->isReadOnly(); })) {
        why = QStringLiteral("the page did not read its file");
        return run;
    }
    WriteShowFile(folder, theirs);
    page->DescriptionField->SetTextQuietly(QStringLiteral("Typed"));
    page->touched(true);
    const LibConfig::Config *shown = page->config.get();
    LoopStallMeter meter;
    meter.Start();
    bool done = false;
    if (apply) {
        page->ApplyChanges();
        done = SpinUntil([&] { return ReadShowFile(folder) != theirs && !page->touched(); });
    } else {
        page->LoadConfig();
        done = SpinUntil([&] { return page->config.get() != shown && page->touched(); });
    }
    meter.Stop();
    page->NotifyPanelWillBecomeInactive();
    if (!done) {
        why = apply ? QStringLiteral("the note was not stored within a minute")
                    : QStringLiteral("the file read again was not shown within a minute");
        return run;
    }
    run.ms = meter.LongestMs();
    run.ownMs = meter.LongestCpuMs();
    return run;
}

void BM_SettingsStallOfABigFileLaidOver(benchmark::State &state)
{
    const bool apply = state.range(0) == 0;
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/Big/");
    QDir().mkpath(folder);
    DeviceIdentity identity;
    identity.localFile = QDir(folder);
    identity.online = false;
    Brevant project(identity);
    QByteArray read;
    for (int lines = 30000; read.size() < 1200 * 1024; lines += 2000)
        read = BigShowConfig(lines);
    const QByteArray theirs =
        QByteArray(read).replace("\"Fixture 1000 moving head wash\"", "\"Fixture 1000 renamed\"");
    std::vector<double> stalls, own;
    for (auto _ : state) {
        QString why;
        const StallRun run = SettingsStallRun(project, folder, read, theirs, apply, why);
        if (run.ms < 0) {
            state.SkipWithError(why.toStdString().c_str());
            return;
        }
        stalls.push_back(run.ms);
        own.push_back(run.ownMs);
        state.SetIterationTime(run.ms / 1000);
    }
    const double median = BenchMedian(stalls);
    const double most = *std::max_element(stalls.begin(), stalls.end());
    state.counters["stall_ms"] = median;
    state.counters["stall_max_ms"] = most;
    state.counters["own_ms"] = BenchMedian(own);
    std::printf("%s of a show.cfg of %lld bytes: longest stall of the event loop %.1f ms (median of %zu runs; %.1f to "
                "%.1f), of which the thread's own work %.1f ms; %s the target of %.0f ms\n",
                apply ? "Apply over another client's change" : "The read again under a note",
                static_cast<long long>(read.size()), median, stalls.size(),
                *std::min_element(stalls.begin(), stalls.end()), most, BenchMedian(own),
                most <= kSettingsStallTargetMs ? "within" : "over", kSettingsStallTargetMs);
    if (kBenchTimesJudged && median > kSettingsStallCeilingMs)
        state.SkipWithError("the event loop waited past the ceiling");
}
BENCHMARK(BM_SettingsStallOfABigFileLaidOver)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(BenchIterations(15));

} // namespace
