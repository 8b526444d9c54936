#!/usr/bin/env bash
# Configures (once) and builds one flavour of the program: "run" (optimised), "test" (sanitizers, tests)
# or "bench" (optimised, benchmarks). The test flavour is compiled by clang, which builds it a third
# quicker than GCC (and checks the units and builds the fuzz targets too); the others by the system's
# compiler, as the program ships.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
flavour=${1:-run}
shift || true
build="$root/build/$flavour"

# Every flavour compiles its sources in batches (a unity build), which makes a clean build much quicker;
# BREVANT_UNITY=OFF at the first configure keeps one file a unit, for quick rebuilds of one file while
# working on it. tools/check-units.sh makes sure each unit compiles on its own either way.
unity=-DBREVANT_UNITY=${BREVANT_UNITY:-ON}
compiler=()
case "$flavour" in
    # Line tables are all a crash report or a sanitizer's report needs, and they build far quicker than
    # full debug information.
    run) options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
                  -DBREVANT_TESTS=OFF -DBREVANT_SANITIZE=OFF "$unity") ;;
    test) options=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DBREVANT_TESTS=ON -DBREVANT_SANITIZE=ON
                   "$unity")
          compiler=(CC=clang CXX=clang++) ;;
    bench) options=(-DCMAKE_BUILD_TYPE=Release -DBREVANT_TESTS=ON -DBREVANT_BENCH=ON -DBREVANT_SANITIZE=OFF "$unity") ;;
    *) echo "unknown flavour $flavour (run, test or bench)"; exit 2 ;;
esac

export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
export CCACHE_BASEDIR=$root
# Without these ccache refuses every compile that uses the precompiled headers.
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
# A folder configured for another compiler (before the test flavour moved to clang) is made anew: CMake
# keeps the compiler it first found.
if [ ${#compiler[@]} -gt 0 ] && [ -f "$build/CMakeCache.txt" ] &&
    ! grep -q "^CMAKE_CXX_COMPILER:[A-Z]*=.*/${compiler[1]#CXX=}\$" "$build/CMakeCache.txt"; then
    echo "build/$flavour was configured for another compiler: configuring it afresh"
    rm -rf "$build"
fi
if [ ! -f "$build/build.ninja" ]; then
    env "${compiler[@]}" cmake -S "$root" -B "$build" -G Ninja "${options[@]}"
fi
[ -z "${BREVANT_CONFIGURE_ONLY:-}" ] || exit 0
# Moc can miss a header that appeared since the last build; when the set of headers changes, make
# every target's moc step look again.
headers=$(cd "$root" && find src tests -name '*.h' | sort | md5sum | cut -d' ' -f1)
if [ "$(cat "$build/.headers" 2>/dev/null)" != "$headers" ]; then
    find "$build" -path '*_autogen/timestamp' -delete 2>/dev/null || true
    echo "$headers" > "$build/.headers"
fi
jobs=${BREVANT_JOBS:-$(nproc)}
cmake --build "$build" --parallel "$jobs" "$@"
