#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it; arguments go to the program.
#   tools/run.sh --build-only     builds the program as above and stops (the tests build it this way)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
"$root/tools/build.sh" run --target brevant-studio
if [ "${1:-}" = --build-only ]; then
    exit 0
fi
# WebEngine refuses to start its sandbox as root.
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec xvfb-run -a "$root/build/run/src/brevant-studio" "$@"
fi
exec "$root/build/run/src/brevant-studio" "$@"
