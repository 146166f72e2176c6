#!/bin/sh
# The program's window on a virtual X screen: its first size, a resize that
# resets the device, a close that saves the placement, and the next start
# that restores it.
# Usage: window_run.sh <vorsk> <close_window> <work folder>
# Without xvfb-run the test is skipped (exit 77).
set -u
vorsk=$1
close_window=$2
work=$3

. "$(dirname "$0")/../lib/virtual_screen.sh"
. "$(dirname "$0")/../lib/system_libraries.sh"
export VORSK_LOG=1
rm -rf "$work"
mkdir -p "$work/run"
keep_system_libraries "$vorsk" "$work"
export XDG_CONFIG_HOME="$work/config"
placement="$XDG_CONFIG_HOME/vorsk/Halvane Jorix Zenth/WindowData"
title="Halvane Jorix Zenth"
cd "$work/run" || exit 1
# The entry script keeps the program running until its window is closed.
cat > stay.cs << 'EOF'
function tick() { schedule(50, 0, "tick"); }
writeLine("window test running");
tick();
EOF

fail() {
  echo "window_run: $*"
  [ -f log ] && tail -n 40 log
  [ -n "${pid:-}" ] && kill -KILL "$pid" 2> /dev/null
  exit 1
}

# Starts vorsk in the background and waits for its window to show.
start() {
  LD_PRELOAD="${preload:-${LD_PRELOAD:-}}" "$vorsk" "$work/run/stay.cs" GfxDevice=gl > log 2>&1 &
  pid=$!
  window=$(timeout 60 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
  [ -n "$window" ] || fail "no window appeared"
}

# Waits until the window's client has the size, at the position when given.
expect_geometry() {
  tries=0
  while :; do
    eval "$(xdotool getwindowgeometry --shell "$window")"
    if [ "$WIDTH" = "$1" ] && [ "$HEIGHT" = "$2" ] && { [ $# -lt 4 ] || { [ "$X" = "$3" ] && [ "$Y" = "$4" ]; }; }; then
      return 0
    fi
    tries=$((tries + 1))
    [ $tries -lt 100 ] || fail "the window is ${WIDTH}x$HEIGHT at $X,$Y, expected $*"
    sleep 0.1
  done
}

# Waits until the log has as many lines matching the pattern as asked.
expect_log() {
  tries=0
  until [ "$(grep -c -- "$1" log)" -ge "$2" ]; do
    tries=$((tries + 1))
    [ $tries -lt 100 ] || fail "the log lacks \"$1\" ($2 times)"
    sleep 0.1
  done
}

# Closes the window as a window manager would and checks the exit status.
close() {
  close_and_wait "$close_window" "$window" "$pid"
  pid=
}

# The saved placement: length, show command and the normal rectangle.
expect_placement() {
  [ -f "$placement" ] || fail "no placement file was written"
  [ "$(stat -c %s "$placement")" -eq 44 ] || fail "the placement file is not 44 bytes"
  set -- $(od -An -v -t d4 "$placement") "$@"
  [ "$1" -eq 44 ] && [ "$3" -eq 1 ] || fail "the placement has length $1 and show command $3"
  saved="$8 $9 ${10} ${11}"
  [ "$saved" = "${12} ${13} ${14} ${15}" ] || fail "the placement's rectangle is $saved"
}

# First start: the window system's centred default, then the start-up puts
# a 960 x 544 client in the screen's top-left corner.
start
expect_log "window test running" 1
expect_geometry 960 544 0 0
[ ! -f "$placement" ] || fail "a placement file exists before the first quit"

# A resize resets the device: every handler hears of the loss, then of the
# reset, the same number of them.
xdotool windowsize "$window" 1280 720
expect_geometry 1280 720
expect_log "reset handlers told the device is reset" 1
lost=$(grep -- "reset handlers told the device is lost" log | tail -n 1 | sed 's/.*: \([0-9]*\) reset.*/\1/')
reset=$(grep -- "reset handlers told the device is reset" log | tail -n 1 | sed 's/.*: \([0-9]*\) reset.*/\1/')
[ -n "$lost" ] && [ "$lost" -gt 0 ] && [ "$lost" = "$reset" ] ||
  fail "$lost handlers were told of the loss and $reset of the reset"

close
expect_placement 0 0 1280 720

# The next start restores the saved placement.
start
expect_geometry 1280 720 0 0
close
expect_placement 0 0 1280 720

# "WindowWidth" and "WindowHeight" size the restored window's client.
cat > Config.xml << 'EOF'
<namespace Name="Graphics"><int WindowWidth="960"/><int WindowHeight="544"/></namespace>
EOF
start
expect_geometry 960 544 0 0
close
expect_placement 0 0 960 544

echo "window_run: passed"
exit 0
