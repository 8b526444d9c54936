#!/usr/bin/env bash
# The whole program against a fake controller, both as their own processes on loopback: the program
# must find the device by discovery on its default group and port, poll its status, open the
# device's active show (the tests' Demo show) in an editor window when the device's row is opened,
# show every page of the window's navigation list with what the page asks of the device, and
# quit on SIGTERM as a desktop session would ask, with exit status 0 and its window size stored.
# A page adds its step below: choose its item, wait for its request (helpers in lib.sh).
# Runs inside the tests' private network namespace: the fake takes port 80 and the multicast group,
# which needs loopback up with a multicast route.
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/smoke/lib.sh
. "$here/lib.sh"
own_network "$0" "$@"
program=$1
fake=$2
need_program "$program"
navigator="Brevant Navigator"
show="Demo"
# A second show on the device, with no stations: the device runs it when the test asks.
bare="Bare"

home=$(mktemp -d)
display=""

trap 'end_all "$home"' EXIT

multicast_on_lo() { ip route get 239.255.204.2 2>/dev/null | grep -q 'dev lo'; }
multicast_on_lo || ip route add 224.0.0.0/4 dev lo 2>/dev/null
multicast_on_lo || fail "no multicast route on loopback (run inside the tests' network namespace)"

start_display 1280x800x24

"$fake" --show "$show" --bare-show "$bare" >"$home/fake.log" 2>&1 &
fakepid=$!
wait_for 300 fake_said '^ready' || fail "the fake device did not start"

# The program's log names each navigation item it chooses, for choose_editor_item.
DISPLAY=$display QT_QPA_PLATFORM=xcb HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config \
    QT_LOGGING_RULES="brevant.ui.info=true" "$program" >"$home/out.log" 2>&1 &
app=$!

running() { kill -0 "$app" 2>/dev/null; }
# Generous: under a loaded sanitized test run the first window can take a while.
navigator_up() { running && window_up "$navigator\""; }
wait_for 900 navigator_up || fail "the window \"$navigator\" never came up"
echo "the navigator is up"

wait_for 300 fake_said '^datagram #PING#' || fail "no \"#PING#\" reached the device's group and port"
echo "discovery pings arrive"
wait_for 300 fake_said '^request GET /get.cgi?req=ss' || fail "the device found by discovery is never polled"
echo "the device is polled"

# The device's row, the first of the device list, opens the device's active show.
mark_requests "GET /sdcard/shows/$show/show.cfg"
open_navigator_row 0
wait_for_new_request "GET /sdcard/shows/$show/show.cfg" "opening the device's row never loaded \"$show\" from the device"
editor="$show \(Stage\) \[ACTIVE\]"
editor_up() { [ -n "$(window_id "$editor")" ]; }
wait_for "$step_tenths" editor_up || fail "no editor window titled \"$show (Stage) [ACTIVE]\""
echo "the editor window of \"$show\" is up"

# Each page of the editor window: choose its item, wait for what it asks of the device. The items are
# taken from the top down: choosing "Presets" chooses its last zone, so the walk never passes it upward.
visit_page "$editor" "LIVE/Stage" "GET /get\\.cgi\\?req=po$"
visit_page "$editor" "LIVE/Playbacks" "GET /get\\.cgi\\?req=fed$"
visit_page "$editor" "LIVE/Zones" "GET /get\\.cgi\\?req=zones$"
visit_page "$editor" "RESOURCES/Cues" "PROPFIND /sdcard/shows/$show/cues/?"
mark_requests "GET /get\.cgi\?req=csi&name=Main$"
choose_editor_item "$editor" "Cues/Main"
wait_for_new_request "GET /get\.cgi\?req=csi&name=Main$" "the cue stack \"Main\" never asked the device what it plays"
echo "the cue stack Main asks what it plays"
visit_page "$editor" "RESOURCES/Groups" "PROPFIND /sdcard/shows/$show/groups/?"
# Choosing "Presets" chooses its last zone, the show's one zone, in its place: one key down from
# "Zones", and the zone's choice is waited for.
choose_editor_item "$editor" "RESOURCES/Zones"
mark_requests "GET /get\\.cgi\\?req=pzi&name=Stage$"
zone_chosen=$(log_count "chose navigation item Presets/Stage ")
press ctrl+l shift+Tab Down
wait_log "chose navigation item Presets/Stage " "$zone_chosen" "choosing Presets never chose its zone \"Stage\""
wait_for_new_request "GET /get\\.cgi\\?req=pzi&name=Stage$" "the zone \"Stage\" of Presets never asked the device what it holds"
echo "choosing Presets chooses its zone \"Stage\", which asks the device what it holds"

