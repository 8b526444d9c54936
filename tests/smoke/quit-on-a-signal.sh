#!/usr/bin/env bash
# The whole program quits on SIGTERM, SIGINT and SIGHUP within its bound of 10 seconds counted from
# the signal to the process's exit, while the device holds a store unanswered, with and without a
# message up over the editor window: the fake controller takes every store (PUT) and never answers
# it. Each case starts the program afresh and opens its device's show, where the Stations page makes
# a new station. Without a message the station is saved and the device holds its first file's store
# when the signal comes; with one, the question of deleting the station is up and the quit's close
# stores the station under it.
#
# What is measured is the time from the signal to the exit, by the program's own clock where it can
# tell it (when it gave up waiting, and what its exit took up to its last line) and by this script's
# from just before the signal to the moment the shell reaps the process. The program ends itself at
# the bound whatever it still does, so only what lies outside it needs a margin here: the kernel
# delivering the signal, tearing the process down and waking the shell.
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/smoke/lib.sh
. "$here/lib.sh"
own_network "$0" "$@"
program=$1
fake=$2
need_program "$program"
show="Demo"
stored="/sdcard/shows/$show/stations/4/station\\.cfg"
editor="$show \(Stage\) \[ACTIVE\]"
bound_ms=10000
# The program's exit's share of the bound: it stops waiting for the stores this long before the end.
exit_share_ms=1000
# Outside the program's reach, as above.
margin_ms=1000

top=$(mktemp -d)
home=""
display=""

trap 'end_all "$top"' EXIT

# The display's files live in the first case's folder, which stays for the others.
home=$top/display
mkdir -p "$home"
start_display 1280x800x24

running() { kill -0 "$app" 2>/dev/null; }
navigator_up() { running && window_up "Brevant Navigator\""; }
editor_up() { [ -n "$(window_id "$editor")" ]; }
# The program's own count of milliseconds in the log line that begins with the text.
logged_ms() { sed -n "s/.*$1 \\([0-9][0-9]*\\) ms.*/\\1/p" "$home/out.log" | tail -n1; }

# quit_case SIGNAL MESSAGE: MESSAGE "message" puts a question up first.
quit_case() {
    local signal=$1 message=$2 add_at delete_at apply_at wid before stores start end took given_up exited
    home=$top/$signal-$message
    mkdir -p "$home"
    echo "--- SIG$signal, $message"
    "$fake" --show "$show" --hold-stores >"$home/fake.log" 2>&1 &
    fakepid=$!
    wait_for 300 fake_said '^ready' || fail "the fake device did not start"
    DISPLAY=$display QT_QPA_PLATFORM=xcb HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config \
        QT_LOGGING_RULES="brevant.ui.info=true;brevant.platform.info=true" "$program" >"$home/out.log" 2>&1 &
    app=$!
    wait_for 900 navigator_up || fail "the navigator never came up"
    wait_for "$step_tenths" fake_said '^request GET /get.cgi?req=ss' || fail "the device is never polled"
    open_navigator_row 0
    wait_for "$step_tenths" editor_up || fail "no editor window for \"$show\""
    start_walk "$editor"

    # A new station: saved, its settings file going first, or not saved, with the question of
    # deleting it up.
    choose_editor_item "$editor" "TRIGGERS/Stations"
    wait_log "station menu lists 4 stations" 0 "the Stations page never listed its stations"
    place_of() { grep "station $1 button at " "$home/out.log" | tail -n1 | sed 's/.* at //'; }
    add_at=$(place_of add)
    delete_at=$(place_of delete)
    apply_at=$(place_of apply)
    [ -n "$add_at" ] && [ -n "$delete_at" ] && [ -n "$apply_at" ] ||
        fail "the Stations page never said where its buttons lie"
    wid=$(window_id "$editor")
    click_at() { x xdotool mousemove --window "$wid" "${1%,*}" "${1#*,}" sleep 0.3 mousedown 1 sleep 0.1 mouseup 1; }
    click_at "$add_at" || fail "could not click \"+\""
    wait_log "new station 4 shown, not yet saved" 0 "\"+\" made no station 4"
    if [ "$message" = message ]; then
        before=$(visible_windows)
        click_at "$delete_at" || fail "could not click \"-\""
        wait_for "$step_tenths" has_window_besides "$before" || fail "\"-\" asked no question"
        echo "the question of deleting station 4 is up"
    else
        click_at "$apply_at" || fail "could not click Save"
        wait_for "$step_tenths" fake_said "^request PUT $stored" || fail "saving station 4 never stored its settings"
        echo "the device holds the store of station 4"
    fi

    start=$(date +%s%N)
    kill "-$signal" "$app"
    wait "$app"
    status=$?
    end=$(date +%s%N)
    app=""
    kill -TERM "$fakepid" 2>/dev/null && wait "$fakepid" 2>/dev/null
    fakepid=""
    took=$(((end - start) / 1000000))
    # With the question up, the quit's close stored the new station itself.
    fake_said "^request PUT $stored" || fail "the quit never stored the new station 4"
    echo "the program exited with status $status, $took ms after SIG$signal"
    [ "$status" -eq 0 ] || fail "the program exited with $status on SIG$signal"
    [ "$took" -le $((bound_ms + margin_ms)) ] ||
        fail "the program exited $took ms after SIG$signal: more than its $bound_ms ms (and $margin_ms ms to spare)"

    # By the program's clock: the store was waited for as long as the bound leaves after the exit's
    # share, no longer, and the exit ended within the bound (or the program ended itself there).
    given_up=$(logged_ms "Quitting now,")
    [ -n "$given_up" ] || fail "the program never gave up waiting for the held store"
    [ "$given_up" -ge $((bound_ms - exit_share_ms)) ] && [ "$given_up" -lt "$bound_ms" ] ||
        fail "the program gave up waiting $given_up ms after SIG$signal, not $((bound_ms - exit_share_ms)) ms"
    exited=$(logged_ms "Quit")
    if [ -n "$exited" ]; then
        [ "$exited" -le "$bound_ms" ] || fail "the program's exit ended $exited ms after SIG$signal"
        exited="$exited ms"
    else
        grep -q "the program ends now" "$home/out.log" || fail "the program said nothing of its exit"
        exited="its bound, where it ended itself"
    fi
    echo "by its own clock it gave up waiting after $given_up ms and had quit after $exited"

    # One line for the one store it gave up.
    stores=$(grep -c "Quitting: .* may or may not have been stored" "$home/out.log")
    [ "$stores" -eq 1 ] || fail "the program logged $stores lines of stores given up, not one"
    grep -q "Quitting: the stations' files on \"Stage\" may or may not have been stored" "$home/out.log" ||
        fail "the program never logged the station's store it gave up"
}

quit_case TERM none
quit_case TERM message
quit_case INT message
quit_case HUP none
echo "each signal quit the program within its bound"
