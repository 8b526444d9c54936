#!/usr/bin/env bash
# Every unit includes what it uses. The builds compile their sources in batches, where a file may lean
# on what a file before it in its batch included and still compile, until the batches change. Here every
# source file of the program, its tests, benchmarks and fuzz entries that a batch could hide is compiled
# on its own, for its syntax and meaning only, with clang (which the test and fuzz builds use too): each
# file of a batch but the first, which every build compiles alone already, as it does the files it
# builds outside any batch. Incremental: build/units keeps a stamp for each batch checked, so a second
# run checks only the batches whose files changed.
#   tools/check-units.sh          BREVANT_JOBS sets how many batches are checked at once
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/units"
# The system's Python starts at once, ahead of a version manager's python3 on PATH.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
# A folder configured before the check went by batches is made anew.
if [ -f "$build/CMakeCache.txt" ] && ! grep -q '^BREVANT_MOC:BOOL=OFF$' "$build/CMakeCache.txt"; then
    rm -rf "$build"
fi
if [ ! -f "$build/build.ninja" ]; then
    # The batches of every flavour, without optimisation, debug information or moc: only the compiler's
    # front end is wanted. Warnings are the real builds' to give.
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE= -DCMAKE_CXX_FLAGS=-w \
        "-DCMAKE_CXX_COMPILER_LAUNCHER=$python;$root/tools/compile-alone.py" \
        -DBREVANT_UNITY=ON -DBREVANT_MOC=OFF -DBREVANT_TESTS=ON -DBREVANT_SANITIZE=OFF > /dev/null
fi
mapfile -t objects < <(ninja -C "$build" -t targets all | sed -n 's/^\([^:]*\.o\): CXX_COMPILER.*/\1/p')
if [ ${#objects[@]} -eq 0 ]; then
    echo "check-units: no sources found in $build" >&2
    exit 2
fi
jobs=${BREVANT_JOBS:-$(nproc)}
if ! ninja -C "$build" -k 0 -j "$jobs" "${objects[@]}" > "$build/check.log" 2>&1; then
    grep -E -B1 -A3 'does not compile on its own|error:' "$build/check.log" | head -n 80 >&2
    echo "check-units: a unit does not compile on its own: include what it uses (log: $build/check.log)" >&2
    exit 1
fi
units=$(find "$build" -path '*/Unity/unity_*_cxx.cxx' -exec grep -h "^#include \"" {} + | wc -l)
batches=$(find "$build" -path '*/Unity/unity_*_cxx.cxx' | wc -l)
echo "check-units: $((units - batches)) units compile on their own; $batches more come first in their batch"
