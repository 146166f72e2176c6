#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a bounded number of inputs,
# JOBS targets at a time, each on its corpus and its committed seeds. Prints
# one line per target as it ends, the log tail of each failed target after
# all have ended, and a summary; exits 1 if any target failed.
#   run-fuzzers.sh BUILD_DIR RUNS PLAY_RUNS JOBS "PLAYING TARGETS"
# The targets named in PLAYING TARGETS play a match with each input and run
# PLAY_RUNS inputs instead of RUNS.
set -euo pipefail
build=$1 runs=$2 play_runs=$3 jobs=$4 playing=" $5 "
mkdir -p "$build/logs"

run_one() {
  local fuzzer=$1 name corpus seeds=() log n
  name=$(basename "$fuzzer")
  corpus=$build/corpus/$name
  log=$build/logs/$name.log
  mkdir -p "$corpus"
  [ -d "tests/fuzz/seeds/$name" ] && seeds=("tests/fuzz/seeds/$name")
  n=$runs
  case "$playing" in *" $name "*) n=$play_runs;; esac
  if "$fuzzer" -runs="$n" -max_len=65536 "$corpus" "${seeds[@]}" > "$log" 2>&1; then
    echo "fuzz $name: $(grep -a '^Done' "$log" | tail -n 1)"
  else
    echo "fuzz $name: FAILED"
    touch "$log.failed"
  fi
}
export -f run_one
export build runs play_runs playing

rm -f "$build"/logs/*.failed
find "$build/tests/fuzz" -maxdepth 1 -name 'fuzz_*' -type f -executable | sort |
  xargs -P "$jobs" -I{} bash -c 'run_one "$1"' _ {}

passed=0 failed=0
for fuzzer in $(find "$build/tests/fuzz" -maxdepth 1 -name 'fuzz_*' -type f -executable | sort); do
  log=$build/logs/$(basename "$fuzzer").log
  if [ -e "$log.failed" ]; then
    failed=$((failed + 1))
    echo "== $(basename "$fuzzer") failed:"
    tail -n 40 "$log"
  else
    passed=$((passed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
