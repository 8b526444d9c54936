#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan and UBSan) in build/fuzz and runs each for the given
# number of seconds (default 60), three at a time, inside a network namespace that has only loopback.
# Targets named after the seconds are the only ones built and run: tools/fuzz.sh 300 layout_server.
# Fails when any target finds an input that crashes it; such inputs are left in build/fuzz/crashes/<target>/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
chosen=("$@")
build="$root/build/fuzz"
"$root/tools/setup.sh" fuzz

export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
export CCACHE_BASEDIR=$root
if [ ! -f "$build/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DBREVANT_FUZZ=ON -DBREVANT_TESTS=OFF -DBREVANT_SANITIZE=OFF -DBREVANT_UNITY=OFF
fi
# The list of targets comes from the configure step: refresh it for a tree that gained one.
cmake "$build" > /dev/null
read -r -a targets < <(tr ";" " " < "$build/fuzz-targets.txt"; echo)
if [ ${#chosen[@]} -gt 0 ]; then
    for target in "${chosen[@]}"; do
        [[ " ${targets[*]} " == *" $target "* ]] || { echo "no fuzz target named $target"; exit 2; }
    done
    targets=("${chosen[@]}")
    cmake --build "$build" --parallel "${BREVANT_JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}"
else
    cmake --build "$build" --parallel "${BREVANT_JOBS:-$(nproc)}" --target fuzz_targets
fi
mkdir -p "$build/logs"

# One target: a fresh working corpus of the committed seeds, the built-in ones and every regression input.
run_one() {
    local target=$1
    local corpus="$build/corpus/$target"
    local crashes="$build/crashes/$target"
    rm -rf "$corpus" "$crashes"
    mkdir -p "$corpus" "$crashes"
    for dir in "$root/tests/fuzz/corpus/$target" "$root/tests/fuzz/regressions/$target"; do
        if [ -d "$dir" ]; then cp "$dir"/* "$corpus"/ 2>/dev/null || true; fi
    done
    local dict=()
    if [ -f "$root/tests/fuzz/$target.dict" ]; then dict=(-dict="$root/tests/fuzz/$target.dict"); fi
    # Forked, so that one crash does not end the run: every failing input of the time is collected.
    BREVANT_FUZZ_SEED_DIR="$corpus" QT_QPA_PLATFORM=offscreen \
        ASAN_OPTIONS=detect_leaks=0:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$build/tests/fuzz/fuzz_$target" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
        -print_funcs=0 "${dict[@]}" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=4096 -max_len=65536 \
        -artifact_prefix="$crashes/" "$corpus" > "$build/logs/$target.log" 2>&1 || true
    local found
    found=$(find "$crashes" -type f \( -name 'crash-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
    if [ "$found" -eq 0 ] && grep -q 'INFO: fuzzed for\|FUZZER: ' "$build/logs/$target.log"; then
        echo "clean   $target"
    else
        echo "FAILED  $target: $found failing inputs in $crashes/, log $build/logs/$target.log"
        return 1
    fi
}
export -f run_one
export root build seconds

inner="ip link set lo up && printf '%s\n' ${targets[*]} | xargs -P 3 -I{} bash -c 'run_one {}'"
if [ "$(id -u)" -eq 0 ]; then
    exec unshare --net bash -c "$inner"
else
    exec unshare -rn bash -c "$inner"
fi
