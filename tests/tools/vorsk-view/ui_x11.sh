#!/bin/sh
# The ui scene on a virtual X screen: Enter closes the test card's popup,
# whose button has the focus, and hands the focus to the first button; the
# arrows move the focus along the widgets, Enter uses the focused one and
# Escape raises the card's back call; a click presses a button and a drag
# moves the slider. The calls the movie raises are what the scene prints.
# Usage: ui_x11.sh <vorsk-view> <close_window> <work folder>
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
open_viewer_window ui_x11 "$view" "$work" "$out" ui --window --print-calls
sleep 1.5

# A key or the left button stays down and up long enough for the scene's
# frames to see each, on a busy machine too.
key() {
  xdotool keydown "$1"
  sleep 0.3
  xdotool keyup "$1"
  sleep 0.3
}
expect() {
  grep -qx -- "$1" "$out" || fail "no line \"$1\""
}

key Return   # the popup's "OK"
key Return   # "Play", which has the focus now
key Down     # "Quit"
key Down     # "Sound"
key Return
key Escape
# Points of the 960 x 544 window: "Quit" and the slider's track.
xdotool mousemove --window "$window" 865 92
sleep 0.4
xdotool mousedown 1
sleep 0.4
xdotool mouseup 1
sleep 0.4
xdotool mousemove --window "$window" 700 172
sleep 0.4
xdotool mousedown 1
sleep 0.4
xdotool mousemove --window "$window" 820 172
sleep 0.4
xdotool mousemove --window "$window" 950 172
sleep 0.4
xdotool mouseup 1
sleep 0.4
close_and_wait "$close_window" "$window" "$pid"

expect 'call CARD_BUTTON string "ok"'
expect 'call CARD_BUTTON string "play"'
expect 'call CARD_TOGGLE string "sound" bool false'
expect 'call CARD_BACK'
[ "$(grep -c -x 'call CARD_BUTTON string "quit"' "$out")" -eq 1 ] ||
  fail "the click on \"Quit\" was not raised once"
grep -q '^call CARD_SLIDER string "volume" number 0\.[0-9]' "$out" ||
  fail "the drag moved no slider"
grep -qx 'call CARD_SLIDER string "volume" number 1' "$out" ||
  fail "the drag to the track's end did not reach 1"
echo "ui_x11: passed"
exit 0
