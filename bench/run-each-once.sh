#!/usr/bin/env bash
# Runs every benchmark once at its smallest size: the first size each one lists. A benchmark that
# fails, reports an error or matches nothing fails the run.
set -euo pipefail
bench=$1
# A benchmark that fixes how often it runs runs once too.
export BREVANT_BENCH_ONCE=1
names=$("$bench" --benchmark_list_tests)
[ -n "$names" ] || { echo "no benchmarks listed" >&2; exit 1; }
# One instance per benchmark (the name before its first "/"), its regular-expression characters escaped.
filter=$(awk -F/ '!seen[$1]++' <<< "$names" | sed 's/[][(){}.*+?^$|\\]/\\&/g' | paste -sd'|')
exec "$bench" "--benchmark_filter=^($filter)\$" --benchmark_min_time=0
