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

# keep_system_libraries PROGRAM FOLDER
# The sanitizer build's leak check passes over the system libraries that a
# window and an OpenGL context load (Mesa, SDL, X11, D-Bus), with the
# suppressions written into FOLDER. SDL unloads the OpenGL libraries when
# its video stops, which would leave their leaks without a name to match:
# when PROGRAM is a sanitizer build, preload names them to be loaded before
# it (after the sanitizer's runtime, which must come first), so that they
# are never unloaded. Start PROGRAM with LD_PRELOAD="${preload:-...}".
keep_system_libraries() {
  printf 'leak:%s\n' libgallium swrast_dri libEGL libGL libglapi libLLVM libSDL2 libX11 libxcb \
    libdbus > "$2/system_leaks.supp"
  export LSAN_OPTIONS="suppressions=$2/system_leaks.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
  preload=
  asan=$(ldd "$1" | sed -n 's/^[[:space:]]*libasan[^ ]* => \([^ ]*\) .*/\1/p')
  if [ -n "$asan" ]; then
    preload=$asan
    for library in libGLX_mesa.so.0 libGL.so.1 libglapi.so.0 dri/swrast_dri.so; do
      [ -e "/usr/lib/x86_64-linux-gnu/$library" ] && preload="$preload /usr/lib/x86_64-linux-gnu/$library"
    done
  fi
}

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