mark_requests "PROPFIND /sdcard/shows/$show/macros/?"
choose_editor_item "$editor" "RESOURCES/Macros"
wait_for_new_request "PROPFIND /sdcard/shows/$show/macros/?" "the Macros page never listed the show's macros"
echo "the Macros page lists the macros"

# Macro 2's run mark (the program logs where each lies in its window) runs it on the device.
mark_said() { grep -q "run mark of macro 2 at " "$home/out.log"; }
wait_for "$step_tenths" mark_said || fail "the Macros page never listed macro 2"
mark=$(grep "run mark of macro 2 at " "$home/out.log" | tail -n1 | sed 's/.* at //')
editor_wid=$(window_id "$editor")
[ -n "$editor_wid" ] || fail "no editor window to click in"
mark_requests "GET /exe\\.cgi\\?usr=-1&cmd=M2"
x xdotool mousemove --window "$editor_wid" "${mark%,*}" "${mark#*,}" sleep 0.3 mousedown 1 sleep 0.1 mouseup 1 ||
    fail "could not click macro 2's run mark"
wait_for_new_request "GET /exe\\.cgi\\?usr=-1&cmd=M2" "macro 2's run mark never ran it on the device"
echo "macro 2's run mark runs it"
visit_page "$editor" "RESOURCES/Sounds" "PROPFIND /sdcard/shows/$show/audio/?"
visit_page "$editor" "RESOURCES/Web Pages" "PROPFIND /sdcard/shows/$show/web/?"

mark_requests "GET /sdcard/shows/$show/stations/0/station\\.cfg"
choose_editor_item "$editor" "TRIGGERS/Stations"
wait_for_new_request "GET /sdcard/shows/$show/stations/0/station\\.cfg" "the Stations page never read station 0's settings"
echo "the Stations page reads station 0"
# The stations after it are read one after the other.
station_read() { [ "$(requests_matching "GET /sdcard/shows/$show/stations/$1/station\\.cfg")" -gt 0 ]; }
for station in 1 2 3; do
    wait_for "$step_tenths" station_read "$station" || fail "the Stations page never read station $station's settings"
done
echo "the Stations page reads stations 1 to 3"
# Station 3, the last of the menu, chosen with the mouse and keys: its first page's button is read.
menu_said() { grep -q "station menu at " "$home/out.log"; }
wait_for "$step_tenths" menu_said || fail "the Stations page never said where its station menu lies"
menu_at=$(grep "station menu at " "$home/out.log" | tail -n1 | sed 's/.* at //')
editor_wid=$(window_id "$editor")
[ -n "$editor_wid" ] || fail "no editor window to click in"
mark_requests "GET /sdcard/shows/$show/stations/3/p1/1\\.button"
x xdotool mousemove --window "$editor_wid" "${menu_at%,*}" "${menu_at#*,}" sleep 0.3 click 1 sleep 0.5 ||
    fail "could not open the station menu"
press End Return
wait_for_new_request "GET /sdcard/shows/$show/stations/3/p1/1\\.button" "choosing station 3 never read its page's button 1"
echo "choosing station 3 reads its page's button 1"

# The Timers page reads the show's timers one after the other, in number order.
timer_read_pattern="^request GET /sdcard/shows/$show/timers/[0-9]+\\.timer"
timer_reads_before=$(grep -cE -- "$timer_read_pattern" "$home/fake.log" || true)
timer_reads() {
    grep -oE -- "$timer_read_pattern" "$home/fake.log" | tail -n +$((timer_reads_before + 1)) | sed 's|.*/||' |
        tr '\n' ' '
}
three_timers_read() { [ "$(timer_reads | wc -w)" -ge 3 ]; }
choose_editor_item "$editor" "TRIGGERS/Timers"
wait_for "$step_tenths" three_timers_read || fail "the Timers page never read the show's timers (read: $(timer_reads))"
[ "$(timer_reads | cut -d' ' -f1-3)" = "5.timer 40.timer 300.timer" ] ||
    fail "the Timers page read its timers out of order: $(timer_reads)"
