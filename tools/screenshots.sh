#!/usr/bin/env bash
# Takes a picture of every page of the editor window, as a user reaches it through the navigation
# list, against the tests' fake controller and its Demo show: first at the window's default size,
# then enlarged. Runs the program in a virtual display inside a network namespace of its own that has
# only loopback, so nothing it sends can leave the machine.
#   tools/screenshots.sh [OUTPUT_FOLDER]      (default build/screenshots; needs tools/build.sh test)
# The same show is then written into a folder and opened offline with File > Open…, and pictured again.
# The pictures are named by size and navigation item: default-RESOURCES-Macros.png, large-…,
# offline-default-…, offline-large-….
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
for tool in xwd convert xdotool Xvfb; do
    command -v "$tool" >/dev/null || { echo "missing $tool (x11-apps, imagemagick, xdotool, xvfb)"; exit 2; }
done
navigator="Brevant Navigator"
show="Demo"
home=$(mktemp -d)
display=""
# shellcheck source=tests/smoke/lib.sh
. "$root/tests/smoke/lib.sh"
cleanup() {
    [ -n "${app:-}" ] && kill -9 "$app" 2>/dev/null
    [ -n "${fakepid:-}" ] && kill -TERM "$fakepid" 2>/dev/null && wait "$fakepid" 2>/dev/null
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$home"
}
trap cleanup EXIT
# The navigation choices made since the last mark: the second walk starts afresh.
log_mark=0
chosen_lines() { tail -n +$((log_mark + 1)) "$home/out.log" | grep "chose navigation item "; }
chosen_count() { chosen_lines | grep -c ""; }
last_chosen_line() { chosen_lines | tail -n1 | sed 's/.*chose navigation item //'; }
export QTWEBENGINE_DISABLE_SANDBOX=1 ASAN_OPTIONS=detect_leaks=0:new_delete_type_mismatch=0

start_display 1920x1200x24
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
snap() { # snap WINDOW_ID NAME: the window as drawn, after the page has had a moment to settle
    sleep "${BREVANT_SCREENSHOT_SETTLE:-2}"
    x xwd -silent -id "$1" | convert xwd:- "$out/$2.png" || echo "could not take $2"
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
        wait_for 100 chosen_more_than "$count" || fail "the navigation list chose nothing"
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
