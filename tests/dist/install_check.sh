#!/bin/sh
# Installs the build into a scratch prefix outside the checkout and plays the
# duel from there, as a user of the installed program would.
#   install_check.sh duel <build folder> <reference>
#       from an empty folder, with HOME a scratch folder and no other
#       environment, the installed vorsk plays the reference duel; the run
#       folder stays empty and the scratch home holds nothing but the save
#       folder (.local/share/vorsk) and the script cache (.cache/vorsk)
#   install_check.sh files <build folder>
#       the man page, the desktop entry, the icon and the metainfo are
#       installed, and the desktop entry starts the windowed game
set -u
mode=$1
build=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix

fail() {
  echo "install_check: $*"
  exit 1
}

cmake --install "$build" --prefix "$prefix" > "$scratch/install.log" ||
  { cat "$scratch/install.log"; fail "cmake --install failed"; }

case "$mode" in
  duel)
    reference=$3
    mkdir "$scratch/home" "$scratch/run"
    (cd "$scratch/run" && env -i HOME="$scratch/home" PATH=/usr/bin:/bin \
      "$prefix/bin/vorsk" preset=duel "hashLog=$scratch/ticks.log" > "$scratch/out" 2> "$scratch/err")
    code=$?
    sed 's/^/stderr: /' "$scratch/err" | grep -v '^stderr: timing:'
    [ "$code" -eq 0 ] || fail "exit code $code"
    cat "$scratch/out" "$scratch/ticks.log" | diff "$reference" - | head -n 20
    cat "$scratch/out" "$scratch/ticks.log" | cmp -s "$reference" - ||
      fail "the installed program played another duel"
    [ -z "$(ls -A "$scratch/run")" ] || fail "the run wrote into its folder: $(ls -A "$scratch/run")"
    [ -d "$scratch/home/.local/share/vorsk" ] || fail "no save folder in the home"
    stray=$(cd "$scratch/home" && find . -type f ! -path './.local/share/vorsk/*' ! -path './.cache/vorsk/*')
    [ -z "$stray" ] || fail "the run wrote elsewhere in the home: $stray"
    ;;
  files)
    for file in bin/vorsk bin/vorsk-online bin/libvorsk-gl.so share/vorsk/HJalldata.pkdwin share/vorsk/HJalldata.pkiwin \
        share/man/man6/vorsk.6 share/applications/vorsk.desktop \
        share/icons/hicolor/scalable/apps/vorsk.svg share/metainfo/vorsk.metainfo.xml; do
      [ -s "$prefix/$file" ] || fail "$file is not installed"
    done
    grep -qx 'Exec=vorsk GfxDevice=gl' "$prefix/share/applications/vorsk.desktop" ||
      fail "the desktop entry does not start the windowed game"
    if command -v desktop-file-validate > /dev/null; then
      desktop-file-validate "$prefix/share/applications/vorsk.desktop" || fail "desktop entry refused"
    fi
    ;;
  *)
    fail "unknown mode $mode"
    ;;
esac
echo "install_check: $mode ok"
exit 0
