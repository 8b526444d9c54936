#!/usr/bin/env bash
# Installs what is missing, checks the include order and that every unit compiles on its own, builds
# the program as tools/run.sh does and again with sanitizers and its tests, and runs every test inside a
# private network namespace that has only loopback, so nothing can leave the machine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Before anything is built: the tests read nothing outside the tree, and (with the compiler the set-up
# installs) no include goes against the layer order.
"$root/tools/check-tree.sh"
"$root/tools/setup.sh"
"$root/tools/check-layers.sh"
# Every nested event loop runs through the one place that holds back deletions meanwhile.
"$root/tools/check-loops.sh"
# Each unit compiles on its own, whatever batches a build makes of them.
"$root/tools/check-units.sh"
# The program as the README's run command builds it: the whole-program test starts it too.
"$root/tools/run.sh" --build-only
"$root/tools/build.sh" test

export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Two tests to a core: much of a test's time goes waiting on its servers, helper processes and the
# program's own time-outs, asleep, and another test may use the core meanwhile.
jobs=${BREVANT_TEST_JOBS:-$(($(nproc) * 2))}

# The arguments reach ctest as they were given (a pattern such as 'A|B' stays one argument), as the
# inner shell's own positional parameters rather than pasted into its command line.
inner='ip link set lo up && ip link set lo multicast on && ip route add 224.0.0.0/4 dev lo && \
ctest --test-dir "$0/build/test" --output-on-failure --parallel "$1" "${@:2}"'
if [ "$(id -u)" -eq 0 ]; then
    exec unshare --net bash -c "$inner" "$root" "$jobs" "$@"
else
    exec unshare -rn bash -c "$inner" "$root" "$jobs" "$@"
fi
