#!/usr/bin/env bash
# The layer check against small trees: each case is one include in one file, and whether the check
# must refuse it. A check that passes everything, or refuses everything, fails here. The check asks the
# compiler what each include opens, so every tree here holds the headers its includes name, as a tree
# that builds does: a case is never refused only because a header is missing.
set -uo pipefail
check=${1:?usage: check-layers-test.sh path/to/check-layers.sh}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# Empty headers for the quoted includes given (from src), where they lie in the tree; a name without a
# folder is left to the build, which generates it.
headers() {
    local tree=$1 include path
    shift
    for include in "$@"; do
        [[ "$include" == */* ]] || continue
        mkdir -p "$(dirname "$tree/src/$include")"
        path=$(realpath -m "$tree/src/$include")
        [[ "$path" == "$tree/"* && ! -e "$path" ]] || continue
        mkdir -p "$(dirname "$path")"
        printf '#pragma once\n' >"$path"
    done
}

# file, included path (in quotes unless written with <>), expected outcome (pass or fail)
cases=(
    "src/panels/Page.cpp|app/EditorWindow.h|fail"
    "src/panels/Page.h|panels/PageHost.h|pass"
    "src/panels/Page.cpp|device/Brevant.h|pass"
    "src/editors/cues/Cues.cpp|device/Brevant.h|fail"
    "src/editors/cues/Cues.h|device/Brevant.h|fail"
    "src/editors/stations/layout/Layout.cpp|device/Brevant.h|fail"
    "src/editors/cues/Cues.cpp|device/DeviceStatus.h|pass"
    "src/live/StatusView.cpp|device/Brevant.h|fail"
    "src/live/MonitorWindows.h|device/Brevant.h|fail"
    "src/live/StatusView.cpp|device/DeviceStatus.h|pass"
    "src/admin/FirmwareWindow.cpp|device/Brevant.h|pass"
    "src/core/Text.hxx|app/App.h|fail"
    "src/core/Text.hh|app/App.h|fail"
    "src/core/Text.inl|app/App.h|fail"
    "src/editors/timers/TimersEditorRows.cpp|device/Brevant.h|fail"
    "src/editors/cues/Cues.cpp|device/./Brevant.h|fail"
    "src/editors/cues/Cues.cpp|device//Brevant.h|fail"
    "src/editors/cues/Cues.cpp|./device/Brevant.h|fail"
    "src/editors/cues/Cues.cpp|device/.//./Brevant.h|fail"
    "src/editors/cues/Cues.cpp|device/./DeviceStatus.h|pass"
    "src/editors/cues/Cues.cpp|editors//zones/Zones.h|fail"
    "src/editors/cues/Cues.cpp|editors/./cues/CueVariant.h|pass"
    "src/core/Text.cpp|app//App.h|fail"
    "src/core/Text.cpp|<./QtWidgets/QLabel>|fail"
    "src/editors/files/Files.cpp|panels/QVEditorPanel.h|pass"
    "src/editors/files/Files.cpp|live/LiveContainer.h|fail"
    "src/live/View.cpp|editors/files/Files.h|fail"
    "src/controls/Button.cpp|device/Brevant.h|fail"
    "src/device/Socket.cpp|controls/Button.h|fail"
    "src/core/Text.cpp|base/Text.h|pass"
    "src/core/Text.cpp|platform/Text.h|fail"
    "src/model/Cue.cpp|platform/Colors.h|fail"
    "src/device/Poll.cpp|platform/Application.h|fail"
    "src/base/Text.cpp|base/Bytes.h|pass"
    "src/base/Text.cpp|core/Logging.h|fail"
    "src/base/Text.cpp|platform/Fonts.h|fail"
    "src/base/Socket.cpp|<QWidget>|fail"
    "src/platform/Ui.cpp|base/Text.h|pass"
    "src/controls/Button.cpp|base/Text.h|pass"
    "src/controls/Button.cpp|platform/Colors.h|pass"
    "src/platform/Text.cpp|core/Logging.h|fail"
    "src/support/Report.cpp|panels/QVCanvas.h|fail"
    "src/app/Window.cpp|live/View.h|pass"
    "src/main.cpp|app/Startup.h|pass"
    "src/app/Window.cpp|Window.moc|pass"
    "src/model/Cue.cpp|widgets/Button.h|fail"
    "src/gadgets/Thing.cpp|core/Text.h|fail"
    "src/editors/cues/Cues.cpp|<core/Logging.h>|fail"
    "src/editors/cues/Cues.cpp|<panels/PageHost.h>|fail"
    "src/app/Window.cpp|<QString>|pass"
    "src/device/Socket.cpp|<sys/socket.h>|pass"
    "src/device/Socket.cpp|<curl/curl.h>|pass"
    "src/editors/cues/Cues.cpp|../../core/Logging.h|fail"
    "src/editors/cues/Cues.cpp|../zones/Zones.h|fail"
    "src/editors/cues/Cues.cpp|core/../app/App.h|fail"
    "src/editors/cues/Cues.cpp|<../core/Logging.h>|fail"
    "src/editors/cues/Cues.cpp|editors/zones/ZoneListPanel.h|fail"
    "src/editors/zones/Zones.cpp|editors/cues/CuesEditorPanel.h|fail"
    "src/editors/stations/layout/Layout.cpp|editors/timers/TimerPane.h|fail"
    "src/editors/cues/Cues.cpp|editors/cues/CueVariant.h|pass"
    "src/editors/stations/layout/Layout.cpp|editors/stations/StationsEditorPanel.h|pass"
    "src/editors/stations/Stations.cpp|editors/stations/layout/LayoutEditorPanel.h|pass"
    "src/editors/cues/Cues.cpp|panels/CueZonePanel.h|pass"
    "src/core/Beep.cpp|platform/Ui.h|fail"
    "src/model/Cue.cpp|platform/Ui.h|fail"
    "src/device/Ask.cpp|platform/Ui.h|fail"
    "src/model/Cue.cpp|<QWidget>|fail"
    "src/device/Ask.cpp|<QMessageBox>|fail"
    "src/core/Start.cpp|<QApplication>|fail"
    "src/device/Ask.cpp|<QDialog>|fail"
    "src/model/Cue.cpp|<QtWidgets/QLabel>|fail"
    "src/core/Text.cpp|<QtWidgets>|fail"
    "src/device/Queue.cpp|device/EditorWindowRequests.h|fail"
    "src/controls/Button.cpp|platform/Ui.h|pass"
    "src/support/Notice.cpp|platform/Ui.h|pass"
    "src/controls/Button.cpp|<QWidget>|pass"
    "src/platform/Ui.cpp|<QMessageBox>|pass"
    "src/device/Socket.cpp|<QTcpSocket>|pass"
    "src/model/Cue.cpp|<QColor>|pass"
    "src/core/Text.cpp|<QStyleHints>|pass"
    "src/device/Queue.cpp|device/ShowFileRequests.h|pass"
)

for entry in "${cases[@]}"; do
    IFS='|' read -r file include expected <<<"$entry"
    tree="$work/tree"
    rm -rf "$tree"
    mkdir -p "$tree/src/$(dirname "${file#src/}")"
    if [[ "$include" == "<"* ]]; then
        printf '#pragma once\n#include <QString>\n\n#include %s\n' "$include" >"$tree/$file"
    else
        headers "$tree" "$include"
        printf '#pragma once\n#include <QString>\n\n#include "%s"\n' "$include" >"$tree/$file"
    fi
    output=$("$check" "$tree" 2>&1)
    status=$?
    actual=pass
    [ "$status" -ne 0 ] && actual=fail
    if [ "$actual" != "$expected" ]; then
        echo "FAILED: $file including $include: expected $expected, got $actual"
        echo "$output"
        failures=$((failures + 1))
    elif [ "$expected" = fail ] && ! grep -v 'cannot find' <<<"$output" | grep -q "^$file:4: \|^$file: "; then
        echo "FAILED: $file including $include was refused without naming $file:4"
        echo "$output"
        failures=$((failures + 1))
    fi
done

# A header of the tree reached by <...> is refused even where its path starts with no layer's folder.
tree="$work/angled"
mkdir -p "$tree/src/core"
printf '#pragma once\n' >"$tree/src/Version.h"
printf '#include <QString>\n#include <Version.h>\n' >"$tree/src/core/Text.cpp"
output=$("$check" "$tree" 2>&1)
if [ $? -eq 0 ] || ! grep -q '^src/core/Text.cpp:2: ' <<<"$output"; then
    echo "FAILED: <Version.h> of the tree was not reported at src/core/Text.cpp:2"
    echo "$output"
    failures=$((failures + 1))
fi

# One bad include among many good files is still found, with its line.
tree="$work/many"
mkdir -p "$tree/src/core" "$tree/src/panels"
headers "$tree" base/Text.h core/File1.h app/App.h
for i in $(seq 1 50); do
    printf '#include "base/Text.h"\n' >"$tree/src/core/File$i.cpp"
done
printf '#include "core/File1.h"\n// a comment\n#include "app/App.h"\n' >"$tree/src/panels/Late.cpp"
output=$("$check" "$tree" 2>&1)
if [ $? -eq 0 ] || [ "$(grep -c '^src/' <<<"$output")" -ne 1 ] ||
    ! grep -q '^src/panels/Late.cpp:3: panels includes app/App.h, a layer above it$' <<<"$output"; then
    echo "FAILED: the one bad include among many files was not reported at src/panels/Late.cpp:3"
    echo "$output"
    failures=$((failures + 1))
fi

# The whole device reached by a page through other headers of the tree, at any depth, is refused at
# the page's include; a chain that never reaches it passes, and headers including each other end.
for entry in "panels/Link.h|fail" "panels/Outer.h|fail" "panels/Faces.h|pass" "panels/Loop.h|pass"; do
    IFS='|' read -r include expected <<<"$entry"
    tree="$work/chain"
    rm -rf "$tree"
    mkdir -p "$tree/src/device" "$tree/src/panels" "$tree/src/editors/cues"
    printf '#pragma once\n' >"$tree/src/device/Brevant.h"
    printf '#pragma once\n' >"$tree/src/device/DeviceStatus.h"
    printf '#pragma once\n#include "device/Brevant.h"\n' >"$tree/src/panels/Link.h"
    printf '#pragma once\n#include "panels/Faces.h"\n#include "panels/Link.h"\n' >"$tree/src/panels/Outer.h"
    printf '#pragma once\n#include "device/DeviceStatus.h"\n' >"$tree/src/panels/Faces.h"
    printf '#pragma once\n#include "panels/Faces.h"\n#include "panels/Loop.h"\n' >"$tree/src/panels/Loop.h"
    headers "$tree" panels/PageHost.h
    printf '#include <QString>\n#include "panels/PageHost.h"\n#include "%s"\n' "$include" \
        >"$tree/src/editors/cues/Cues.cpp"
    output=$("$check" "$tree" 2>&1)
    status=$?
    if [ "$expected" = pass ] && [ "$status" -ne 0 ]; then
        echo "FAILED: a page including $include, which never reaches device/Brevant.h, was refused"
        echo "$output"
        failures=$((failures + 1))
    elif [ "$expected" = fail ] && { [ "$status" -eq 0 ] ||
        ! grep -q "^src/editors/cues/Cues.cpp:3: .*device/Brevant.h" <<<"$output"; }; then
        echo "FAILED: a page reaching device/Brevant.h through $include was not reported at its line 3"
        echo "$output"
        failures=$((failures + 1))
    fi
done

# Chains a page or a live view may not follow to the whole device, however they are spelt: a header
# two deep, a device header that names it without its folder, a header of another spelling, and a
# header that sits beside the file and so stands in for the one the include seems to name.
chain_case() {
    local name=$1 viewer=$2 include=$3 expected=$4
    shift 4
    tree="$work/spelt"
    rm -rf "$tree"
    mkdir -p "$tree/src/device" "$tree/src/panels" "$tree/src/editors/cues" "$tree/src/live"
    printf '#pragma once\n' >"$tree/src/device/Brevant.h"
    printf '#pragma once\n' >"$tree/src/device/DeviceStatus.h"
    local entry
    for entry in "$@"; do
        mkdir -p "$tree/src/$(dirname "${entry%%|*}")"
        printf '#pragma once\n#include "%s"\n' "${entry#*|}" >"$tree/src/${entry%%|*}"
    done
    headers "$tree" panels/PageHost.h
    printf '#include <QString>\n#include "panels/PageHost.h"\n#include "%s"\n' "$include" >"$tree/src/$viewer"
    output=$("$check" "$tree" 2>&1)
    status=$?
    if [ "$expected" = pass ] && [ "$status" -ne 0 ]; then
        echo "FAILED: $name: refused"
        echo "$output"
        failures=$((failures + 1))
    elif [ "$expected" = fail ] && { [ "$status" -eq 0 ] || ! grep -q "^src/$viewer:3: .*device/Brevant.h" <<<"$output"; }; then
        echo "FAILED: $name: not reported at src/$viewer:3"
        echo "$output"
        failures=$((failures + 1))
    fi
}
chain_case "a live view two headers deep" live/View.cpp panels/Outer.h fail \
    "panels/Outer.h|panels/Link.h" "panels/Link.h|device/Brevant.h"
chain_case "a page through a device header naming it without its folder" editors/cues/Cues.cpp device/Wide.h fail \
    "device/Wide.h|Brevant.h"
chain_case "a live view through a device header naming it without its folder" live/View.cpp device/Wide.h fail \
    "device/Wide.h|Brevant.h"
chain_case "a page through a .hxx header" editors/cues/Cues.cpp panels/Link.hxx fail \
    "panels/Link.hxx|device/Brevant.h"
chain_case "a page through a header without an extension" editors/cues/Cues.cpp panels/Link fail \
    "panels/Link|device/Brevant.h"
chain_case "a page through a .tpp header" editors/cues/Cues.cpp panels/Link.tpp fail \
    "panels/Link.tpp|device/Brevant.h"
chain_case "a live view through a .H header" live/View.cpp panels/Link.H fail \
    "panels/Link.H|device/Brevant.h"
chain_case "a page through a header beside a panels header" editors/cues/Cues.cpp panels/Link.h fail \
    "panels/Link.h|Inner.h" "panels/Inner.h|device/Brevant.h"
chain_case "a slashless name that the tree has beside it only in device" live/View.cpp panels/Link.h pass \
    "panels/Link.h|DeviceStatus.h" "panels/DeviceStatus.h|device/DeviceStatus.h"
chain_case "a device header naming a sibling without its folder" live/View.cpp device/Wide.h pass \
    "device/Wide.h|DeviceStatus.h"

# Small trees of a few files, each entry one of: "path=include" (the file gets that include, in quotes
# or <>, on its next line), "path:text" (a line of its own), "path@target" (a link) or "path" (an empty
# header). Every file starts with "#pragma once", so a file's first include stands on line 2. The check
# must refuse the tree with the words given, or pass it.
plant() {
    local name=$1 expected=$2 entry file
    shift 2
    tree="$work/plant"
    rm -rf "$tree"
    for entry in "$@"; do
        file=${entry%%[=:@]*}
        mkdir -p "$(dirname "$tree/$file")"
        if [[ "$entry" == "$file@"* ]]; then
            ln -s "${entry#*@}" "$tree/$file"
            continue
        fi
        [ -e "$tree/$file" ] || printf '#pragma once\n' >"$tree/$file"
        if [[ "$entry" == "$file="* ]]; then
            printf '#include %s\n' "${entry#*=}" >>"$tree/$file"
        elif [[ "$entry" == "$file:"* ]]; then
            printf '%s\n' "${entry#*:}" >>"$tree/$file"
        fi
    done
    output=$("$check" "$tree" 2>&1)
    status=$?
    if [ "$expected" = pass ]; then
        if [ "$status" -ne 0 ]; then
            echo "FAILED: $name: refused"
            echo "$output"
            failures=$((failures + 1))
        fi
    elif [ "$status" -eq 0 ] || ! grep -qF -- "$expected" <<<"$output"; then
        echo "FAILED: $name: not refused with \"$expected\""
        echo "$output"
        failures=$((failures + 1))
    fi
}
# Headers of any name, included or not.
plant "an included core header without an extension" \
    'src/core/Detail:2: core includes app/App.h, a layer above it' \
    'src/core/Text.cpp="core/Detail"' 'src/core/Detail="app/App.h"' src/app/App.h
plant "a .tpp header that a model header includes" \
    'src/model/Cue.tpp:2: model includes panels/Panel.h, a layer above it' \
    'src/model/Cue.h="model/Cue.tpp"' 'src/model/Cue.tpp="panels/Panel.h"' src/panels/Panel.h
plant "a .tpp header nothing includes" \
    'src/model/Cue.tpp:2: model includes panels/Panel.h, a layer above it' \
    'src/model/Cue.tpp="panels/Panel.h"' src/panels/Panel.h
plant "a .H header nothing includes" \
    'src/core/Text.H:2: core includes app/App.h, a layer above it' \
    'src/core/Text.H="app/App.h"' src/app/App.h
plant "a .H header naming a widget header" \
    'src/device/Ask.H:2: device includes QMessageBox: below support nothing shows a window or makes a sound' \
    'src/device/Ask.cpp="device/Ask.H"' 'src/device/Ask.H=<QMessageBox>'
# Links: an include is judged by the path it was found by and by the file the link leads to.
plant "a panels header linked to the whole device" \
    'src/editors/cues/Cues.cpp:2: a page includes panels/Faces.h (a link to device/Brevant.h); it reaches the device through panels/PageDevice.h' \
    'src/panels/Faces.h@../device/Brevant.h' src/device/Brevant.h 'src/editors/cues/Cues.cpp="panels/Faces.h"'
plant "a panels header linked to a device face" pass \
    'src/panels/Faces.h@../device/DeviceStatus.h' src/device/DeviceStatus.h \
    'src/editors/cues/Cues.cpp="panels/Faces.h"'
plant "a core header linked to an app header" \
    'src/core/Text.cpp:2: core includes core/Alias.h (a link to app/App.h), a layer above it' \
    'src/core/Alias.h@../app/App.h' src/app/App.h 'src/core/Text.cpp="core/Alias.h"'
plant "a panels header linked to a file outside src" \
    'src/panels/Outside.h:2: panels includes app/App.h, a layer above it' \
    'elsewhere/Bad.h="app/App.h"' 'src/panels/Outside.h@../../elsewhere/Bad.h' src/app/App.h \
    'src/panels/Page.cpp="panels/Outside.h"'
plant "a linked folder inside a page leading to another page" \
    'src/editors/cues/Cues.cpp:2: page cues includes editors/cues/shared/Zones.h (a link to editors/zones/Zones.h) of page zones; what two pages share lives in src/panels' \
    'src/editors/cues/shared@../zones' src/editors/zones/Zones.h 'src/editors/cues/Cues.cpp="editors/cues/shared/Zones.h"'
# The include the compiler reads, however it is written.
plant "an include named by a macro" \
    'src/core/Text.cpp:3: core includes app/App.h, a layer above it' \
    'src/core/Text.cpp:#define HEADER "app/App.h"' 'src/core/Text.cpp=HEADER' src/app/App.h
plant "a widget header reached through another module's header" \
    'src/core/Print.cpp:2: core includes QtPrintSupport/QPrintDialog, which reaches QtWidgets/' \
    'src/core/Print.cpp=<QtPrintSupport/QPrintDialog>'
plant "a header the tree does not hold" \
    'src/core/Text.cpp:2: includes core/Missing.h, which the compiler cannot find' \
    'src/core/Text.cpp="core/Missing.h"'
plant "a generated name beside the file" pass 'src/app/Window.cpp="Window.moc"' 'src/app/Window.cpp="app/Window.h"' \
    src/app/Window.h

# judged TREE FILE EXPECTED PATTERN WHAT: runs the check on the tree; a "fail" case must be refused
# with a line that matches the pattern, a "pass" case not at all. WHAT names the case.
judged() {
    local output status
    output=$("$check" "$1" 2>&1)
    status=$?
    if [ "$3" = pass ] && [ "$status" -ne 0 ]; then
        echo "FAILED: $5 was refused"
        echo "$output"
        failures=$((failures + 1))
    elif [ "$3" = fail ] && { [ "$status" -eq 0 ] || ! grep -q -- "$4" <<<"$output"; }; then
        echo "FAILED: $5 was not refused with a line like $4"
        echo "$output"
        failures=$((failures + 1))
    fi
}

# A folder inside a layer named like a layer would stand in for that layer's headers to the files
# beside it, whatever it holds: the folder itself is refused.
for entry in "src/panels/device/Brevant.h|fail" "src/editors/cues/live/View.h|fail" \
    "src/editors/stations/layout/Layout.h|pass" "src/controls/svg/Draw.h|pass"; do
    IFS='|' read -r file expected <<<"$entry"
    tree="$work/shadow"
    rm -rf "$tree"
    mkdir -p "$tree/src/$(dirname "${file#src/}")"
    printf '#pragma once\n#include <QString>\n' >"$tree/$file"
    judged "$tree" "$file" "$expected" "^$file: .*stand in" "$file, in a folder named like a layer,"
done

# A chain across thousands of files is still followed to its end: the page sorts first, the header
# that leads to the device last, thousands of long-named files between.
tree="$work/wide"
mkdir -p "$tree/src/device" "$tree/src/editors/aaa" "$tree/src/panels"
printf '#pragma once\n' >"$tree/src/device/Brevant.h"
headers "$tree" panels/PageHost.h
long=$(printf 'L%.0s' $(seq 1 120))
for i in $(seq 1 2500); do
    : >"$tree/src/panels/M${long}$i.h"
done
printf '#pragma once\n#include "device/Brevant.h"\n' >"$tree/src/panels/ZZLink.h"
printf '#include <QString>\n#include "panels/PageHost.h"\n#include "panels/ZZLink.h"\n' >"$tree/src/editors/aaa/Page.cpp"
output=$("$check" "$tree" 2>&1)
if [ $? -eq 0 ] || ! grep -q '^src/editors/aaa/Page.cpp:3: .*device/Brevant.h' <<<"$output"; then
    echo "FAILED: a chain across 2500 files was not followed to device/Brevant.h"
    echo "$output" | head -n 5
    failures=$((failures + 1))
fi

# Core, model and device never name the editor window, in code or in a comment; the layers above may.
for entry in "src/device/Queue.h|fail" "src/model/Cue.cpp|fail" "src/core/Text.h|fail" "src/panels/Page.h|pass"; do
    IFS='|' read -r file expected <<<"$entry"
    tree="$work/named"
    rm -rf "$tree"
    mkdir -p "$tree/src/$(dirname "${file#src/}")"
    printf '#pragma once\n\n// Asked of the EditorWindow.\nclass EditorWindow;\n' >"$tree/$file"
    output=$("$check" "$tree" 2>&1)
    status=$?
    if [ "$expected" = pass ] && [ "$status" -ne 0 ]; then
        echo "FAILED: $file naming EditorWindow was refused"
        echo "$output"
        failures=$((failures + 1))
    elif [ "$expected" = fail ] && { [ "$status" -eq 0 ] || ! grep -q "^$file:3: " <<<"$output" ||
        ! grep -q "^$file:4: " <<<"$output"; }; then
        echo "FAILED: $file naming EditorWindow was not reported at lines 3 and 4"
        echo "$output"
        failures=$((failures + 1))
    fi
done

# Below support nothing beeps, whichever way it is written; support and the widget half's seam may.
for entry in "src/controls/Field.cpp|    platform::Ui::Current().Beep();|fail" \
    "src/controls/Field.cpp|    ui->Beep();|fail" \
    "src/device/Poll.cpp|    QApplication::beep();|fail" \
    "src/base/Text.cpp|    QApplication::beep();|fail" \
    "src/model/Cue.cpp|    Ui::Current(). Beep ();|fail" \
    "src/controls/Field.cpp|    RefusedKey::Refuse(); // a beep, made in support|pass" \
    "src/support/Sound.cpp|    platform::Ui::Current().Beep();|pass" \
    "src/platform/Ui.cpp|    QApplication::beep();|pass" \
    "src/editors/cues/Cues.cpp|    Ui().Beep();|pass"; do
    IFS='|' read -r file line expected <<<"$entry"
    tree="$work/beep"
    rm -rf "$tree"
    mkdir -p "$tree/src/$(dirname "${file#src/}")"
    printf '#include <QString>\n\nvoid Refuse()\n{\n%s\n}\n' "$line" >"$tree/$file"
    judged "$tree" "$file" "$expected" "^$file:5: " "$file with \"$line\""
done

# A page or a live view holds the faces of its window, never the whole window; the panels below it and
# the window itself may name it, and including the header that defines the faces is no naming.
for entry in "src/editors/cues/Tabs.cpp|    PageHost *window = nullptr;|fail" \
    "src/editors/cues/Tabs.cpp|    auto link = hostLink();|fail" \
    "src/live/Stage.h|    PageHostPointer mHost;|fail" \
    "src/editors/dmx/Ports.cpp|    HostFace<ShowConfiguration> configuration;|pass" \
    "src/editors/dmx/Ports.cpp|#include \"panels/PageHost.h\"|pass" \
    "src/panels/Page.cpp|    PageHostPointer mHost;|pass" \
    "src/app/Window.cpp|    PageHost *host = this;|pass"; do
    IFS='|' read -r file line expected <<<"$entry"
    tree="$work/host"
    rm -rf "$tree"
    mkdir -p "$tree/src/$(dirname "${file#src/}")" "$tree/src/panels"
    printf '#pragma once\nclass PageHost;\nclass PageHostPointer;\ntemplate <class F> class HostFace;\nclass ShowConfiguration;\n' \
        >"$tree/src/panels/PageHost.h"
    printf '#include "panels/PageHost.h"\n\nvoid Make()\n{\n%s\n}\n' "$line" >"$tree/$file"
    judged "$tree" "$file" "$expected" "^$file:5: .*whole window" "$file with \"$line\""
done

if [ "$failures" -ne 0 ]; then
    echo "$failures case(s) failed"
    exit 1
fi
echo "all cases passed"
