# Helpers of the whole-program tests, sourced by each script first; by the time it calls them it has set
#   home     a scratch folder (the program writes $home/out.log, the fake device $home/fake.log)
#   display  the virtual display the program runs on
# and started the program with QT_LOGGING_RULES="brevant.ui.info=true", so that the program's log
# names every navigation item it chooses. Every wait ends on an event (a window, a request reaching
# the fake device, a line of the program's log) or at its generous limit; none waits a fixed time.
# Controls are chosen with the keyboard, never by where they are drawn: no window manager runs, and
# the X focus goes where the helpers put it.

# own_network SCRIPT ARGS...: runs the script again, with its arguments, in a network namespace of its
# own with only loopback up (with a multicast route), and a folder of display sockets of its own, so
# that its fake device takes the default discovery group and port, and its display's socket replaces
# none outside, whatever the in-process tests beside it use; returns at once when already inside.
own_network() {
    [ -n "${BREVANT_SMOKE_OWN_NET:-}" ] && return 0
    local setup='ip link set lo up && ip link set lo multicast on && ip route add 224.0.0.0/4 dev lo && \
mount -t tmpfs -o mode=1777 tmpfs /tmp/.X11-unix && exec bash "$0" "$@"'
    mkdir -p /tmp/.X11-unix 2>/dev/null
    if [ "$(id -u)" -eq 0 ]; then
        exec env BREVANT_SMOKE_OWN_NET=1 unshare --net --mount --propagation private bash -c "$setup" "$@"
    fi
    exec env BREVANT_SMOKE_OWN_NET=1 unshare -rn --mount --propagation private bash -c "$setup" "$@"
}

# need_program PATH: ends the test at once when there is no program at the path.
need_program() {
    [ -x "$1" ] && return 0
    echo "FAIL: no program at $1 (tools/run.sh --build-only builds the optimised one)"
    exit 1
}

# end_all FOLDER: what the test started goes however it ends (the program as $app, the fake device as
# $fakepid, the display as $xvfb), and its scratch folder with them; for the trap of EXIT.
end_all() {
    [ -n "${app:-}" ] && kill -9 "$app" 2>/dev/null
    [ -n "${fakepid:-}" ] && kill -TERM "$fakepid" 2>/dev/null && wait "$fakepid" 2>/dev/null
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$1"
}

# Ends the test with the message and both processes' output.
fail() {
    echo "FAILED: $*"
    echo "--- program output"
    cat "$home/out.log" 2>/dev/null
    echo "--- fake device"
    cat "$home/fake.log" 2>/dev/null
    exit 1
}

# wait_for TENTHS COMMAND...: runs the command until it succeeds, for at most that many tenths of a
# second by the clock (a check itself can take a while on a loaded machine).
wait_for() {
    local deadline=$(($(date +%s%N) / 100000000 + $1))
    shift
    until "$@"; do
        [ $(($(date +%s%N) / 100000000)) -ge $deadline ] && return 1
        sleep 0.1
    done
}

# Steps wait this long for what they caused: generous, since a sanitized program on a loaded
# machine can take many seconds for its first page.
step_tenths=${BREVANT_SMOKE_STEP_TENTHS:-600}

# ---- the fake device

fake_said() { grep -q -- "$1" "$home/fake.log"; }
# How many requests to the fake device match the pattern (an extended regular expression over
# "METHOD target", as in "PROPFIND /sdcard/shows/Demo/macros/").
requests_matching() { grep -cE -- "^request ($1)" "$home/fake.log"; }

# mark_requests PATTERN, then wait_for_new_request PATTERN MESSAGE: fails unless a request matching
# the pattern arrives after the mark.
mark_requests() { marked_requests=$(requests_matching "$1"); }
more_requests_than_marked() { [ "$(requests_matching "$1")" -gt "$marked_requests" ]; }
wait_for_new_request() {
    wait_for "$step_tenths" more_requests_than_marked "$1" || fail "$2"
}

# log_count TEXT, then wait_log TEXT COUNT MESSAGE: fails unless the program's log holds the text more
# than COUNT times.
log_count() { grep -c -- "$1" "$home/out.log" || true; }
log_grew() { [ "$(log_count "$1")" -gt "$2" ]; }
wait_log() { wait_for "$step_tenths" log_grew "$1" "$2" || fail "$3"; }

# ---- windows and keys

