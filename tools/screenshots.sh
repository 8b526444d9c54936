#!/usr/bin/env bash
# Takes a picture of every page of the editor window, as a user reaches it through the navigation
# list, against the tests' fake controller and its Demo show: first at the window's default size,
# then enlarged. Runs the program in a virtual display inside a network namespace of its own that has
# only loopback, so nothing it sends can leave the machine.
#   tools/screenshots.sh [OUTPUT_FOLDER]      (default build/screenshots; needs tools/build.sh test)
# The same show is then written into a folder and opened offline with File > Open…, and pictured again.
# The pictures are named by size and navigation item: default-RESOURCES-Macros.png, large-…,
# offline-default-…, offline-large-…. Over the editor window it also pictures its Edit and Device
# menus and the question before a macro is deleted (over-editor-….png), and fails unless each shows
# dark writing on a light ground.
# Every picture is cut from the display's own screen, as the user sees it: xwd's reading of a window
# shows the menus and messages over the editor window black although the screen shows them drawn.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${BREVANT_SCREENSHOTS_OWN_NET:-}" ]; then
    setup='ip link set lo up && ip link set lo multicast on && ip route add 224.0.0.0/4 dev lo && exec bash "$0" "$@"'
    if [ "$(id -u)" -eq 0 ]; then
        exec env BREVANT_SCREENSHOTS_OWN_NET=1 unshare --net bash -c "$setup" "$0" "$@"
    fi
    exec env BREVANT_SCREENSHOTS_OWN_NET=1 unshare -rn bash -c "$setup" "$0" "$@"
fi
out=$(mkdir -p "${1:-$root/build/screenshots}" && cd "${1:-$root/build/screenshots}" && pwd)
program=$root/build/test/src/brevant-studio
fake=$root/build/test/tests/brevant-fake-device
[ -x "$program" ] && [ -x "$fake" ] || { echo "build the test flavour first: tools/build.sh test"; exit 2; }
for tool in convert xdotool xwininfo Xvfb; do
    command -v "$tool" >/dev/null || { echo "missing $tool (imagemagick, xdotool, x11-utils, xvfb)"; exit 2; }
done
navigator="Brevant Navigator"
show="Demo"
home=$(mktemp -d)
display=""
# shellcheck source=tests/smoke/lib.sh
. "$root/tests/smoke/lib.sh"
trap 'end_all "$home"' EXIT
# The navigation choices made since the last mark: the second walk starts afresh.
log_mark=0
chosen_lines() { tail -n +$((log_mark + 1)) "$home/out.log" | grep "chose navigation item "; }
chosen_count() { chosen_lines | grep -c ""; }
last_chosen_line() { chosen_lines | tail -n1 | sed 's/.*chose navigation item //'; }
export QTWEBENGINE_DISABLE_SANDBOX=1 ASAN_OPTIONS=detect_leaks=0:new_delete_type_mismatch=0

mkdir -p "$home/screen"
start_display 1920x1200x24 "$home/screen"
screen_file=$home/screen/Xvfb_screen0
"$fake" --show "$show" >"$home/fake.log" 2>&1 &
fakepid=$!
wait_for 300 fake_said '^ready' || fail "the fake device did not start"
DISPLAY=$display QT_QPA_PLATFORM=xcb HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config \
    QT_LOGGING_RULES="brevant.ui.info=true" "$program" >"$home/out.log" 2>&1 &
app=$!
running() { kill -0 "$app" 2>/dev/null; }
wait_for 900 bash -c "xwininfo -display '$display' -root -tree 2>/dev/null | grep -q '\"$navigator\"'" ||
    fail "the navigator never came up"
