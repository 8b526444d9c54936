#!/usr/bin/env bash
# Builds the benchmarks optimised and runs them inside a loopback-only network namespace.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
"$root/tools/build.sh" bench --target brevant-bench
export QT_QPA_PLATFORM=offscreen
inner="ip link set lo up && ip link set lo multicast on && ip route add 224.0.0.0/4 dev lo && '$root/build/bench/bench/brevant-bench' $*"
if [ "$(id -u)" -eq 0 ]; then exec unshare --net bash -c "$inner"; else exec unshare -rn bash -c "$inner"; fi
