// The user's change laid over a show.cfg of 25,000 lines that another client changed in one line,
// beside the read of that file, in the same run: the lay-over may take at most as long as the read.
// Each figure is the median and the range of the runs.
#include <QElapsedTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

#include "BenchRuns.h"
#include "BigShowConfig.h"
#include "model/ConfigEdits.h"
#include "model/LibConfig.h"

namespace {

constexpr int kLayOverLines = 25000;

std::shared_ptr<LibConfig::Config> LayOverTree(const QByteArray &text)
{
    auto tree = std::make_shared<LibConfig::Config>();
    tree->AddDataToConfig(text);
    return tree;
}

void LayOverReport(const char *what, const std::vector<double> &ms)
{
    std::printf("  %s: %.2f ms (median of %zu runs; %.2f to %.2f)\n", what, BenchMedian(ms), ms.size(),
                *std::min_element(ms.begin(), ms.end()), *std::max_element(ms.begin(), ms.end()));
}

void BM_SettingsLayOverBesideTheRead(benchmark::State &state)
{
    const QByteArray read = BigShowConfig(int(state.range(0)));
    // The other client renamed one fixture, half way down.
    QByteArray card = read;
    card.replace("\"Fixture 1000 moving head wash\"", "\"Fixture 1000 renamed\"");
    if (card == read) {
        state.SkipWithError("the card's copy does not differ");
        return;
    }
    // The page wrote the file as it read it; the user typed a note.
    const auto base = LayOverTree(read);
    auto mine = base->Clone();
    if (!mine->SetStringValue(QStringLiteral("description"), QStringLiteral("Typed"))) {
        state.SkipWithError("the note was refused");
        return;
    }
    QByteArray expected = card;
    expected.replace("\"A big show\"", "\"Typed\"");

    std::vector<double> readMs, layMs;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        const auto fresh = LayOverTree(card);
        readMs.push_back(double(clock.nsecsElapsed()) / 1e6);
        clock.start();
        ConfigEdits::LayOver(*fresh, *base, *mine, QStringLiteral("/show.cfg"));
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        layMs.push_back(ms);
        state.SetIterationTime(ms / 1000);
        if (fresh->StringValue(0) != expected) {
            state.SkipWithError("the laid file is not the card's with the user's note");
            return;
        }
    }
    const double readMedian = BenchMedian(readMs), layMedian = BenchMedian(layMs);
    state.counters["read_ms"] = readMedian;
    state.counters["lay_ms"] = layMedian;
    std::printf("A show.cfg of %lld lines (%lld bytes), the card's copy one line other:\n",
                static_cast<long long>(read.count('\n')), static_cast<long long>(read.size()));
    LayOverReport("read (parse) of the card's file", readMs);
    LayOverReport("lay-over of the user's change", layMs);
    std::printf("  the lay-over takes %.2f times the read: %s\n", layMedian / readMedian,
                layMedian <= readMedian ? "within the target" : "over the target");
    if (kBenchTimesJudged && layMedian > readMedian)
        state.SkipWithError("the lay-over takes longer than reading the file");
}
BENCHMARK(BM_SettingsLayOverBesideTheRead)
    ->Arg(kLayOverLines)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(BenchIterations(15));

} // namespace
