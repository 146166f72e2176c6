#!/bin/sh
# A front-end road headless on the text pages, twice on one save folder:
# the second script reads back what the first run saved. Prints
# "<name>: passed" when both runs exit 0.
# Usage: road_twice.sh <vorsk> <name> <first script> <second script> [arguments...]
set -eu
vorsk=$1
name=$2
first=$3
second=$4
shift 4
saves=$(mktemp -d)
trap 'rm -rf "$saves"' EXIT
for script in "$first" "$second"; do
  "$vorsk" "tests/scripts/frontend/$script" FrontEnd=1 -noscaleform "$@" SaveGameDir="$saves"
done
echo "$name: passed"
