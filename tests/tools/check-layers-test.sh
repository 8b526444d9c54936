#!/usr/bin/env bash
# The layer check against small trees: each case is one include in one file, and whether the check
# must refuse it. A check that passes everything, or refuses everything, fails here.
set -uo pipefail
check=${1:?usage: check-layers-test.sh path/to/check-layers.sh}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# file, included path, expected outcome (pass or fail)
cases=(
    "src/panels/Page.cpp|app/EditorWindow.h|fail"
    "src/panels/Page.h|panels/PageHost.h|pass"
    "src/panels/Page.cpp|device/Brevant.h|pass"
    "src/editors/files/Files.cpp|panels/QVEditorPanel.h|pass"
    "src/editors/files/Files.cpp|live/LiveContainer.h|fail"
    "src/live/View.cpp|editors/files/Files.h|fail"
    "src/controls/Button.cpp|device/Brevant.h|fail"
    "src/device/Socket.cpp|controls/Button.h|fail"
    "src/core/Text.cpp|platform/Text.h|pass"
    "src/platform/Text.cpp|core/Logging.h|fail"
    "src/support/Report.cpp|panels/QVCanvas.h|fail"
    "src/app/Window.cpp|live/View.h|pass"
    "src/main.cpp|app/Startup.h|pass"
    "src/app/Window.cpp|Window.moc|pass"
    "src/model/Cue.cpp|widgets/Button.h|fail"
    "src/gadgets/Thing.cpp|core/Text.h|fail"
)

for entry in "${cases[@]}"; do
    IFS='|' read -r file include expected <<<"$entry"
    tree="$work/tree"
    rm -rf "$tree"
    mkdir -p "$tree/src/$(dirname "${file#src/}")"
    printf '#pragma once\n#include <QString>\n\n#include "%s"\n' "$include" >"$tree/$file"
    output=$("$check" "$tree" 2>&1)
    status=$?
    actual=pass
    [ "$status" -ne 0 ] && actual=fail
    if [ "$actual" != "$expected" ]; then
        echo "FAILED: $file including $include: expected $expected, got $actual"
        echo "$output"
        failures=$((failures + 1))
    elif [ "$expected" = fail ] && ! grep -q "^$file:4: " <<<"$output" && ! grep -q "^$file: " <<<"$output"; then
        echo "FAILED: $file including $include was refused without naming $file:4"
        echo "$output"
        failures=$((failures + 1))
    fi
done

# One bad include among many good files is still found, with its line.
tree="$work/many"
mkdir -p "$tree/src/core" "$tree/src/panels"
for i in $(seq 1 50); do
    printf '#include "platform/Text.h"\n' >"$tree/src/core/File$i.cpp"
done
printf '#include "core/File1.h"\n// a comment\n#include "app/App.h"\n' >"$tree/src/panels/Late.cpp"
output=$("$check" "$tree" 2>&1)
if [ $? -eq 0 ] || ! grep -q '^src/panels/Late.cpp:3: ' <<<"$output"; then
    echo "FAILED: the one bad include among many files was not reported at src/panels/Late.cpp:3"
    echo "$output"
    failures=$((failures + 1))
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures case(s) failed"
    exit 1
fi
echo "all cases passed"
