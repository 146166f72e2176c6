# Sourced by the tests that drive a vorsk-view scene in a window, after
# virtual_screen.sh and system_libraries.sh.
#
# open_viewer_window TEST VIEW WORK OUT SCENE [ARGS...]
# Starts VIEW's SCENE with ARGS in a window, its output into OUT, keeping the
# system libraries the sanitizer builds need (into the folder WORK); sets
# pid and window (focused), and defines fail, which prints "TEST: why" and
# OUT, kills the viewer and fails the test.
open_viewer_window() {
  viewer_test=$1
  viewer_out=$4
  keep_system_libraries "$2" "$3"
  viewer_program=$2
  viewer_scene=$5
  shift 5
  LD_PRELOAD="${preload:-${LD_PRELOAD:-}}" "$viewer_program" "$viewer_scene" "$@" > "$viewer_out" 2>&1 &
  pid=$!
  window=$(timeout 60 xdotool search --sync --onlyvisible --name '^vorsk-view$' | head -n 1)
  [ -n "$window" ] || fail "no window appeared"
  xdotool windowfocus --sync "$window"
}

fail() {
  echo "$viewer_test: $*"
  cat "$viewer_out"
  kill -KILL "$pid" 2> /dev/null
  exit 1
}
