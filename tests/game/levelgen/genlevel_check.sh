#!/bin/sh
# Runs the level generator's entry script and checks its summary line.
#   genlevel_check.sh <vorsk> repeat <preset> <seed>   same seed twice, same line
#   genlevel_check.sh <vorsk> seeds <preset> <first> <last>   every seed accepted
#   genlevel_check.sh <vorsk> refused <preset> <seed> <text>   exit 2, nothing on standard
#       output, the reason on standard error
set -u
vorsk=$1
mode=$2
preset=$3
pattern='^level: attempts=[1-5] .*mapOk=1 encounter=[0-9a-f]\{16\}$'

run() {
  "$vorsk" levelgen/genlevel.cs "preset=$preset" "seed=$1"
}

case "$mode" in
  repeat)
    first=$(run "$4") || { echo "seed $4: exit $?"; exit 1; }
    second=$(run "$4") || { echo "seed $4: exit $?"; exit 1; }
    echo "$first"
    echo "$first" | grep -q "$pattern" || { echo "not a summary line"; exit 1; }
    [ "$first" = "$second" ] || { echo "second run: $second"; exit 1; }
    ;;
  seeds)
    seed=$4
    while [ "$seed" -le "$5" ]; do
      line=$(run "$seed") || { echo "seed $seed: exit $?"; exit 1; }
      echo "$line" | grep -q "$pattern" || { echo "seed $seed: $line"; exit 1; }
      seed=$((seed + 1))
    done
    echo "seeds $4 to $5 accepted"
    ;;
  refused)
    err=$(run "$4" 2>&1 > /dev/null)
    code=$?
    out=$(run "$4" 2> /dev/null)
    echo "$err"
    [ "$code" -eq 2 ] || { echo "exit $code, expected 2"; exit 1; }
    [ -z "$out" ] || { echo "standard output: $out"; exit 1; }
    echo "$err" | grep -qF "$5" || { echo "no \"$5\" on standard error"; exit 1; }
    ;;
  *)
    echo "unknown mode $mode"
    exit 2
    ;;
esac
