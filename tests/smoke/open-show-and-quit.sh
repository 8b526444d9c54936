#!/usr/bin/env bash
# The whole program against a fake controller, both as their own processes on loopback: the program
# must find the device by discovery on its default group and port, poll its status, open the
# device's active show in an editor window on a double-click of the device's row, and quit on
# SIGTERM as a desktop session would ask, with exit status 0 and its window size stored.
# Runs inside the tests' private network namespace: the fake takes port 80 and the multicast group,
# which needs loopback up with a multicast route.
set -u
# A network namespace of its own: the fake answers discovery on the program's default group and port,
# which the in-process tests running beside this one use too.
if [ -z "${BREVANT_SMOKE_OWN_NET:-}" ]; then
    setup='ip link set lo up && ip link set lo multicast on && ip route add 224.0.0.0/4 dev lo && exec bash "$0" "$@"'
    if [ "$(id -u)" -eq 0 ]; then
        exec env BREVANT_SMOKE_OWN_NET=1 unshare --net bash -c "$setup" "$0" "$@"
    fi
    exec env BREVANT_SMOKE_OWN_NET=1 unshare -rn bash -c "$setup" "$0" "$@"
fi
program=$1
fake=$2
navigator="Brevant Navigator"
show="Demo"

fail() {
    echo "FAILED: $*"
    echo "--- program output"; cat "$home/out.log" 2>/dev/null
    echo "--- fake device"; cat "$home/fake.log" 2>/dev/null
    exit 1
}

home=$(mktemp -d)
cleanup() {
    [ -n "${app:-}" ] && kill -9 "$app" 2>/dev/null
    [ -n "${fakepid:-}" ] && kill -TERM "$fakepid" 2>/dev/null && wait "$fakepid" 2>/dev/null
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$home"
}
trap cleanup EXIT

# Waits up to $1 tenths of a second for the command in the remaining arguments to succeed; by the
# clock, since a check itself can take a while on a loaded machine.
wait_for() {
    local deadline=$(($(date +%s%N) / 100000000 + $1))
    shift
    until "$@"; do
        [ $(($(date +%s%N) / 100000000)) -ge $deadline ] && return 1
        sleep 0.1
    done
}

multicast_on_lo() { ip route get 239.255.204.2 2>/dev/null | grep -q 'dev lo'; }
multicast_on_lo || ip route add 224.0.0.0/4 dev lo 2>/dev/null
multicast_on_lo || fail "no multicast route on loopback (run inside the tests' network namespace)"

display=""
for n in $(seq 91 140); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || fail "no free display"
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
wait_for 100 xdpyinfo -display "$display" >/dev/null 2>&1 || fail "the virtual display did not start"

"$fake" --show "$show" >"$home/fake.log" 2>&1 &
fakepid=$!
fake_said() { grep -q -- "$1" "$home/fake.log"; }
wait_for 300 fake_said '^ready' || fail "the fake device did not start"

DISPLAY=$display QT_QPA_PLATFORM=xcb HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config \
    "$program" >"$home/out.log" 2>&1 &
app=$!

window_up() { xwininfo -display "$display" -root -tree 2>/dev/null | grep -q "\"$1"; }
running() { kill -0 "$app" 2>/dev/null; }
# Generous: under a loaded sanitized test run the first window can take a while.
navigator_up() { running && window_up "$navigator\""; }
wait_for 900 navigator_up || fail "the window \"$navigator\" never came up"
echo "the navigator is up"

wait_for 300 fake_said '^datagram #PING#' || fail "no \"#PING#\" reached the device's group and port"
echo "discovery pings arrive"
wait_for 300 fake_said '^request GET /get.cgi?req=ss' || fail "the device found by discovery is never polled"
echo "the device is polled"

# A double-click on the device's row opens its active show. The rows lie at a fixed place in the
# window's content, whose top depends on the menu and tool bars above it; the region below the
# device list (splitter, offline projects) ignores double-clicks, so the clicks walk up from there,
# half a row at a time, until the device is asked for the show's configuration.
# No window manager runs: the clicks go to whatever window lies under the pointer.
wid=$(DISPLAY=$display xdotool search --onlyvisible --name "^$navigator\$" | head -n1)
[ -n "$wid" ] || fail "xdotool does not find the navigator"
eval "$(DISPLAY=$display xdotool getwindowgeometry --shell "$wid")"
config_reads() { grep -c "^request GET /sdcard/shows/$show/show.cfg" "$home/fake.log"; }
before=$(config_reads)
config_read() { [ "$(config_reads)" -gt "$before" ]; }
for y in $(seq $((HEIGHT - 150)) -9 $((HEIGHT - 370))); do
    DISPLAY=$display xdotool mousemove --window "$wid" 150 "$y" click --repeat 2 --delay 80 1
    wait_for 10 config_read && break
    running || break
done
wait_for 100 config_read || fail "double-clicking the device's row never loaded \"$show\" from the device"
editor_up() { window_up "[^\"]*$show"; }
wait_for 300 editor_up || fail "no editor window titled with \"$show\""
echo "the editor window of \"$show\" is up"

kill -TERM "$app"
wait_for 300 bash -c "! kill -0 $app 2>/dev/null" || fail "the program did not quit on SIGTERM"
wait "$app"
status=$?
app=""
[ $status -eq 0 ] || fail "the program exited with $status"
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
