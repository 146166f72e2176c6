#!/bin/sh
# The front end in a window on a virtual X screen, driven by keys from the
# start: the splash, Enter, the main menu, down to the skirmish menu and its
# create page; then the window is closed. At each screen F12 takes a
# screenshot (ScreenshotDir=), which is compared with its golden.
# The driver waits for the lines the program writes into its report (each
# page the front end comes to), never for a fixed time alone,
# and takes a screen's shot again until it is the golden (a screen may still
# be fading in), so a loaded machine only makes it slower.
#   frontend_run.sh check <vorsk> <close_window> <compare_frame> <golden folder> <work folder>
#   frontend_run.sh draw <vorsk> <close_window> <compare_frame> <golden folder> <work folder>
#       draws the goldens again; look at them before they are committed
# Without xvfb-run the test is skipped (exit 77).
set -u
mode=$1
vorsk=$2
close_window=$3
compare=$4
golden=$5
work=$6

. "$(dirname "$0")/../lib/virtual_screen.sh"
. "$(dirname "$0")/../lib/system_libraries.sh"
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
keep_system_libraries "$vorsk" "$work"
# A home of its own: no window placement or preferences of an earlier run.
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
report=$work/report.txt
out=$work/out.txt
shots=$work/shots
title="Halvane Jorix Zenth"

fail() {
  echo "frontend_run: $*"
  [ -f "$report" ] && cat "$report"
  [ -f "$out" ] && tail -n 20 "$out"
  [ -n "${pid:-}" ] && kill -KILL "$pid" 2> /dev/null
  exit 1
}

LD_PRELOAD="${preload:-${LD_PRELOAD:-}}" "$vorsk" GfxDevice=gl AudioDevice=null \
  "ScreenshotDir=$shots" "SaveGameDir=$work/saves" "report=$report" > "$out" 2>&1 &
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
# A key held long enough for a frame to see it: the keyboard is read once a
# frame.
key() {
  xdotool keydown "$1"
  sleep 0.2
  xdotool keyup "$1"
  sleep 0.2
}
# Presses the key again every two seconds until the report has the line (a
# press can come before a screen takes input).
repeat_until() {
  line=$1
  shift
  tries=0
  until has "$line"; do
    kill -0 "$pid" 2> /dev/null || fail "the program ended before \"$line\""
    tries=$((tries + 1))
    [ $tries -lt 60 ] || fail "no \"$line\" in the report"
    for pressed in "$@"; do key "$pressed"; done
    sleep 2
  done
}
shot_count=0
# F12 until the shot is the golden NAME (at most 20 tries, half a second
# apart); with "draw" the first settled shot becomes the golden.
shoot() {
  name=$1
  tries=0
  while :; do
    shot_count=$((shot_count + 1))
    key F12
    waited=0
    until [ -f "$shots/shot-$shot_count.png" ]; do
      waited=$((waited + 1))
      [ $waited -lt 120 ] || fail "F12 wrote no shot-$shot_count.png"
      sleep 0.25
    done
    latest=$shots/shot-$shot_count.png
    tries=$((tries + 1))
    if [ "$mode" = draw ]; then
      if [ $tries -ge 8 ]; then
        cp "$latest" "$golden/$name.png"
        echo "goldens: $golden/$name.png"
        return
      fi
    elif "$compare" "$name" "$latest" "$golden/$name.png" > "$work/compare.txt"; then
      return
    elif [ $tries -ge 20 ]; then
      cat "$work/compare.txt"
      fail "the $name screen is not its golden"
    fi
    sleep 0.5
  done
}

# The pages' ids: splash, main menu, skirmish menu, skirmish create page.
wait_for "^page 1eba8281"
# The splash settles on its prompt after its notice.
[ "$mode" = draw ] && sleep 8
shoot frontend-splash
repeat_until "^page 5040bcd7" Return
shoot frontend-main-menu
# The first Down selects the first row: Campaign, Multiplayer, Skirmish.
repeat_until "^page 8e5527f1" Down Down Down Return
shoot frontend-skirmish-menu
# Instant Skirmish, Create Skirmish.
repeat_until "^page 060a8de5" Down Down Return
shoot frontend-create
echo "frontend_run: passed"
close_and_wait "$close_window" "$window" "$pid"
exit 0
