/*
 * Times turning 10,000 full cues into byte records and back: StringValue() without an argument
 * writes a record, and with one reads it into a cue. FullCues builds the same input for both
 * benchmarks before their timed loops start, so building it costs neither of them. The read
 * benchmark also makes its records up front, through the same writer.
 */
#include <benchmark/benchmark.h>

#include "model/CueResource.h"

namespace {
constexpr int kRecordCues = 10000;

// Cues with every channel in the cue and a level on each.
std::vector<CueResource> FullCues()
{
    std::vector<CueResource> cues;
    cues.reserve(kRecordCues);
    for (int i = 0; i < kRecordCues; ++i) {
        CueResource &cue = cues.emplace_back(int64_t(i + 1) * 100);
        cue.mask.fill(char(0xFF));
        // Each cue's levels start one higher than the last cue's and wrap at 256: in the second
        // cue (i = 1), index 255 gets 0.
        for (qsizetype c = 0; c < cue.levels.size(); ++c)
            cue.levels[c] = char((c + i) & 0xFF);
        cue.name = QStringLiteral("Cue %1").arg(i + 1);
        // The two 0x1D in a row leave the conditions between them empty.
        cue.rules = {QStringLiteral("W:1") + QChar(0x1D) + QChar(0x1D) + QStringLiteral("T:901")};
        cue.fadeUpTime = 2.5f;
    }
    return cues;
}

void WriteCueRecords(benchmark::State &state)
{
    const std::vector<CueResource> cues = FullCues();
    int64_t bytes = 0;
    for (auto _ : state) {
        for (const CueResource &cue : cues) {
            QByteArray record = cue.StringValue();
            bytes += record.size();
            benchmark::DoNotOptimize(record);
        }
    }
    state.SetItemsProcessed(state.iterations() * kRecordCues);
    // Already summed over every pass, so not multiplied by the iterations as the items are.
    state.SetBytesProcessed(bytes);
}

void ReadCueRecords(benchmark::State &state)
{
    std::vector<QByteArray> records;
    for (const CueResource &cue : FullCues())
        records.push_back(cue.StringValue());
    // Made once, so from the second pass on each read overwrites a cue that is already filled.
    std::vector<CueResource> targets(kRecordCues);
    int64_t bytes = 0;
    for (auto _ : state) {
        for (int i = 0; i < kRecordCues; ++i) {
            targets[size_t(i)].StringValue(records[size_t(i)]);
            bytes += records[size_t(i)].size();
        }
        benchmark::DoNotOptimize(targets.data());
    }
    state.SetItemsProcessed(state.iterations() * kRecordCues);
    state.SetBytesProcessed(bytes);
}
} // namespace

BENCHMARK(WriteCueRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadCueRecords)->Unit(benchmark::kMillisecond);
