#pragma once
#include <QByteArray>
#include <QtGlobal>
#include <benchmark/benchmark.h>

// Whether this build's times judge anything: a sanitised debug build's checks alone make each step
// several times slower, so there a benchmark only shows that its path works.
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
inline constexpr bool kBenchTimesJudged = true;
#else
inline constexpr bool kBenchTimesJudged = false;
#endif

// How many times a benchmark that fixes its count runs: count, or once where every benchmark runs
// once to show that it works (BREVANT_BENCH_ONCE, as the tests run them), not to time it.
inline benchmark::IterationCount BenchIterations(benchmark::IterationCount count)
{
    return qEnvironmentVariableIsSet("BREVANT_BENCH_ONCE") ? 1 : count;
}

// A large body of bytes that repeats only every 64 KiB or so, the same on every run. Written through
// the data pointer: indexing the array asks at each byte whether it is shared, which the sanitized
// build takes a second over for every few million bytes.
inline QByteArray PatternBytes(qsizetype size, int step = 31, int period = 65521)
{
    QByteArray data(size, Qt::Uninitialized);
    char *bytes = data.data();
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * step + i / period) & 0xff);
    return data;
}
