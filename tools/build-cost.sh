#!/usr/bin/env bash
# What CI's run (.ci/run, which is tools/test.sh) costs on the smallest machine CI may get: a fresh clone
# of a commit (default HEAD) in a temporary folder, pinned to two cores with ccache off. Its steps are
# taken one at a time to time each: the layer check, the unit check, the program as tools/run.sh builds
# it, the test build, then tools/test.sh itself, which finds them done and runs the tests. Prints the
# wall time of each step. Packages are installed first, untimed.
#   tools/build-cost.sh [commit]      BREVANT_COST_CORES=0,1  BREVANT_COST_KEEP=1 keeps the folder
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
commit=${1:-HEAD}
cores=${BREVANT_COST_CORES:-0,1}
count=$(awk -F, '{ n = 0; for (i = 1; i <= NF; i++) { if (split($i, r, "-") == 2) n += r[2] - r[1] + 1; else n++ } print n }' <<< "$cores")

if ! sha=$(git -C "$root" rev-parse --verify --quiet "$commit^{commit}"); then
    echo "usage: tools/build-cost.sh [commit]   (no commit \"$commit\" in $root)" >&2
    exit 2
fi

"$root/tools/setup.sh"
work=$(mktemp -d)
if [ -z "${BREVANT_COST_KEEP:-}" ]; then
    trap 'rm -rf "$work"' EXIT
fi
git clone --quiet --no-local "$root" "$work/brevant"
git -C "$work/brevant" checkout --quiet --detach "$sha"
cd "$work/brevant"

# The tests run as many at once as tools/test.sh chooses for the cores it is given, as on CI.
export CCACHE_DISABLE=1 BREVANT_JOBS=$count
log="$work/cost.log"
step() {
    local name=$1 start end
    shift
    start=$(date +%s)
    if ! taskset -c "$cores" "$@" >> "$log" 2>&1; then
        tail -n 40 "$log"
        echo "$name failed after $(( $(date +%s) - start )) s (log: $log)"
        exit 1
    fi
    end=$(date +%s)
    times+=("$name $((end - start))")
}
times=()
began=$(date +%s)
step layers tools/check-layers.sh
step units tools/check-units.sh
step run-build tools/run.sh --build-only
step test-build tools/build.sh test
step test tools/test.sh
total=$(( $(date +%s) - began ))

echo "CI's run of $(git rev-parse --short HEAD) from a fresh clone on $count core(s) ($cores), ccache off:"
for entry in "${times[@]}"; do
    set -- $entry
    printf '  %-10s %3d min %02d s\n' "$1" $(($2 / 60)) $(($2 % 60))
done
printf '  %-10s %3d min %02d s\n' total $((total / 60)) $((total % 60))
grep -E 'tests passed|tests failed' "$log" | tail -n 1 || true
