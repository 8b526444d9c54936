#!/usr/bin/env bash
# Checks every #include under src/ against the layer order, from the compiler's own record of what each
# file includes (tools/check-layers.py says the rules). Usage: check-layers.sh [tree]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# The system's Python, which starts at once, ahead of a version manager's python3 on PATH.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
exec "$python" "$here/check-layers.py" "$@"
