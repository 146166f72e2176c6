#!/bin/sh
# The campaign played headless: M01 on a fresh save folder, then M02 on the
# same folder, each with the computer on both sides. Their standard output
# together must be the reference (the second run reads the first's progress
# and statistics back), and the save folder then holds the preferences file
# and nothing else.
#    play_check.sh REFERENCE VORSK
# A differing output is left in reference_got.txt in the working folder.
set -u
reference=$1
vorsk=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "play_check: $*" >&2
  for log in "$work"/*.err; do
    [ -f "$log" ] && sed -n '1,40p' "$log" >&2
  done
  exit 1
}

for mission in M01 M02; do
  (cd "$work" && "$vorsk" missions/playmission.cs "mission=$mission" autoplay=1 \
    "SaveGameDir=$work/saves" >> "$work/got.txt" 2> "$work/$mission.err") ||
    fail "$mission: exit code $?"
done
diff "$reference" "$work/got.txt" | head -n 20
if ! cmp -s "$reference" "$work/got.txt"; then
  cp "$work/got.txt" reference_got.txt
  fail "the campaign differs from $reference (new output in $PWD/reference_got.txt)"
fi
left=$(cd "$work/saves" && find . -type f | sort | tr '\n' ' ')
[ "$left" = "./default_HJSGPrefs.sav " ] || fail "the save folder holds: $left"
left=$(cd "$work" && ls -A | grep -v -e '^saves$' -e '\.err$' -e '^got\.txt$')
[ -z "$left" ] || fail "the working folder holds: $left"