echo "the Timers page reads timers 5, 40 and 300 in turn"

visit_page "$editor" "TRIGGERS/Timecode" "PROPFIND /sdcard/shows/$show/timecode/?"
visit_page "$editor" "TRIGGERS/Global Rules" "PROPFIND /sdcard/shows/$show/rules/?"

# The DMX Triggers page lists the show's triggers and reads trigger 1.
mark_requests "GET /sdcard/shows/$show/dmxtriggers/1\\.dmxtrig"
choose_editor_item "$editor" "TRIGGERS/DMX"
wait_for_new_request "GET /sdcard/shows/$show/dmxtriggers/1\\.dmxtrig" "the DMX Triggers page never read trigger 1"
echo "the DMX Triggers page reads trigger 1"

visit_page "$editor" "SETTINGS/Hardware" "GET /sdcard/shows/$show/+show\\.cfg"

# The DMX set-up page loads the show's settings afresh each time it is chosen (its file's path, with
# its leading "/", follows the show's folder, whose own "/" ends it).
mark_requests "GET /sdcard/shows/$show//?show\\.cfg"
choose_editor_item "$editor" "SETTINGS/DMX"
wait_for_new_request "GET /sdcard/shows/$show//?show\\.cfg" "the DMX page never read the show's settings"
echo "the DMX page reads the show's settings"

# The General settings page reads show.cfg afresh; showing its Audio section, and then the LCD Display
# page, tells the device nothing: no volume, no backlight, no command.
mark_requests "GET /sdcard/shows/$show/+show\\.cfg"
choose_editor_item "$editor" "SETTINGS/General"
wait_for_new_request "GET /sdcard/shows/$show/+show\\.cfg" "the General page never read the show's settings"
audio_row_said() { grep -q "settings section Audio at " "$home/out.log"; }
wait_for "$step_tenths" audio_row_said || fail "the General page never listed its Audio section"
audio_row=$(grep "settings section Audio at " "$home/out.log" | tail -n1 | sed 's/.* at //')
editor_wid=$(window_id "$editor")
[ -n "$editor_wid" ] || fail "no editor window to click in"
settings_sent=$(requests_matching "GET /(set|exe)\\.cgi")
x xdotool mousemove --window "$editor_wid" "${audio_row%,*}" "${audio_row#*,}" sleep 0.3 mousedown 1 sleep 0.1 mouseup 1 ||
    fail "could not click the Audio section"
# The LCD Display page reads show.cfg once shown; whatever the Audio section sent went before.
visit_page "$editor" "SETTINGS/LCD Display" "GET /sdcard/shows/$show/+show\\.cfg"
[ "$(requests_matching "GET /(set|exe)\\.cgi")" -eq "$settings_sent" ] ||
    fail "showing the Audio section or the LCD Display page sent a setting or a command"
echo "showing the Audio section and the LCD Display page sends nothing"
visit_page "$editor" "SETTINGS/Location" "GET /sdcard/shows/$show/+show\\.cfg"
visit_page "$editor" "SETTINGS/Notes" "GET /sdcard/shows/$show/+show\\.cfg"

# The Status page, then its System Log view (the page logs where its rows lie in the window): the log
# is asked for. The walk up to the live items would pass "Presets", so the show is opened afresh.
editor_wid=$(window_id "$editor")
focus_window "$editor"
press ctrl+w
editor_gone() { [ -z "$(window_id "$editor")" ]; }
wait_for "$step_tenths" editor_gone || fail "the editor window of \"$show\" did not close"
open_navigator_row 0
wait_for "$step_tenths" editor_up || fail "the editor window of \"$show\" did not open again"
start_walk "$editor"
status_rows_before=$(grep -c "status view row System Log at " "$home/out.log" || true)
status_rows_said() { [ "$(grep -c "status view row System Log at " "$home/out.log" || true)" -gt "$status_rows_before" ]; }
choose_editor_item "$editor" "LIVE/Status"
wait_for "$step_tenths" status_rows_said || fail "the Status page never listed its views"
row=$(grep "status view row System Log at " "$home/out.log" | tail -n1 | sed 's/.* at //')
editor_wid=$(window_id "$editor")
mark_requests "GET /get\\.cgi\\?req=log"
x xdotool mousemove --window "$editor_wid" "${row%,*}" "${row#*,}" sleep 0.3 mousedown 1 sleep 0.1 mouseup 1 ||
    fail "could not click the System Log row"
