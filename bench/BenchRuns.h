#pragma once
#include <QByteArray>
#include <QtGlobal>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <vector>

// Whether this build's times judge anything: a sanitised debug build's checks alone make each step
// several times slower, so there a benchmark only shows that its path works.
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
inline constexpr bool kBenchTimesJudged = true;
#else
inline constexpr bool kBenchTimesJudged = false;
#endif

// How many times a benchmark that fixes its count runs: count; once where every benchmark runs
// once to show that it works (BREVANT_BENCH_ONCE, as the tests run them), not to time it; or as
// many as BREVANT_BENCH_ROUNDS says, for runs of two builds taking turns.
inline benchmark::IterationCount BenchIterations(benchmark::IterationCount count)
{
    if (qEnvironmentVariableIsSet("BREVANT_BENCH_ONCE"))
        return 1;
    bool given = false;
    const int rounds = qEnvironmentVariableIntValue("BREVANT_BENCH_ROUNDS", &given);
    return given && rounds > 0 ? rounds : count;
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

// The middle of a benchmark's figures (of the two in the middle, their mean); 0 for none.
inline double BenchMedian(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