wait_for 300 fake_said '^request GET /get.cgi?req=ss' || fail "the device is never polled"
# place WINDOW_ID: where the window lies on the screen, as WIDTHxHEIGHT+X+Y.
place() {
    x xwininfo -id "$1" | awk '/Absolute upper-left X:/ {x = $NF} /Absolute upper-left Y:/ {y = $NF}
        /Width:/ {w = $NF} /Height:/ {h = $NF} END {if (w) printf "%dx%d+%d+%d", w, h, x, y}'
}
snap() { # snap WINDOW_ID NAME: the window as the screen shows it, after the page has had a moment to settle
    sleep "${BREVANT_SCREENSHOT_SETTLE:-2}"
    local where
    where=$(place "$1")
    [ -n "$where" ] && convert "xwd:$screen_file" -crop "$where" +repage "$out/$2.png" || echo "could not take $2"
}
# shows_writing FILE: the picture is a light window with dark writing on it, neither black nor blank.
# A few pixels at the edge are left out, so that a frame alone does not count as writing.
shows_writing() {
    local light dark
    light=$(convert "$1" -shave 4x4 -colorspace Gray -format '%[fx:mean]' info:) || return 1
    dark=$(convert "$1" -shave 4x4 -colorspace Gray -threshold 45% -negate -format '%[fx:mean]' info:) || return 1
    awk -v light="$light" -v dark="$dark" 'BEGIN { exit !(light > 0.5 && dark > 0.004 && dark < 0.4) }'
}
window_gone() { ! x xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
# over_editor NAME KEYS...: presses the keys (the keyboard stays where it is), waits for a window they
# open and pictures it as over-editor-NAME, which must show its writing; sets opened to its id.
# Fails (returns 1) when no window opens.
over_editor() {
    local name=$1 before
    shift
    before=$(visible_windows)
    press "$@"
    wait_for 100 has_window_besides "$before" || return 1
    opened=$(window_besides "$before")
    snap "$opened" "over-editor-$name"
    shows_writing "$out/over-editor-$name.png" ||
        fail "over-editor-$name.png shows no writing on a light ground: the $name is not drawn"
}

snap "$(window_id "$navigator")" navigator
open_navigator_row 0
editor="$show \(Stage\) \[ACTIVE\]"
wait_for "$step_tenths" bash -c "[ -n \"\$(DISPLAY=$display xdotool search --onlyvisible --name '^$editor\$' | head -n1)\" ]" ||
    fail "no editor window for the device's show"
# The window keeps the size it was last given; the offline walk at the default size goes back to this.
default_size=$(x xdotool getwindowgeometry "$(window_id "$editor")" | sed -n 's/.*Geometry: //p')

# walk SIZE KEY: every item of the navigation list, a picture each, moving with the arrow key from
# the item chosen now (or the top one, when none is) until the key chooses nothing new.
# The keyboard goes to the navigation list through the command line (Ctrl+L, then Shift+Tab), which
# only the device's active show has; an offline show's window gives it the list from the start.
to_list=(ctrl+l shift+Tab)
walk() {
    local size=$1 key=$2 wid count name last=""
    focus_window "$editor"
    if [ -z "$(last_chosen)" ]; then
        count=$(chosen_count)
        press "${to_list[@]}" Down
        wait_for "$step_tenths" chosen_more_than "$count" || fail "the navigation list chose nothing"
    fi
    for ((step = 0; step < 200; step++)); do
        if [ "$step" -gt 0 ]; then
            count=$(chosen_count)
            press "${to_list[@]}" "$key"
            wait_for 50 chosen_more_than "$count" || break
        fi
        name=$(last_chosen)
        [ "$name" = "$last" ] && break
        last=$name
        wid=$(window_id "$editor")
        snap "$wid" "$size-$(echo "$name" | tr '/ ' '-_')"
    done
}
walk default Down

# The editor window's menus and a question over it.
focus_window "$editor"
over_editor "Edit-menu" alt+e || fail "Alt+E opened no Edit menu over the editor window"
edit_menu=$opened
over_editor "Device-menu" Right || fail "Right in the Edit menu opened no Device menu"
press Escape Escape
wait_for 100 window_gone "$opened" || fail "Escape left the Device menu open"
window_gone "$edit_menu" || fail "the Edit menu stayed open beside the Device menu"
visit_page "$editor" "RESOURCES/Macros" "PROPFIND /sdcard/shows/$show/macros/?"
# Delete on the first macro asks first; the rows may still be on their way from the device.
opened=""
for ((tries = 0; tries < 10; tries++)); do
    focus_window "$editor"
    over_editor "delete-question" ctrl+l Tab Down Delete && break
done
[ -n "$opened" ] || fail "Delete on a macro asked no question over the editor window"
press Escape
wait_for 100 window_gone "$opened" || fail "Escape did not close the delete question"
# Walking up would stop at Presets, which chooses its zone below it: the show is opened afresh.
focus_window "$editor"
press ctrl+w
wait_for "$step_tenths" bash -c "[ -z \"\$(DISPLAY=$display xdotool search --onlyvisible --name '^$editor\$' | head -n1)\" ]" ||
    fail "the editor window did not close"
log_mark=$(wc -l <"$home/out.log")
open_navigator_row 0
wait_for "$step_tenths" bash -c "[ -n \"\$(DISPLAY=$display xdotool search --onlyvisible --name '^$editor\$' | head -n1)\" ]" ||
    fail "the editor window did not open again"
x xdotool windowsize "$(window_id "$editor")" 1800 1100
walk large Down

# An offline show: the same show written into a folder, opened with File > Open… in the navigator.
offline="$home/Offline Demo"
open_offline() {
    focus_window "$navigator"
    press ctrl+o
    wait_for "$step_tenths" bash -c "[ -n \"\$(DISPLAY=$display xdotool search --onlyvisible --name '^Open Show\$' | head -n1)\" ]" ||
        fail "File > Open… opened no \"Open Show\" window"
    focus_window "Open Show"
    x xdotool type --delay 20 "$offline"
    press Return
}
focus_window "$editor"
press ctrl+w
"$fake" --write-show "$offline" || fail "could not write the offline show"
open_offline
editor=$(printf '%s' "$offline" | sed 's/[][\\.^$*+?(){}|]/\\&/g')/?
wait_for "$step_tenths" bash -c "[ -n \"\$(DISPLAY=$display xdotool search --onlyvisible --name '^$editor\$' | head -n1)\" ]" ||
    fail "no editor window for the offline show"
log_mark=$(wc -l <"$home/out.log")
to_list=()
x xdotool windowsize "$(window_id "$editor")" "${default_size%x*}" "${default_size#*x}"
walk offline-default Down
focus_window "$editor"
press ctrl+w
log_mark=$(wc -l <"$home/out.log")
open_offline
wait_for "$step_tenths" bash -c "[ -n \"\$(DISPLAY=$display xdotool search --onlyvisible --name '^$editor\$' | head -n1)\" ]" ||
    fail "no editor window for the offline show"
x xdotool windowsize "$(window_id "$editor")" 1800 1100
walk offline-large Down
echo "pictures in $out"
