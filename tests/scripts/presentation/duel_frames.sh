#!/bin/sh
# The duel's stills, drawn by the program in a window on a virtual X screen
# (duel_frames.cs plays the duel's first two turns as the main job does and
# writes a still at each of three playback times). With FRAMES=zones the
# stills are those of zones_frames.cs ("zones-1" to "zones-3"); STILLS= gives
# another number of stills and PRESET= another preset than the duel.
#   duel_frames.sh check <vorsk> <compare_frame> <golden folder>
#       each still is its golden within the screenshot tests' tolerance; a
#       difference leaves the still and a difference image in the build
#       folder's "screenshots"
#   duel_frames.sh draw <vorsk> <golden folder>
#       draws the goldens again (make goldens); look at them before they are
#       committed
# Without xvfb-run the test is skipped (exit 77).
set -u
. "$(dirname "$0")/../../lib/virtual_screen.sh"
. "$(dirname "$0")/../../lib/system_libraries.sh"
mode=$1
vorsk=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
frames=${FRAMES:-duel}
script=$(cd "$(dirname "$0")" && pwd)/${frames}_frames.cs
stills=
for index in $(seq "${STILLS:-3}"); do stills="$stills $frames-$index"; done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "${frames}_frames: $*"
  exit 1
}

# A home of its own, so that no window placement a player or an earlier run
# saved changes the window's size.
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
export SDL_AUDIODRIVER=dummy
keep_system_libraries "$vorsk" "$work"
( cd "$work" && LD_PRELOAD="${preload:-${LD_PRELOAD:-}}" "$vorsk" "$script" preset="${PRESET:-duel}" turns=2 \
    GfxDevice=gl > out.txt 2> err.txt ) || {
  cat "$work/out.txt" "$work/err.txt"
  fail "the program failed"
}

case "$mode" in
  check)
    compare=$3
    golden=$4
    failed=0
    for still in $stills; do
      "$compare" "$still" "$work/$still.png" "$golden/$still.png" || failed=1
    done
    [ $failed -eq 0 ] || fail "a still differs from its golden"
    echo "${frames}_frames: ok"
    ;;
  draw)
    golden=$3
    for still in $stills; do
      cp "$work/$still.png" "$golden/$still.png"
      echo "goldens: $golden/$still.png"
    done
    ;;
  *)
    fail "unknown mode $mode"
    ;;
esac
