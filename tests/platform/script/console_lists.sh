#!/usr/bin/env bash
# Every register function a source file defines with CONSOLE_FILE is called
# from its folder's ConsoleRegistration.cpp, and every folder's list but the
# script engine's (which the simulation's start runs) from the program's list.
#   console_lists.sh <source folder>
set -euo pipefail
cd "$1"
status=0
while IFS= read -r file; do
  folder=$(dirname "$file")
  name=$(sed -n 's/^CONSOLE_FILE(Con::\([A-Za-z0-9_]*\));.*/\1/p' "$file")
  [ -n "$name" ] || continue
  if ! grep -q "^  $name();" "$folder/ConsoleRegistration.cpp" 2>/dev/null; then
    echo "$file: $name is not called from $folder/ConsoleRegistration.cpp"
    status=1
  fi
done < <(grep -rl --include='*.cpp' '^CONSOLE_FILE(Con::' app game platform script engine || true)
for list in $(find game script -name ConsoleRegistration.cpp | sort); do
  name=$(sed -n 's/^void \(register[A-Za-z0-9_]*Entries\)() {$/\1/p' "$list")
  if [ -z "$name" ] || ! grep -q "^  $name();" app/ConsoleRegistration.cpp; then
    echo "$list: its list is not called from app/ConsoleRegistration.cpp"
    status=1
  fi
done
exit $status
