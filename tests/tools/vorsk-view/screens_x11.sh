#!/bin/sh
# The screens scene on a virtual X screen: rows of the list menu are
# clicked, a skirmish spinner is stepped, and a confirm dialog is answered
# with a click, and a search code is typed into the text-entry popup; the
# page items activated, the steps, the dialog's answer and the typed text
# are what the scene prints.
# Usage: screens_x11.sh <vorsk-view> <close_window> <work folder>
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

# The pointer goes to the point, then the left button stays down and up
# long enough for the scene's frames to see each, on a busy machine too.
click() {
  xdotool mousemove --window "$window" "$1" "$2"
  sleep 0.4
  xdotool mousedown 1
  sleep 0.4
  xdotool mouseup 1
  sleep 0.4
}
expect() {
  grep -qx -- "$1" "$out" || fail "no line \"$1\""
}

# The main menu: its rows lie at x 80 to 460 of the 960 x 544 window, the
# first from y 120, one every 38.
out="$work/menu.txt"
open_viewer_window screens_x11 "$view" "$work" "$out" screens --window --print-calls
sleep 1.5
click 270 174   # "Skirmish"
click 270 250   # "Options"
close_and_wait "$close_window" "$window" "$pid"
expect "call BUTTON_PRESS uint 4193694877 uint 0"  # SKIRMISH
expect "activate SKIRMISH 0"
expect "activate OPTIONS 0"
# One activation a click.
[ "$(grep -c -x "activate SKIRMISH 0" "$out")" -eq 1 ] || fail "a row was activated more than once"

# The skirmish settings: the theme row's right arrow, at x 740 to 780 of the
# panel's rows from y 112, steps the theme once.
out="$work/settings.txt"
open_viewer_window screens_x11 "$view" "$work" "$out" screens --screen skirmish-settings --window --print-calls
sleep 1.5
click 760 129
close_and_wait "$close_window" "$window" "$pid"
expect "call MODIFY_THEME int 1"
expect "step theme 1"
[ "$(grep -c -x "step theme 1" "$out")" -eq 1 ] || fail "the theme was stepped more than once"

# The confirm dialog over the main menu: "Yes" answers 1.
out="$work/confirm.txt"
open_viewer_window screens_x11 "$view" "$work" "$out" screens --screen confirm --window --print-calls
sleep 1.5
click 542 355
sleep 0.8
close_and_wait "$close_window" "$window" "$pid"
expect "call BOX_BUTTON_PRESSED int 1"
expect "call OUTRO_DONE"
expect "answer 1"

# The text-entry popup: "ab1c" typed and Enter end the entry upper-cased.
out="$work/text-entry.txt"
open_viewer_window screens_x11 "$view" "$work" "$out" screens --screen text-entry --window --print-calls
sleep 1.5
for key in a b 1 c Return; do
  xdotool keydown "$key"
  sleep 0.15
  xdotool keyup "$key"
  sleep 0.15
done
sleep 0.8
close_and_wait "$close_window" "$window" "$pid"
expect "entered AB1C"
