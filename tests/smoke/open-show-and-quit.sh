#!/usr/bin/env bash
# Starts the program on a private virtual display, waits for its main window to be mapped, asks it to
# quit as a desktop session would (SIGTERM) and expects a clean exit.
set -u
program=$1
title="Brevant Studio 2"

display=""
for n in $(seq 91 140); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free display"; exit 1; }

Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; [ -n "${app:-}" ] && kill -9 $app 2>/dev/null' EXIT
for _ in $(seq 1 100); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done

home=$(mktemp -d)
DISPLAY=$display QT_QPA_PLATFORM=xcb HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config \
    "$program" >"$home/out.log" 2>&1 &
app=$!

# Generous: under a loaded sanitized test run the first window can take a while.
found=0
for _ in $(seq 1 900); do
    if xwininfo -display "$display" -root -tree 2>/dev/null | grep -q "\"$title\""; then found=1; break; fi
    kill -0 $app 2>/dev/null || break
    sleep 0.1
done
if [ $found -ne 1 ]; then
    echo "the main window \"$title\" never came up"; cat "$home/out.log"; exit 1
fi
echo "main window \"$title\" is up"

kill -TERM $app
for _ in $(seq 1 300); do kill -0 $app 2>/dev/null || break; sleep 0.1; done
if kill -0 $app 2>/dev/null; then echo "the program did not quit"; exit 1; fi
wait $app
status=$?
app=""
if [ $status -ne 0 ]; then echo "the program exited with $status"; cat "$home/out.log"; exit 1; fi
echo "the program quit cleanly"
rm -rf "$home"
