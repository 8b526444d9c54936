#!/usr/bin/env bash
# Every unit includes what it uses. The builds compile their sources in batches, where a file may lean
# on what another file of its batch included and still compile, until the batches change. Here every
# source file of the program, its tests, benchmarks and fuzz entries is compiled on its own, for its
# syntax and meaning only, with clang (which the fuzz build uses too). Incremental: build/units keeps
# a stamp for each unit checked, so a second run checks only what changed.
#   tools/check-units.sh          BREVANT_JOBS sets how many units are checked at once
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/units"
if [ ! -f "$build/build.ninja" ]; then
    # No optimisation and no debug information: only the compiler's front end is wanted. Warnings are
    # the real builds' to give.
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE= -DCMAKE_CXX_FLAGS=-w \
        -DCMAKE_CXX_COMPILER_LAUNCHER="$root/tools/syntax-only.sh" \
        -DBREVANT_UNITY=OFF -DBREVANT_TESTS=ON -DBREVANT_SANITIZE=OFF > /dev/null
fi
mapfile -t units < <(ninja -C "$build" -t targets all | sed -n 's/^\([^:]*\.cpp\.o\): CXX_COMPILER.*/\1/p')
if [ ${#units[@]} -eq 0 ]; then
    echo "check-units: no units found in $build" >&2
    exit 2
fi
jobs=${BREVANT_JOBS:-$(nproc)}
if ! ninja -C "$build" -k 0 -j "$jobs" "${units[@]}" > "$build/check.log" 2>&1; then
    grep -E -A3 'error:' "$build/check.log" | head -n 80 >&2
    echo "check-units: a unit does not compile on its own: include what it uses (log: $build/check.log)" >&2
    exit 1
fi
echo "check-units: ${#units[@]} units compile on their own"
