// Reading and writing a show.cfg of 1 and 10 megabytes (thousands of settings in nested groups,
// lists and arrays), against libconfig reading and writing the same text.
#include "model/LibConfig.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <libconfig.h>
#include <map>

namespace {

// Commas separate the steps of a setting's path, and a number in it is an element's index, so the
// loops count up from 0 without gaps. Universes and playbacks are fixed at 64 and 32; only
// variables changes the size of the text.
std::shared_ptr<LibConfig::Config> BuildShow(int variables)
{
    auto show = std::make_shared<LibConfig::Config>();
    LibConfig::SetCertain(show->SetIntValue("dmx,universeCount", 64), QStringLiteral("bench"));
    for (int u = 0; u < 64; ++u) {
        const QString universe = QStringLiteral("dmx,universes,%1,").arg(u);
        LibConfig::SetCertain(show->SetIntValue(universe + "channels", 512), QStringLiteral("bench"));
        // The quotes inside the name, like the tab in the variables' names below, make the writer
        // escape and the reader unescape.
        LibConfig::SetCertain(show->SetStringValue(universe + "name", QStringLiteral("Universe %1 \"stage\" (left)").arg(u)), QStringLiteral("bench"));
        LibConfig::SetCertain(show->SetIntValue(universe + "sacn,universe", u + 1), QStringLiteral("bench"));
        LibConfig::SetCertain(show->SetBoolValue(universe + "sacn,enabled", u % 2 == 0), QStringLiteral("bench"));
        LibConfig::SetCertain(show->SetDoubleValue(universe + "sacn,rate", 22.5 + u), QStringLiteral("bench"));
    }
    LibConfig::SetCertain(show->SetIntValue("dmx,playbackCount", 32), QStringLiteral("bench"));
    for (int p = 0; p < 32; ++p)
        LibConfig::SetCertain(show->SetStringValue(QStringLiteral("dmx,playbacks,%1,name").arg(p), QStringLiteral("Playback %1").arg(p + 1)), QStringLiteral("bench"));
    for (int v = 0; v < variables; ++v) {
        const QString variable = QStringLiteral("variables,%1,").arg(v);
        LibConfig::SetCertain(show->SetStringValue(variable + "name", QStringLiteral("variable_%1\twith a tab").arg(v)), QStringLiteral("bench"));
        // Negative as well as positive numbers: v = 0 gives -1000, v = 27 gives -1 and v = 28
        // gives 36.
        LibConfig::SetCertain(show->SetIntValue(variable + "value", v * 37 - 1000), QStringLiteral("bench"));
        LibConfig::SetCertain(show->SetDoubleValue(variable + "scale", v / 7.0), QStringLiteral("bench"));
        // Eight neighbouring values kept within 0 to 255: for v = 254 they run 254, 255, 0 and on
        // to 5.
        for (int c = 0; c < 8; ++c)
            LibConfig::SetCertain(show->SetIntValue(variable + QStringLiteral("levels,%1").arg(c), (v + c) % 256), QStringLiteral("bench"));
    }
    LibConfig::SetCertain(show->SetDoubleValue("astro,latitude", 40.5), QStringLiteral("bench"));
    LibConfig::SetCertain(show->SetDoubleValue("astro,longitude", -3.7), QStringLiteral("bench"));
    return show;
}

// The show's text of about megabytes MB.
const QByteArray &ShowText(int megabytes)
{
    // Each size is built once and shared by the benchmarks. Callers hold the returned reference
    // while another size may be added, which a std::map allows because its elements do not move.
    static std::map<int, QByteArray> texts;
    QByteArray &text = texts[megabytes];
    if (text.isEmpty())
        text = BuildShow(4000 * megabytes)->StringValue(0);
    return text;
}

// The caller initialises config beforehand and destroys it afterwards, whether or not the text
// parsed.
bool ReadWithLibconfig(config_t *config, const QByteArray &text)
{
    // The stream reads straight from the text's own memory, so text must outlive it. The cast only
    // satisfies the signature, as mode "r" does not write.
    FILE *stream = fmemopen(const_cast<char *>(text.constData()), size_t(text.size()), "r");
    const bool ok = config_read(config, stream) == CONFIG_TRUE;
    std::fclose(stream);
    return ok;
}

void BM_ReadShowConfig(benchmark::State &state)
{
    const QByteArray &text = ShowText(int(state.range(0)));
    for (auto _ : state) {
        // A new Config each round keeps settings from piling up; its destruction is timed too, as
        // config_destroy is in the libconfig counterpart.
        LibConfig::Config config;
        benchmark::DoNotOptimize(config.AddDataToConfig(text));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}
BENCHMARK(BM_ReadShowConfig)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_ReadShowConfigLibconfig(benchmark::State &state)
{
    const QByteArray &text = ShowText(int(state.range(0)));
    for (auto _ : state) {
        config_t config;
        config_init(&config);
        if (!ReadWithLibconfig(&config, text))
            state.SkipWithError("libconfig refused the text");
        config_destroy(&config);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}
BENCHMARK(BM_ReadShowConfigLibconfig)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_WriteShowConfig(benchmark::State &state)
{
    LibConfig::Config config;
    // Read before the loop, so that only the writing is timed.
    config.AddDataToConfig(ShowText(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(config.StringValue(0));
    state.SetBytesProcessed(int64_t(state.iterations()) * ShowText(int(state.range(0))).size());
}
BENCHMARK(BM_WriteShowConfig)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_WriteShowConfigLibconfig(benchmark::State &state)
{
    config_t config;
    config_init(&config);
    ReadWithLibconfig(&config, ShowText(int(state.range(0))));
    for (auto _ : state) {
        char *buffer = nullptr;
        size_t size = 0;
        FILE *stream = open_memstream(&buffer, &size);
        config_write(&config, stream);
        // Closing flushes the stream and settles buffer and size, so it comes before the free. The
        // buffer is malloc'ed by open_memstream and belongs to the caller.
        std::fclose(stream);
        std::free(buffer);
    }
    config_destroy(&config);
    state.SetBytesProcessed(int64_t(state.iterations()) * ShowText(int(state.range(0))).size());
}
BENCHMARK(BM_WriteShowConfigLibconfig)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_GetSettingsByPath(benchmark::State &state)
{
    LibConfig::Config config;
    config.AddDataToConfig(ShowText(1));
    int64_t sum = 0;
    for (auto _ : state) {
        // Steps of 40 spread the lookups over the 4,000 variables of the 1 MB text: 0, 40, up to
        // 3960, which makes the 100 items per round reported below. Building each path is part of
        // the time.
        for (int v = 0; v < 4000; v += 40)
            sum += config.GetIntValue(QStringLiteral("variables,%1,value").arg(v), 0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 100);
}
BENCHMARK(BM_GetSettingsByPath)->Unit(benchmark::kMicrosecond);

} // namespace
