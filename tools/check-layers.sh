#!/usr/bin/env bash
# Checks every #include under src/ against the layer order
#   base < core < model < device, controls < support < panels < editors, live, admin < app < main.cpp
# with platform (the widget half of the framework layer) on base only, below controls, and never
# included by core, model or device.
# A file may include its own folder and the layers below it, never a layer above or beside it; a page
# (src/editors/<page>/) never includes another page, as what two pages share lives in src/panels. A
# project header is included by "layer/File.h" from src, never by <...> nor by a path that climbs
# with "..", so no include slips past the order. Below support nothing shows a window or makes a
# sound: base, core, model and device include no widget header (QtWidgets) and nothing of platform,
# and never name EditorWindow, as what they ask of a window goes through an interface named for the
# requests; and nothing below support beeps (a control reports a refused key, support makes the sound).
# A page or a live view never includes the whole device (device/Brevant.h), nor a project header that
# leads to it at any depth: it reaches the device through the narrow faces of panels/PageDevice.h.
# A quoted include is judged as the compiler finds it: beside the including file first, then from
# src; so no folder inside a layer may bear a layer's name, as its headers would stand in for that
# layer's to the files beside it. Every file is read in one pass, however many there are.
# Each offending line is printed as file:line; the script then fails. Usage: check-layers.sh [tree]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"
if [ ! -d src ]; then
    echo "check-layers: no src folder in $root" >&2
    exit 2
fi

