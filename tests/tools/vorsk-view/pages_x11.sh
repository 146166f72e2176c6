#!/bin/sh
# The pages scene on a virtual X screen, on our screens and as text: Enter
# on the first page's first row goes to the second page (on another
# screen), Escape back to the first, Enter on its second row to the third,
# and Escape back again. The pages entered and backed out of are what the
# scene prints. A screen shown gets no focus until the first arrow, while
# the text lines start on their first row and choose with Space.
# Usage: pages_x11.sh <vorsk-view> <close_window> <work folder>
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

# A key stays down and up long enough for the scene's frames to see it, on
# a busy machine too; a switch behind a fade or an outro has time to end.
key() {
  xdotool keydown "$1"
  sleep 0.3
  xdotool keyup "$1"
  sleep 1.5
}

for mode in screens text; do
  out="$work/$mode.txt"
  if [ "$mode" = text ]; then
    open_viewer_window pages_x11 "$view" "$work" "$out" pages --window --text --print-calls
  else
    open_viewer_window pages_x11 "$view" "$work" "$out" pages --window --print-calls
  fi
  sleep 1.5
  choose=Return
  if [ "$mode" = text ]; then
    choose=space
    key space
    key Escape
    key Down
  else
    key Down
    key Return
    key Escape
    key Down
    key Down
  fi
  key $choose
  key Escape
  close_and_wait "$close_window" "$window" "$pid"
  got=$(grep -E '^(page|back from) ' "$out" | tr '\n' ',')
  want="page first,page second,back from second,page first,page third,back from third,page first,"
  [ "$got" = "$want" ] || fail "$mode: the switches were \"$got\", not \"$want\""
done
echo "pages_x11: passed"
exit 0