wait_for_new_request "GET /get\\.cgi\\?req=log" "the System Log view never asked the device for its log"
echo "the Status page's System Log view asks for the log"

# Network Settings for the device row, OK: the settings line goes out on the devices' group.
settings_lines() { grep -c "^datagram #SET|" "$home/fake.log" || true; }
settings_before=$(settings_lines)
focus_window "$navigator"
press Home ctrl+shift+n
settings_up() { [ -n "$(window_id "Network Settings")" ]; }
wait_for "$step_tenths" settings_up || fail "Device > Network Settings never opened its window"
focus_window "Network Settings"
press Return
settings_sent() { [ "$(settings_lines)" -gt "$settings_before" ]; }
wait_for "$step_tenths" settings_sent || fail "OK in Network Settings sent no settings line"
echo "Network Settings sends the settings line"

# The two network monitors open by their shortcuts while an sACN sender runs universe 5 on loopback.
python3 "$here/../tools/sacn_send.py" --universes 5 --seconds 90 >"$home/sacn.log" 2>&1 &
sacnpid=$!
focus_window "$navigator"
press ctrl+shift+alt+s
sacn_up() { window_up "sACN Network Monitor\""; }
wait_for "$step_tenths" sacn_up || fail "Cmd+Shift+Option+S opened no \"sACN Network Monitor\" window"
echo "the sACN monitor is open"
focus_window "$navigator"
press ctrl+shift+alt+c
merrow_up() { window_up "Merrow Network Monitor\""; }
wait_for "$step_tenths" merrow_up || fail "Cmd+Shift+Option+C opened no \"Merrow Network Monitor\" window"
echo "the station-hub monitor is open"
running || fail "the program ended while the monitors listened"

# RESOURCES > Zones: the zone list reads the record of the show's one zone.
mark_requests "GET /sdcard/shows/$show/presets/Stage/0\\.zone"
choose_editor_item "$editor" "RESOURCES/Zones"
wait_for_new_request "GET /sdcard/shows/$show/presets/Stage/0\\.zone" "the Zones page never read the record of zone \"Stage\""
echo "the Zones page reads the zone's record"

# The Variables page reads the show's variables file and asks the device for the live values.
live_variable_requests() { requests_matching "GET /get\\.cgi\\?req=var&id=\\*"; }
live_variables_before=$(live_variable_requests)
mark_requests "GET /sdcard/shows/$show/+variables\\.cfg"
choose_editor_item "$editor" "RESOURCES/Variables"
wait_for_new_request "GET /sdcard/shows/$show/+variables\\.cfg" "the Variables page never read the show's variables.cfg"
live_variables_asked() { [ "$(live_variable_requests)" -gt "$live_variables_before" ]; }
wait_for "$step_tenths" live_variables_asked || fail "the Variables page never asked the device for its variables"
echo "the Variables page reads variables.cfg and asks the device for the live values"

# Station 3's Layout row: the page editor in its HTML view asks the program's own server for the
# page's layout file, which the program reads from the device. The page comes back on its first
# station; station 3 is chosen again from its menu.
menu_lines_before=$(grep -c "station menu at " "$home/out.log" || true)
menu_said_again() { [ "$(grep -c "station menu at " "$home/out.log" || true)" -gt "$menu_lines_before" ]; }
choose_editor_item "$editor" "TRIGGERS/Stations"
wait_for "$step_tenths" menu_said_again || fail "the Stations page never said where its station menu lies"
menu_at=$(grep "station menu at " "$home/out.log" | tail -n1 | sed 's/.* at //')
editor_wid=$(window_id "$editor")
[ -n "$editor_wid" ] || fail "no editor window to click in"
# The network monitors opened before lie over the editor window.
x xdotool windowraise "$editor_wid" || fail "could not raise the editor window"
layout_lines_before=$(grep -c "station navigation row Layout at " "$home/out.log" || true)
layout_row_said() {
    [ "$(grep -c "station navigation row Layout at " "$home/out.log" || true)" -gt "$layout_lines_before" ]
}
x xdotool mousemove --window "$editor_wid" "${menu_at%,*}" "${menu_at#*,}" sleep 0.3 click 1 sleep 0.5 ||
    fail "could not open the station menu"
