#pragma once
#include <QByteArray>
#include <QtGlobal>
#include <benchmark/benchmark.h>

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
