#!/usr/bin/env bash
# Installs the Debian packages the build, the tests, the benchmarks and the
# fuzz targets use. Idempotent: only missing packages are installed, and the
# package lists are refreshed once, only when something is missing.
# A subsystem that comes to need a library adds its package here.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  # lld links the test programs faster than the default linker
  lld
  # clang builds the fuzz targets; libclang-rt-dev is the compiler runtime of
  # the same default clang version.
  clang libclang-rt-dev
  zlib1g-dev libsqlite3-dev libtinyxml-dev nettle-dev libpng-dev
  # the game server writes, and the profile page reads, the player-statistics JSON
  libjsoncpp-dev
  # glslang-tools checks the GLSL shaders under data/Shaders.
  glslang-tools
  libgtest-dev libgmock-dev libbenchmark-dev
  # sound files: libvorbisfile decodes, libvorbisenc writes the sounds we author
  libvorbis-dev libogg-dev
  # the window, and the OpenGL device on it (Mesa's software renderer draws
  # when there is no graphics card)
  libsdl2-dev libepoxy-dev libgl1-mesa-dri libegl-mesa0 libglx-mesa0
  # the screenshot and window tests run under a virtual X server; the window
  # tests drive it with xdotool and close windows through Xlib
  xvfb xauth xdotool libx11-dev
  # the window's message boxes draw their text in X core fonts, and their
  # test finds a box with xwininfo
  xfonts-base x11-utils
  # vorsk-font rasterises the program's bitmap fonts from DejaVu
  libfreetype-dev fonts-dejavu-core
  # the script benchmarks time the same programs under Lua 5.4 (benchmarks only)
  lua5.4
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo >&2 "install-deps: installing ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  sudo=sudo
else
  sudo=
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq >/dev/null
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
