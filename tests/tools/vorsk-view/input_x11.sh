#!/bin/sh
# The input scene on a virtual X screen: keys (Alt+Enter among them), a mouse
# move, a click and a wheel notch reach the event records it prints, the
# actions bound to them give their records, and typed text reaches the
# typed-text string as UTF-8.
# Usage: input_x11.sh <vorsk-view> <close_window> <work folder>
# Without xvfb-run the test is skipped (exit 77).
set -u
view=$1
close_window=$2
work=$3

. "$(dirname "$0")/../../lib/virtual_screen.sh"
. "$(dirname "$0")/../../lib/system_libraries.sh"
. "$(dirname "$0")/../../lib/viewer_window.sh"
rm -rf "$work"
mkdir -p "$work"
out="$work/events.txt"
open_viewer_window input_x11 "$view" "$work" "$out" input --window --print-events
xdotool mousemove --window "$window" 100 120
sleep 0.5

# Each key and button stays down long enough for the scene's frames to see
# it: the devices are read as states once a frame.
hold() {
  xdotool "$1"down "$2"
  sleep 0.2
  xdotool "$1"up "$2"
  sleep 0.2
}
hold key a
xdotool keydown alt
sleep 0.2
hold key Return
xdotool keyup alt
sleep 0.2
hold mouse 1
xdotool click 4
sleep 0.3
xdotool type --delay 200 "hé"
sleep 0.5

close_and_wait "$close_window" "$window" "$pid"

# "event <device> <type> <index> <value> <x> <y>": device 0 keyboard, 1
# mouse; type 0 pressed, 1 released; keys by their scan codes (A 30, Alt 56,
# Enter 28), mouse button 0 the left one and 3 the wheel turned up.
expect() {
  grep -qx -- "$1" "$out" || fail "no line \"$1\""
}
expect "event 0 0 30 1 0 0"
expect "event 0 1 30 0 0 0"
expect "event 0 0 56 1 0 0"
expect "event 0 0 28 1 0 0"
expect "event 0 1 28 0 0 0"
expect "event 0 1 56 0 0 0"
expect "event 1 0 0 1 100 120"
expect "event 1 1 0 0 100 120"
expect "event 1 0 3 1 100 120"
line_of() {
  grep -n -x -- "$1" "$out" | head -n 1 | cut -d: -f1
}
# Alt+Enter: Enter goes down while Alt is held.
[ "$(line_of 'event 0 0 56 1 0 0')" -lt "$(line_of 'event 0 0 28 1 0 0')" ] ||
  fail "Enter went down before Alt"
# Device 4, the actions: A gives action 4 (left); Alt+Enter leaves action 0
# (confirm) to the full-screen toggle, so its first press is the click's.
expect "event 4 0 4 1 0 0"
expect "event 4 0 0 1 0 0"
[ "$(line_of 'event 4 0 0 1 0 0')" -gt "$(line_of 'event 1 0 0 1 100 120')" ] ||
  fail "Alt+Enter pressed the confirm action"
typed=$(sed -n 's/^typed //p' "$out" | tr -d '\n')
[ "$typed" = "ahé" ] || fail "the typed text is \"$typed\""
echo "input_x11: passed"
exit 0
