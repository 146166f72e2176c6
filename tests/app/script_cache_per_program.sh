#!/bin/sh
# Two copies of the program, each with its own script of one name, share one
# cache home. The second, whose script is older than the first's compiled
# copy, must still run its own script.
# Usage: script_cache_per_program.sh <vorsk> <its folder>
set -eu
vorsk=$1
folder=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for copy in a b; do
  mkdir "$scratch/$copy"
  cp "$vorsk" "$folder"/HJalldata.pk* "$scratch/$copy/"
  printf 'writeLine("probe %s");\nquit();\n' "$copy" > "$scratch/$copy/probe.cs"
done
touch -d '1 hour ago' "$scratch/b/probe.cs"
for copy in a b; do
  heard=$(cd "$scratch/$copy" && XDG_CACHE_HOME="$scratch/cache" ./vorsk probe.cs)
  if [ "$heard" != "probe $copy" ]; then
    echo "copy $copy ran '$heard'"
    exit 1
  fi
done
echo "script cache: each program runs its own scripts"
