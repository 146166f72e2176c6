#!/bin/sh
# Runs vorsk and checks how it ended.
# Usage: run_vorsk.sh <exit code | nonzero> <text the output must hold, or ""> <vorsk> [args...]
expected=$1
pattern=$2
shift 2
output=$("$@" 2>&1)
code=$?
printf '%s\n' "$output"
if [ "$expected" = nonzero ]; then
  [ "$code" -ne 0 ] || { echo "run_vorsk: exit code 0, expected non-zero"; exit 1; }
elif [ "$code" -ne "$expected" ]; then
  echo "run_vorsk: exit code $code, expected $expected"
  exit 1
fi
if [ -n "$pattern" ] && ! printf '%s\n' "$output" | grep -qF -- "$pattern"; then
  echo "run_vorsk: output lacks \"$pattern\""
  exit 1
fi
exit 0
