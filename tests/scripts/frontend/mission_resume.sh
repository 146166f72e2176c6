#!/bin/sh
# A campaign mission saved in the middle and resumed: mission_resume.cs and
# mission_resume_again.cs on one save folder, headless on the text pages.
# Both runs must pass and print the same "resume: turn=N hash=H" line: the
# resumed mission goes on at the turn it was saved at, in the same world.
# Prints "mission resume: passed".
# Usage: mission_resume.sh <vorsk>
set -u
vorsk=$1
saves=$(mktemp -d)
trap 'rm -rf "$saves"' EXIT
lines=""
for script in mission_resume.cs mission_resume_again.cs; do
  out=$("$vorsk" "tests/scripts/frontend/$script" FrontEnd=1 -noscaleform SaveGameDir="$saves" 2>&1)
  status=$?
  line=$(printf '%s\n' "$out" | grep '^flow: resume: ' | head -n 1)
  if [ $status -ne 0 ] || [ -z "$line" ]; then
    printf '%s\n' "$out" | tail -n 30
    echo "mission resume: $script failed"
    exit 1
  fi
  lines="$lines$line
"
done
if [ "$(printf '%s' "$lines" | sort -u | wc -l)" -ne 1 ]; then
  printf '%s' "$lines"
  echo "mission resume: the resumed turn differs"
  exit 1
fi
printf '%s' "$lines"
echo "mission resume: passed"
