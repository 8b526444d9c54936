#pragma once
#include <QtGlobal>
#include <benchmark/benchmark.h>

// How many times a benchmark that fixes its count runs: count, or once where every benchmark runs
// once to show that it works (BREVANT_BENCH_ONCE, as the tests run them), not to time it.
inline benchmark::IterationCount BenchIterations(benchmark::IterationCount count)
{
    return qEnvironmentVariableIsSet("BREVANT_BENCH_ONCE") ? 1 : count;
}
