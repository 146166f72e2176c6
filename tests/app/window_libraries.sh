#!/bin/sh
# The window, OpenGL and X libraries are mapped only by a run that chooses
# the GL back end: a headless script run loads none of them, and a GL run
# (here without a display, so that it fails after loading) does.
# Usage: window_libraries.sh <vorsk> <script that quits>
vorsk=$1
script=$2
window_libraries='file=lib(SDL2|epoxy|GL|EGL|GLX|X11|xcb|wayland)'

headless=$(LD_DEBUG=files "$vorsk" "$script" 2>&1)
code=$?
[ "$code" -eq 0 ] || { printf '%s\n' "$headless"; echo "window_libraries: the headless run exited $code"; exit 1; }
# The loader's report is there at all (the C library is always loaded).
printf '%s\n' "$headless" | grep -q 'file=libc\.so' || { echo "window_libraries: no loader report"; exit 1; }
if printf '%s\n' "$headless" | grep -E "$window_libraries"; then
  echo "window_libraries: the headless run loaded the window libraries above"
  exit 1
fi

gl=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER LD_DEBUG=files "$vorsk" "$script" GfxDevice=gl 2>&1)
printf '%s\n' "$gl" | grep -qE 'file=libSDL2' || { echo "window_libraries: the GL run did not load SDL"; exit 1; }
echo "window_libraries: passed"