press End Return
wait_for "$step_tenths" layout_row_said || fail "choosing station 3 never listed its Layout row"
layout_at=$(grep "station navigation row Layout at " "$home/out.log" | tail -n1 | sed 's/.* at //')
mark_requests "GET /sdcard/shows/$show/stations/3/html/1\\.layout"
editor_loads_before=$(log_count "the page editor of station 3 loads its page")
editor_pages_before=$(log_count "the page editor of station 3 has its page")
x xdotool mousemove --window "$editor_wid" "${layout_at%,*}" "${layout_at#*,}" sleep 0.3 mousedown 1 sleep 0.1 mouseup 1 ||
    fail "could not click the Layout row"
# Each stage in turn, so that a failure names the one that never came. The browser engine's first
# start is the heaviest step of the walk: on a busy machine it may take minutes.
engine_tenths=$((step_tenths * 3))
wait_for "$engine_tenths" log_grew "the page editor of station 3 loads its page" "$editor_loads_before" ||
    fail "clicking the Layout row never made the page editor load its page"
wait_for "$engine_tenths" log_grew "the page editor of station 3 has its page" "$editor_pages_before" ||
    fail "the page editor's page never finished loading"
wait_for_new_request "GET /sdcard/shows/$show/stations/3/html/1\\.layout" \
    "the page editor never asked for station 3's page layout"
echo "the page editor of station 3 reads its page's layout through the program's server"

# A show without stations. The device starts running its bare show (its settings file alone); the
# program follows its pings, so the device's row opens that show. Its Stations page makes the
# missing folder and lists no station; "+" makes station 1, unsaved, and Revert (captioned Cancel)
# drops it and leaves the page empty with nothing written; "+" again and Save store station 1 folder
# by folder and file by file, and then the device is told to reload its stations.
kill -USR1 "$fakepid" || fail "could not signal the fake device"
wait_for "$step_tenths" fake_said "^active show shows/$bare/" || fail "the fake device never ran \"$bare\""
demo_not_active() { [ -n "$(window_id "$show \(Stage\)")" ]; }
wait_for "$step_tenths" demo_not_active || fail "the editor window of \"$show\" never saw the device leave it"
bare_editor="$bare \(Stage\) \[ACTIVE\]"
bare_up() { [ -n "$(window_id "$bare_editor")" ]; }
open_navigator_row 0
wait_for "$step_tenths" bare_up || fail "opening the device's row gave no editor window of \"$bare\""
echo "the device's row opens its new active show \"$bare\""
listed_empty=$(log_count "station menu lists 0 stations")
mark_requests "MKCOL /sdcard/shows/$bare/stations/?"
start_walk "$bare_editor"
choose_editor_item "$bare_editor" "TRIGGERS/Stations"
wait_for_new_request "MKCOL /sdcard/shows/$bare/stations/?" "the Stations page never made the missing stations folder"
wait_log "station menu lists 0 stations" "$listed_empty" "the Stations page of \"$bare\" never listed its stations"
echo "the Stations page of \"$bare\" makes its stations folder and lists none"
place_of() { grep "station $1 button at " "$home/out.log" | tail -n1 | sed 's/.* at //'; }
add_at=$(place_of add)
revert_at=$(place_of revert)
apply_at=$(place_of apply)
[ -n "$add_at" ] && [ -n "$revert_at" ] && [ -n "$apply_at" ] || fail "the Stations page never said where its buttons lie"
bare_wid=$(window_id "$bare_editor")
[ -n "$bare_wid" ] || fail "no editor window of \"$bare\" to click in"
x xdotool windowraise "$bare_wid" || fail "could not raise the editor window of \"$bare\""
click_at() { x xdotool mousemove --window "$bare_wid" "${1%,*}" "${1#*,}" sleep 0.3 mousedown 1 sleep 0.1 mouseup 1; }
made=$(log_count "new station 1 shown, not yet saved")
click_at "$add_at" || fail "could not click \"+\""
wait_log "new station 1 shown, not yet saved" "$made" "\"+\" made no station 1"
dropped=$(log_count "new station 1 dropped unsaved")
empty=$(log_count "no station to show")
click_at "$revert_at" || fail "could not click Cancel"
wait_log "new station 1 dropped unsaved" "$dropped" "Cancel kept the unsaved station 1"
wait_log "no station to show" "$empty" "Cancel of the only station did not leave the page empty"
[ "$(requests_matching "[A-Z]+ /sdcard/shows/$bare/stations/.+")" -eq 0 ] || fail "the dropped station 1 reached the card"
echo "Cancel drops the unsaved station 1 and leaves the page empty"
made=$(log_count "new station 1 shown, not yet saved")
click_at "$add_at" || fail "could not click \"+\""
wait_log "new station 1 shown, not yet saved" "$made" "\"+\" made no station 1 the second time"
from=$(wc -l <"$home/fake.log")
mark_requests "GET /exe\\.cgi\\?usr=-1&cmd=LOAD\\+STATIONS"
click_at "$apply_at" || fail "could not click Save"
wait_for_new_request "GET /exe\\.cgi\\?usr=-1&cmd=LOAD\\+STATIONS" "saving station 1 never had the device reload its stations"
writes=$(tail -n +$((from + 1)) "$home/fake.log" | grep -E "^request ((PUT|MKCOL|DELETE|MOVE|COPY) /sdcard/|GET /exe\\.cgi)" |
    sed "s|^request ||; s| /sdcard/shows/$bare/| |")
