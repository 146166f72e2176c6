# Sourced by the tests that open windows. It runs the calling script again
# under a virtual X server of its own with a 1280 x 1024 screen, or skips
# the test (exit 77) where there is no xvfb-run. Windows then draw with
# Mesa's software renderer through SDL's X11 driver.
if [ -z "${ON_VIRTUAL_SCREEN:-}" ]; then
  if ! command -v xvfb-run > /dev/null 2>&1; then
    echo "skipped: no xvfb-run (install xvfb)"
    exit 77
  fi
  ON_VIRTUAL_SCREEN=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe LP_NATIVE_VECTOR_WIDTH=128
export SDL_VIDEODRIVER=x11

# close_and_wait CLOSE_WINDOW WINDOW PID
# Sends WINDOW the close message a window manager would (with the test's
# CLOSE_WINDOW helper) and waits up to 30 s for the program PID to quit;
# anything but exit status 0 goes to the calling test's fail.
close_and_wait() {
  "$1" "$2" || fail "the close message could not be sent"
  tries=0
  while kill -0 "$3" 2> /dev/null; do
    tries=$((tries + 1))
    [ $tries -lt 300 ] || fail "the program did not quit after the close"
    sleep 0.1
  done
  wait "$3"
  code=$?
  [ "$code" -eq 0 ] || fail "exit status $code after the close, expected 0"
}