program='
# The page of a path under editors/: its second folder, or none for a file straight in editors/.
function page(p,    parts, n) {
    n = split(p, parts, "/")
    return n > 2 ? parts[2] : ""
}
# The path as the compiler looks it up: "." folders and doubled slashes fall away, so that
# "device/./Brevant.h" and "device//Brevant.h" are judged as "device/Brevant.h".
function normal(p) {
    gsub(/\/+/, "/", p)
    while (gsub(/\/\.\//, "/", p)) {}
    while (sub(/^\.\//, "", p)) {}
    sub(/\/\.$/, "", p)
    return p
}
# The file a quoted include names, from src: beside the including file when the tree has it there
# (as the compiler looks first), otherwise from src.
function resolve(from, target,    dir) {
    dir = from
    if (sub(/\/[^\/]*$/, "", dir)) {
        if (("src/" normal(dir "/" target)) in present)
            return normal(dir "/" target)
    }
    return normal(target)
}
# Layers of equal rank are siblings: neither includes the other.
BEGIN {
    rank["base"] = 0; rank["platform"] = 1; rank["core"] = 1; rank["model"] = 2
    rank["device"] = 3; rank["controls"] = 3
    rank["support"] = 4; rank["panels"] = 5
    rank["editors"] = 6; rank["live"] = 6; rank["admin"] = 6
    rank["app"] = 7; rank["main.cpp"] = 8
    # Every file of the tree is known, to find what an include names; all are read in this one run,
    # so that a chain of includes is followed across all of them.
    while ((getline line < files) > 0) {
        present[line] = 1
        ARGV[ARGC++] = line
    }
    close(files)
    # Pages and live views see the device through its faces only.
    sealed["editors"] = "a page"; sealed["live"] = "a live view"
    quiet["base"] = 1; quiet["core"] = 1; quiet["model"] = 1; quiet["device"] = 1
    silent["base"] = 1; silent["core"] = 1; silent["model"] = 1; silent["device"] = 1; silent["controls"] = 1
    n = split("QAbstractButton QAbstractItemDelegate QAbstractItemView QAbstractScrollArea QAbstractSlider " \
              "QAbstractSpinBox QApplication QBoxLayout QButtonGroup QCheckBox QColorDialog QColumnView " \
              "QComboBox QCommandLinkButton QCompleter QDateEdit QDateTimeEdit QDial QDialog QDialogButtonBox " \
              "QDockWidget QDoubleSpinBox QErrorMessage QFileDialog QFocusFrame QFontComboBox QFontDialog " \
              "QFormLayout QFrame QGraphicsEffect QGraphicsItem QGraphicsProxyWidget QGraphicsScene " \
              "QGraphicsView QGridLayout QGroupBox QHBoxLayout QHeaderView QInputDialog QItemDelegate " \
              "QKeySequenceEdit QLCDNumber QLabel QLayout QLineEdit QListView QListWidget QMainWindow " \
              "QMdiArea QMenu QMenuBar QMessageBox QOpenGLWidget QPlainTextEdit QProgressBar QProgressDialog " \
              "QPushButton QRadioButton QRubberBand QScrollArea QScrollBar QSizeGrip QSizePolicy QSlider " \
              "QSpacerItem QSpinBox QSplashScreen QSplitter QStackedLayout QStackedWidget QStatusBar QStyle " \
              "QStyleFactory QStyleOption QStylePainter QStyledItemDelegate QSystemTrayIcon QTabBar " \
              "QTabWidget QTableView QTableWidget QTextBrowser QTextEdit QTimeEdit QToolBar QToolBox " \
              "QToolButton QToolTip QTreeView QTreeWidget QUndoView QVBoxLayout QWebEngineView QWhatsThis " \
              "QWidget QWidgetAction QWizard QWizardPage", names, " ")
    for (i = 1; i <= n; ++i)
        widgetHeader[names[i]] = 1
}
# A widget header: one of the widget classes, or anything of the widget modules.
function widgets(target) {
    return (target in widgetHeader) || target ~ /^Qt(Widgets|WebEngineWidgets|OpenGLWidgets)([\/]|$)/
}
FILENAME != current {
    current = FILENAME
    path = FILENAME
    sub(/^\.\//, "", path)
    sub(/^src\//, "", path)
    slash = index(path, "/")
    layer = slash ? substr(path, 1, slash - 1) : path
    known = (layer in rank)
    if (!known) {
        printf "%s: lies in no layer (add its folder to tools/check-layers.sh)\n", FILENAME
        bad = 1
    }
    n = split(path, parts, "/")
    for (i = 2; i < n; ++i) {
        if (parts[i] in rank) {
            printf "%s: lies in a folder named %s inside %s: it would stand in for the layer %s to the files beside it; rename the folder\n", \
                FILENAME, parts[i], layer, parts[i]
            bad = 1
            break
        }
    }
}
# The lowest layers report and leave showing and sounding to the layers above.
known && (layer in quiet) && /EditorWindow/ {
    printf "%s:%d: %s names EditorWindow; name the interface for the requests it makes instead\n", FILENAME, FNR, layer
    bad = 1
}
known && (layer in quiet) && /^[ \t]*#[ \t]*include[ \t]*[<"]/ {
    if (match($0, /[<"][^>"]*[>"]/)) {
        target = normal(substr($0, RSTART + 1, RLENGTH - 2))
        if (target == "platform/Ui.h" || (substr($0, RSTART, 1) == "<" && widgets(target))) {
            printf "%s:%d: %s includes %s: below support nothing shows a window or makes a sound\n", \
                FILENAME, FNR, layer, target
            bad = 1
        } else if (substr($0, RSTART, 1) == "\"" && index(target, "platform/") == 1) {
            printf "%s:%d: %s includes %s, of the widget half; what it needs lies in base\n", \
                FILENAME, FNR, layer, target
            bad = 1
        }
    }
}
# A refused key or entry is reported (controls/RefusedKey.h); the beep itself is made in support.
known && (layer in silent) && /QApplication::beep|[.>:][ \t]*Beep[ \t]*\(/ {
    printf "%s:%d: %s beeps: below support nothing makes a sound\n", FILENAME, FNR, layer
    bad = 1
}
# Project headers go by quotes: one reached by <...> would dodge the order below.
known && /^[ \t]*#[ \t]*include[ \t]*</ {
    if (!match($0, /<[^>]*>/))
        next
    target = normal(substr($0, RSTART + 1, RLENGTH - 2))
    if (index(target, "..")) {
        printf "%s:%d: includes <%s>, a path that climbs with \"..\"\n", FILENAME, FNR, target
        bad = 1
        next
    }
    slash = index(target, "/")
    folder = slash ? substr(target, 1, slash - 1) : ""
    if ((folder in rank) || ("src/" target) in present) {
        printf "%s:%d: includes the project header <%s>; write \"%s\"\n", FILENAME, FNR, target, target
        bad = 1
    }
    next
}
known && /^[ \t]*#[ \t]*include[ \t]*"/ {
    if (!match($0, /"[^"]*"/))
        next
    written = normal(substr($0, RSTART + 1, RLENGTH - 2))
    if (index(written, "..")) {
        printf "%s:%d: includes %s, a path that climbs with \"..\"; write it from src\n", FILENAME, FNR, written
        bad = 1
        next
    }
    target = resolve(path, written)
    slash = index(target, "/")
    if (!slash)
        next # beside the file itself and not in the tree (generated sources)
    if (("src/" target) in present && !((path, target) in edgeLine)) {
        edges[path] = edges[path] SUBSEP target
        edgeLine[path, target] = FNR
    }
    if ((layer in sealed) && target == "device/Brevant.h") {
        printf "%s:%d: %s includes %s; it reaches the device through panels/PageDevice.h\n", \
            FILENAME, FNR, sealed[layer], target
        bad = 1
        next
    }
    folder = substr(target, 1, slash - 1)
    if (folder == layer) {
        if (layer == "editors" && page(path) != page(target)) {
            printf "%s:%d: page %s includes %s of page %s; what two pages share lives in src/panels\n", \
                FILENAME, FNR, page(path), target, page(target)
            bad = 1
        }
        next
    }
    if (!(folder in rank)) {
        printf "%s:%d: includes %s, which lies in no layer\n", FILENAME, FNR, target
        bad = 1
    } else if (rank[folder] >= rank[layer]) {
        printf "%s:%d: %s includes %s, a layer %s it\n", FILENAME, FNR, layer, target, \
            rank[folder] == rank[layer] ? "beside" : "above"
        bad = 1
    }
}
# The whole device reached through the headers of the tree: a header of any folder that leads to
# device/Brevant.h, however deep, is as bad for a page or a live view as the include itself.
function reaches(file, seen,    n, list, i, via) {
    if (file == "device/Brevant.h")
        return file
    if (file in seen)
        return ""
    seen[file] = 1
    n = split(edges[file], list, SUBSEP)
    for (i = 2; i <= n; ++i) {
        via = reaches(list[i], seen)
        if (via != "")
            return file " -> " via
    }
    return ""
}
END {
    for (file in edges) {
        slash = index(file, "/")
        if (!slash || !(substr(file, 1, slash - 1) in sealed))
            continue
        n = split(edges[file], list, SUBSEP)
        for (i = 2; i <= n; ++i) {
            if (list[i] == "device/Brevant.h")
                continue # told above, at its line
            delete seen
            via = reaches(list[i], seen)
            if (via != "") {
                printf "src/%s:%d: %s reaches device/Brevant.h through %s; it reaches the device through panels/PageDevice.h\n", \
                    file, edgeLine[file, list[i]], sealed[substr(file, 1, slash - 1)], via
                bad = 1
            }
        }
    }
    exit bad
}
'

files=$(mktemp)
trap 'rm -f "$files"' EXIT
# Headers of every spelling, and what a unit may include besides (.inl, .ipp).
find src -type f \( -name '*.h' -o -name '*.hh' -o -name '*.hpp' -o -name '*.hxx' -o -name '*.h++' \
    -o -name '*.inl' -o -name '*.ipp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.cxx' -o -name '*.c++' \) |
    LC_ALL=C sort >"$files"
status=0
awk -v files="$files" "$program" || status=$?
if [ "$status" -ne 0 ]; then
    echo "check-layers: includes against the layer order (see above)" >&2
    exit 1
fi
