#!/bin/sh
# A skirmish played by hand in a window on a virtual X screen: Delete skips
# the intro flight and Return closes the turn-start screen and its tip; the
# pointer selects the second own unit, Shift+clicks two free spots beside it
# as its waypoints (each press again until the report notes its edit) and
# drags the second one 30 x 20 pixels on; X opens the command wheel, 0
# orders the unit to duck there and E closes the wheel; E commits and Return
# answers the box, priming the turn; Return closes the overlays until the
# second turn's planning opens.
# Then a headless run plays the plans the commit saved again and reaches the
# commit's side-2 plans, turn file and state hash, with that unit moved.
# The driver waits for the lines the program writes into its report, never
# for a fixed time alone, so a loaded machine only makes it slower.
# Usage: hand_plan_x11.sh <vorsk> <close_window> <build folder> <work folder>
# (the work folder relative to the build folder). Without xvfb-run the test
# is skipped (exit 77).
set -u
vorsk=$1
close_window=$2
build=$3
work=$4

. "$(dirname "$0")/../../../lib/virtual_screen.sh"
. "$(dirname "$0")/../../../lib/system_libraries.sh"
replay_script=$(cd "$(dirname "$0")" && pwd)/replay_hand_plan.cs
cd "$build" || exit 1
rm -rf "$work"
mkdir -p "$work"
keep_system_libraries "$vorsk" "$work"
report=$(pwd)/$work/report.txt
out=$work/out.txt
title="Halvane Jorix Zenth"

fail() {
  echo "hand_plan_x11: $*"
  [ -f "$report" ] && cat "$report"
  [ -f "$out" ] && tail -n 20 "$out"
  [ -n "${pid:-}" ] && kill -KILL "$pid" 2> /dev/null
  exit 1
}

LD_PRELOAD="${preload:-${LD_PRELOAD:-}}" "$vorsk" skirmish.cs preset=duel seed=101 turns=2 \
  GfxDevice=gl AudioDevice=null "report=$report" "SaveGameDir=$work/saves" > "$out" 2>&1 &
pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
[ -n "$window" ] || fail "no window appeared"
xdotool windowfocus --sync "$window"

has() { grep -q -- "$1" "$report" 2> /dev/null; }
# Waits up to two minutes for the report line.
wait_for() {
  tries=0
  until has "$1"; do
    kill -0 "$pid" 2> /dev/null || fail "the program ended before \"$1\""
    tries=$((tries + 1))
    [ $tries -lt 480 ] || fail "no \"$1\" in the report"
    sleep 0.25
  done
}
# Runs the command again every two seconds until the report has the line
# (a press can come before a screen has faded in and takes input).
repeat_until() {
  line=$1
  shift
  tries=0
  until has "$line"; do
    kill -0 "$pid" 2> /dev/null || fail "the program ended before \"$line\""
    tries=$((tries + 1))
    [ $tries -lt 60 ] || fail "no \"$line\" in the report"
    "$@"
    sleep 2
  done
}
# The pointer goes to the point, then the left button stays down and up long
# enough for the frames to see each: the mouse is read once a frame.
click() {
  xdotool mousemove --window "$window" "$1" "$2"
  sleep 0.3
  [ "${3:-}" = shift ] && xdotool keydown shift
  xdotool mousedown 1
  sleep 0.4
  xdotool mouseup 1
  [ "${3:-}" = shift ] && xdotool keyup shift
  sleep 0.3
}
# A key stays down long enough for the frames to see it.
press() {
  xdotool keydown "$1"
  sleep 0.4
  xdotool keyup "$1"
}
commit() { press e; }
confirm() { press Return; }

wait_for "mode 22 20"
repeat_until "mode 20 15" press Delete
repeat_until "mode 15 0" press Return
wait_for "planning turn=1 "
wait_for "^unit number=2 "
# The second unit's last reported points: where it shows, and its two free
# spots (the camera may still be moving; a press that misses is made again
# at the points reported by then).
points() {
  sed -n 's/^unit number=2 id=[0-9]* screen=\([-0-9]*\) \([-0-9]*\) free=\(.*\)$/\1 \2 \3/p' \
    "$report" | tail -n 1
}
press_unit() { set -- $(points); click "$1" "$2"; }
press_first_spot() { set -- $(points); click "$3" "$4" shift; }
press_second_spot() { set -- $(points); click "$5" "$6" shift; }
set -- $(points)
[ $# -eq 6 ] || fail "no screen points of the second unit"
for value in "$@"; do
  [ "$value" -ge 0 ] 2> /dev/null || fail "the second unit is off the window: $*"
done
repeat_until "edit select number=2" press_unit
repeat_until "edit waypoint turn=1 n=1" press_first_spot
repeat_until "edit waypoint turn=1 n=2" press_second_spot
# The second waypoint is dragged 30 x 20 pixels on, in steps the frames see.
drag_second_spot() {
  set -- $(points)
  xdotool mousemove --window "$window" "$5" "$6"
  sleep 0.3
  xdotool mousedown 1
  sleep 0.3
  for step in 1 2 3; do
    xdotool mousemove --window "$window" $(($5 + 10 * step)) $(($6 + 20 * step / 3))
    sleep 0.2
  done
  xdotool mouseup 1
  sleep 0.3
}
repeat_until "edit drop " drag_second_spot
# X opens the command wheel on that waypoint, 0 gives the unit a duck order
# there and E closes the wheel.
repeat_until "mode 0 1" press x
repeat_until "edit duck" press 0
repeat_until "mode 1 0" press e
repeat_until "mode 0 12" commit
repeat_until "commit turn=1 " confirm
repeat_until "planning turn=2 " press Return
close_and_wait "$close_window" "$window" "$pid"

grep -q "^turn 1/2: alive" "$out" || fail "the first turn was not played"
commit_line=$(grep "^commit turn=1 " "$report")
unit=$(sed -n 's/^unit number=2 id=\([0-9]*\) .*/\1/p' "$report" | head -n 1)
"$vorsk" "$replay_script" preset=duel seed=101 "SaveGameDir=$work/saves" > "$work/replay.txt" 2>&1 ||
  { cat "$work/replay.txt"; fail "the replay failed"; }
grep -qx "replay: $commit_line" "$work/replay.txt" ||
  { cat "$work/replay.txt"; fail "the replay did not reach \"$commit_line\""; }
grep -qx "replay: moved $unit" "$work/replay.txt" ||
  { cat "$work/replay.txt"; fail "the second unit did not move"; }
echo "hand_plan_x11: passed"
exit 0
