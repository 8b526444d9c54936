#!/usr/bin/env bash
# Configures (once) and builds one flavour of the program: "run" (optimised) or "test" (sanitizers, tests).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
flavour=${1:-run}
shift || true
build="$root/build/$flavour"

case "$flavour" in
    run) options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DBREVANT_TESTS=OFF -DBREVANT_SANITIZE=OFF) ;;
    # Line tables are all a sanitizer's report needs, and they build far quicker than full debug info.
    # A clean build compiles in batches (BREVANT_UNITY=OFF at the first configure keeps one file a unit,
    # for quick rebuilds of one file while working on it).
    test) options=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DBREVANT_TESTS=ON -DBREVANT_SANITIZE=ON
                   -DBREVANT_UNITY=${BREVANT_UNITY:-ON}) ;;
    bench) options=(-DCMAKE_BUILD_TYPE=Release -DBREVANT_TESTS=ON -DBREVANT_BENCH=ON -DBREVANT_SANITIZE=OFF) ;;
    *) echo "unknown flavour $flavour (run, test or bench)"; exit 2 ;;
esac

export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
export CCACHE_BASEDIR=$root
# Without these ccache refuses every compile that uses the precompiled headers.
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja "${options[@]}"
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
