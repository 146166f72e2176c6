#!/bin/sh
# Runs the level generator's entry script and checks its summary line.
#   genlevel_check.sh <vorsk> repeat <preset> <seed>   same seed twice, same line
#   genlevel_check.sh <vorsk> seeds <preset> <first> <last>   every seed accepted
#   genlevel_check.sh <vorsk> refused <preset> <seed> <text>   no level, the reason given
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
    out=$(run "$4")
    echo "$out"
    echo "$out" | grep -q "^level:" && { echo "a level was made"; exit 1; }
    echo "$out" | grep -qF "$5" || { echo "no \"$5\""; exit 1; }
    ;;
  *)
    echo "unknown mode $mode"
    exit 2
    ;;
esac
