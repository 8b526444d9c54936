#!/usr/bin/env bash
# The compiler launcher of tools/check-units.sh: a unit is compiled for its syntax and meaning only,
# and its object file is then a stamp, so Ninja checks again only what changed. Precompiled headers
# are built as they are.
set -euo pipefail
args=() output=""
while [ $# -gt 0 ]; do
    if [ "$1" = -o ]; then
        output=$2
        shift 2
        continue
    fi
    args+=("$1")
    shift
done
case "$output" in
    *.pch|*.gch) exec "${args[@]}" -o "$output" ;;
esac
for i in "${!args[@]}"; do
    [ "${args[$i]}" = -c ] && args[$i]=-fsyntax-only
done
"${args[@]}"
mkdir -p "$(dirname "$output")"
: > "$output"
