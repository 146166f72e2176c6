# Sourced by the tests that run a program which opens a window.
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