# start_display SIZE [FOLDER]: starts a virtual display of that size (as 1280x800x24) and sets display
# and xvfb. With a folder, the server keeps its screen there as the file Xvfb_screen0 (XWD format): the
# very pixels the display shows.
start_display() {
    local numbered="$home/display-number" screen=()
    [ -n "${2:-}" ] && screen=(-fbdir "$2")
    claim_display_number || fail "no display number was free"
    : >"$numbered"
    # No reset when the probe below, its last client, leaves: the program connects to the display as the
    # probe left it, not to one regenerating.
    Xvfb ":$display_number" -displayfd 3 -screen 0 "$1" "${screen[@]}" -nolisten tcp -noreset 3>"$numbered" \
        >"$home/xvfb.log" 2>&1 &
    xvfb=$!
    # On a loaded machine the server can take many seconds to name its display: wait for it to do so
    # or to exit, as long as any step waits.
    wait_for "$step_tenths" display_numbered_or_gone
    grep -q '[0-9]' "$numbered" || fail "the virtual display did not start: $(cat "$home/xvfb.log")"
    display=":$(tr -dc 0-9 <"$numbered")"
    # The program aborts on a display it cannot reach: start it only once the display answers.
    wait_for "$step_tenths" display_answers || fail "the virtual display $display does not answer"
}
# A display number no other run of these scripts holds: each server compiles its keyboard map into a
# file named after its number that every namespace shares (/var/lib/xkb/server-N.xkm), so two servers
# of one number started together can both fail, whatever socket folder each has. A number is held by a
# lock on its file in /tmp for as long as this shell lives, and goes with it however it ends.
claim_display_number() {
    local n
    for ((n = 100; n < 1100; n++)); do
        exec {display_lock}>>"/tmp/.brevant-display-$n.lock" || continue
        if flock -n "$display_lock"; then
            display_number=$n
            return 0
        fi
        exec {display_lock}>&-
    done
    return 1
}
display_numbered_or_gone() { grep -q '[0-9]' "$numbered" || ! kill -0 "$xvfb" 2>/dev/null; }
display_answers() { timeout 30 xwininfo -display "$display" -root >/dev/null 2>&1; }

# A display that stops answering fails the step that waits on it, with the output, rather than the
# whole test at its limit with none.
x() { DISPLAY=$display timeout 60 "$@"; }
window_up() { timeout 30 xwininfo -display "$display" -root -tree 2>/dev/null | grep -q "\"$1"; }
# The first visible window whose whole title matches the extended regular expression.
window_id() { x xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1; }
# Gives the window the keyboard; without a window manager that is X's input focus.
focus_window() {
    local wid
    wid=$(window_id "$1")
    [ -n "$wid" ] || fail "no window titled \"$1\""
    x xdotool windowfocus --sync "$wid" || fail "could not give \"$1\" the keyboard"
}
press() { x xdotool key --clearmodifiers --delay 50 "$@"; }
# The program's visible windows (menus and messages too), one id a line; the first one besides those
# listed before.
visible_windows() { x xdotool search --onlyvisible --classname brevant-studio 2>/dev/null | sort; }
window_besides() { comm -13 <(echo "$1") <(visible_windows) | head -n1; }
has_window_besides() { [ -n "$(window_besides "$1")" ]; }

# ---- the navigator

# open_navigator_row ROW: in the navigator's device list, which has the focus from the moment the
# window opens, selects the row (0 the first) and opens it with Return, as a double-click does.
open_navigator_row() {
    focus_window "Brevant Navigator"
    local keys=(Home) n
    for ((n = 0; n < $1; n++)); do keys+=(Down); done
    press "${keys[@]}" Return
}

# ---- the editor window

# The program's log lines for chosen navigation items: "chose navigation item PARENT/NAME (row R of N)".
chosen_count() { grep -c "chose navigation item " "$home/out.log"; }
last_chosen_line() { grep "chose navigation item " "$home/out.log" | tail -n1 | sed 's/.*chose navigation item //'; }
last_chosen() { last_chosen_line | sed 's/ (row .*//'; }
chosen_more_than() { [ "$(chosen_count)" -gt "$1" ]; }

# choose_editor_item WINDOW PARENT/NAME: in the editor window whose title matches WINDOW (the
# device's active show, which has the command line), chooses the navigation item, its section or
# parent item first ("RESOURCES/Macros", "TRIGGERS/DMX", "Cues/Main"). The arrow keys walk the list
# an item at a time, each choice waited for in the program's log, down first and back up from the
# last row. Before each key Ctrl+L puts the keyboard in the command line and Shift+Tab moves it to
# the navigation list: the live pages hand the keyboard to the command line when they open.
choose_editor_item() {
    local title=$1 target=$2 key=Down count tries row rows
    focus_window "$title"
    for ((tries = 0; tries < 100; tries++)); do
        [ "$(last_chosen)" = "$target" ] && return 0
        read -r row rows < <(last_chosen_line | sed -n 's/.*(row \([0-9]*\) of \([0-9]*\))$/\1 \2/p')
        if [ -n "${row:-}" ] && [ "$row" -ge $((rows - 1)) ]; then
            [ "$key" = Up ] && break
            key=Up
        fi
        count=$(chosen_count)
        press ctrl+l shift+Tab "$key"
        wait_for "$step_tenths" chosen_more_than "$count" ||
            fail "$key in the navigation list of \"$title\" chose nothing (last chosen: $(last_chosen_line))"
    done
    fail "the navigation list of \"$title\" has no item \"$target\" (last chosen: $(last_chosen_line))"
}

# start_walk WINDOW: in a window just opened, which has chosen nothing yet while the log's last choice
# is another window's, chooses its first item, so that choose_editor_item walks from there.
start_walk() {
    local count
    focus_window "$1"
    count=$(chosen_count)
    press ctrl+l shift+Tab Down
    wait_for "$step_tenths" chosen_more_than "$count" || fail "Down in the navigation list of \"$1\" chose nothing"
}

# visit_page WINDOW PARENT/NAME PATTERN: chooses the item and waits for a request matching the pattern,
# the first thing its page asks of the device for what it shows.
visit_page() {
    mark_requests "$3"
    choose_editor_item "$1" "$2"
    wait_for_new_request "$3" "the page of $2 never asked the device for what it shows"
    echo "the page of $2 asks the device for what it shows"
}
