#!/usr/bin/env bash
# Fails when the sources, tests, benchmarks or CMake files reach for a path outside this tree: a
# clone of the project alone must build and pass its tests. It resolves every path that climbs with
# "..", from a source-folder variable, an #include or a script's own folder, and refuses the folders
# that lie beside a checkout on a developer's machine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd -P)
cd "$root"

problems=()
note() { problems+=("$1: $2"); }

# True when the path, resolved, lies inside the tree.
inside() {
    local resolved
    resolved=$(realpath -m -- "$1")
    [ "$resolved" = "$root" ] || [[ "$resolved" == "$root"/* ]]
}

# Every match as file:line:text, over the code, build and script files (test data aside).
matches() {
    grep -rnoE --include='*.cpp' --include='*.h' --include='*.txt' --include='*.cmake' --include='*.sh' \
        --include='*.py' --include='*.qrc' --exclude-dir=data "$1" src tests bench cmake CMakeLists.txt 2>/dev/null || true
}

# Paths built on a variable that names a folder of the tree.
while IFS=: read -r file line text; do
    var=$(sed -E 's/^[^A-Z_]*([A-Z_]+).*/\1/' <<<"$text")
    rest=$(sed -E 's/^[^/]*//' <<<"$text")
    case "$var" in
        CMAKE_CURRENT_SOURCE_DIR | CMAKE_CURRENT_LIST_DIR) base="$root/$(dirname "$file")" ;;
        BREVANT_TESTS_DIR) base="$root/tests" ;;
        *) base="$root" ;;
    esac
    inside "$base$rest" || note "$file:$line" "$text climbs out of the tree"
done < <(matches '(PROJECT_SOURCE_DIR|CMAKE_SOURCE_DIR|CMAKE_CURRENT_SOURCE_DIR|CMAKE_CURRENT_LIST_DIR|BREVANT_SOURCE_DIR|BREVANT_TESTS_DIR)[})"]*( "?)?/\.\.[^"'\''); ]*')

# Includes and a script's own folder, relative to the file.
while IFS=: read -r file line text; do
    rest=$(sed -E 's/^#include "//; s/^\$\(dirname "?\$(0|\{BASH_SOURCE\[0\]\})"?\)//; s/"$//' <<<"$text")
    [[ "$rest" == /* ]] || rest="/$rest"
    inside "$root/$(dirname "$file")$rest" || note "$file:$line" "$text climbs out of the tree"
done < <(matches '#include "\.\./[^"]*"|\$\(dirname "?\$(0|\{BASH_SOURCE\[0\]\})"?\)/\.\.[^"'\''); ]*')

# The folders kept beside a checkout, named outright.
while IFS=: read -r file line text; do
    note "$file:$line" "$text names a folder outside the tree"
done < <(matches '\.\./shared\b|/work/(shared|main|wt)\b')

# Folders of the system named outright in the tests and benchmarks: what they read or write lives in
# the tree or in the test's own folders, so a machine's installed files never decide a result. A
# literal joined onto a folder ("base + "/tmp"") names a place inside that folder and is not one.
# What must stay: the system's own programs and their modules, the kernel's files, and the locks by
# which the whole-program tests of every tree on the machine share out the display numbers.
allowed=(
    'tests/support/SystemPython.h|"/usr/bin/python3"'
    'tests/support/WebDAVServer.cpp|"/usr/lib/apache2/modules"'
    'tests/support/WebDAVServer.cpp|"/usr/sbin"'
    'tests/device/CueRangeFilesTest.cpp|"/proc/self/io"'
    'tests/device/DeviceFilesTest.cpp|"/proc/self/"'
    'tests/device/WebDAVServerProcessTest.cpp|"/proc/"'
    'tests/live/SACNMonitorTrafficTest.cpp|"/proc/net/udp"'
    'tests/live/SACNMonitorTrafficTest.cpp|"/proc/net/udp6"'
    'tests/smoke/lib.sh|"/tmp/.brevant-display-$n.lock"'
    'bench/CueStoreLoadBench.cpp|"/dev/null\"'
)
system_folders='usr|etc|tmp|var|opt|home|root|proc|sys|dev|run|srv|mnt|media|boot|snap'
while IFS=: read -r file line text; do
    [[ "$text" == +* ]] && continue
    literal=${text#*QStringLiteral(}
    literal=${literal#*QLatin1String(}
    ok=false
    for entry in "${allowed[@]}"; do
        [ "${entry%%|*}" = "$file" ] && [ "${entry#*|}" = "$literal" ] && ok=true
    done
    $ok || note "$file:$line" "$literal names a folder of the system; keep what the test reads in the tree and write into its own folders"
done < <(grep -rnoE --include='*.cpp' --include='*.h' --include='*.txt' --include='*.cmake' --include='*.sh' \
    --include='*.py' --include='*.js' --exclude-dir=data \
    "(\+ *(QStringLiteral\(|QLatin1String\()?)?[\"'](file://)?/($system_folders)(/|[\"'])[^\"' ]*[\"']?" tests bench 2>/dev/null || true)

if [ ${#problems[@]} -gt 0 ]; then
    echo "Paths outside the tree: a clone of the project alone must build and pass its tests, the same on" >&2
    echo "every machine, so copy what they need into the tree (test data into tests/data/) and read it from there." >&2
    printf '  %s\n' "${problems[@]}" >&2
    exit 1
fi
