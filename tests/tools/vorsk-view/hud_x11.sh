#!/bin/sh
# The hud scene on a virtual X screen: clicks on the overlay's first
# button, the message's skip, previous and next turn, play/pause, restart,
# eject, the four command buttons and two wheel segments reach the HUD as
# the movies' calls, once each, and the mode and the wheel's action behind
# the HUD are asked what those calls ask. The wheel follows the pointer: its
# segments are pressed where the pointer has pulled it, far from where it
# opened.
# Usage: hud_x11.sh <vorsk-view> <close_window> <work folder>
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
out="$work/calls.txt"
open_viewer_window hud_x11 "$view" "$work" "$out" hud --window --print-calls
sleep 1.5

# The pointer goes to the point, then the left button stays down and up
# long enough for the scene's frames to see each, on a busy machine too:
# the mouse is read as a state once a frame.
click() {
  xdotool mousemove --window "$window" "$1" "$2"
  sleep 0.4
  xdotool mousedown 1
  sleep 0.4
  xdotool mouseup 1
  sleep 0.4
}
# Points of the 960 x 544 window, where the HUD lays its controls out.
click 395 390   # the overlay's "Continue"
sleep 1         # its fade-out
click 612 116   # the message's "Skip"
click 285 505   # previous turn
click 397 505   # next turn
click 448 505   # play/pause
click 507 505   # restart
click 661 505   # eject
click 910 321   # command
click 910 351   # lock
click 910 380   # confirm
click 910 409   # undo
# The wheel is pulled along once the pointer goes past its rim: far to the
# right along one row it ends level with the pointer, 76 short of it (its
# rim of 52 at the scale 0.5 the HUD gives it once the message has gone,
# and 24 more), with its segment 6 left of its centre and 2 right of it.
xdotool mousemove --window "$window" 100 326
sleep 0.5
xdotool mousemove --window "$window" 900 326
sleep 0.8
click 789 326
click 859 326

close_and_wait "$close_window" "$window" "$pid"

expect() {
  grep -qx -- "$1" "$out" || fail "no line \"$1\""
}
expect "call OPTION_SELECTED int 1"
expect "mode overlay yes"
expect "call HIDE_IM"
for call in PrevTurn NextTurn PlayPause RestartTurn HideTimebar CommandButtonPress \
    LockButtonPressed ConfirmButtonPress UndoButtonPress; do
  expect "call $call"
done
expect "mode command"
expect "mode lock"
expect "mode confirm"
expect "mode undo"
expect "call SegmentPress int 6"
expect "wheel select 6"
expect "call SegmentPress int 2"
expect "wheel select 2"
expect "wheel execute"
# One call a click.
[ "$(grep -c -x "call PlayPause" "$out")" -eq 1 ] || fail "play/pause was raised more than once"
echo "hud_x11: passed"
exit 0