expected_writes="MKCOL stations/1/
MKCOL stations/1/html/
PUT stations/1/station.cfg
PUT stations/1/html/0.layout
PUT stations/1/html/.htaccess
DELETE stations/1/htpasswd
PUT stations/1/1.button
PUT stations/1/2.button
PUT stations/1/3.button
PUT stations/1/4.button
PUT stations/1/5.button
PUT stations/1/6.button
PUT stations/1/7.button
PUT stations/1/8.button
GET /exe.cgi?usr=-1&cmd=LOAD+STATIONS"
[ "$writes" = "$expected_writes" ] || fail "saving station 1 wrote, in order:
$writes
instead of:
$expected_writes"
card=$(sed -n 's/^card //p' "$home/fake.log")
[ -d "$card/shows/$bare" ] || fail "the fake device never said where its card is"
# The other pages passed on the way make their own missing folders; the stations folder holds station 1.
files=$(cd "$card/shows/$bare" && find stations | LC_ALL=C sort)
expected_files="stations
stations/1
stations/1/1.button
stations/1/2.button
stations/1/3.button
stations/1/4.button
stations/1/5.button
stations/1/6.button
stations/1/7.button
stations/1/8.button
stations/1/html
stations/1/html/.htaccess
stations/1/html/0.layout
stations/1/station.cfg"
[ "$files" = "$expected_files" ] || fail "the card holds, in \"$bare\":
$files
instead of:
$expected_files"
grep -q 'name = "Untitled Station"' "$card/shows/$bare/stations/1/station.cfg" ||
    fail "station 1 was stored without its name: $(cat "$card/shows/$bare/stations/1/station.cfg")"
# A Marlowen station of 8 buttons, web access on without a login: its blank page and open access.
same_bytes() { cmp -s "$card/shows/$bare/stations/1/$1" <(printf '%s\n' "$2") || fail "stations/1/$1 holds:
$(cat "$card/shows/$bare/stations/1/$1")"; }
same_bytes html/0.layout '{ "background":"#fff", "controls":[{ "x":16, "y":16, "type":"qvMarlowen", "width":196, "height":324, "numButtons":8, "stationColor":0, "stationNumber":1, "svg_id":"BrevantStudioSvg1" }] }'
same_bytes html/.htaccess 'Allow from All'
echo "Save stores station 1 of \"$bare\" file by file, then the device reloads its stations"

kill -TERM "$app"
wait_for "$step_tenths" bash -c "! kill -0 $app 2>/dev/null" || fail "the program did not quit on SIGTERM"
wait "$app"
status=$?
app=""
[ $status -eq 0 ] || fail "the program exited with $status"
kill "$sacnpid" 2>/dev/null
echo "the program quit cleanly"

prefs="$home/data/Brevant Studio 2/Brevant Studio 2.pref"
[ -f "$prefs" ] || fail "no preferences were stored"
python3 - "$prefs" <<'EOF' || fail "the navigator's window size was not stored"
import json, sys
prefs = json.load(open(sys.argv[1]))
width, height = prefs.get("NavigatorPreferredWidth"), prefs.get("NavigatorPreferredHeight")
print("stored window size:", width, "x", height)
sys.exit(0 if isinstance(width, int) and isinstance(height, int) and width >= 600 and height >= 300 else 1)
EOF
echo "the window size was stored"
