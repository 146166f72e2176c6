#!/bin/sh
# Runs the main job (the match of data/main.cs) and checks what it prints.
#   main_job_check.sh run <vorsk> <args...>
#       exit 0; the header, level, turn and result lines in their forms; the
#       debug log names no unknown function; the hash log has a line per
#       tick played, ending at the result's tick
#   main_job_check.sh twice <vorsk> <args...>
#       two runs print the same standard output
#   main_job_check.sh process <vorsk> <port> <args...>
#       the opponent process prints what in-process planning prints, apart
#       from the header's planner= field
#   main_job_check.sh reference <file> <vorsk> <args...>
#       the standard output and the hash log of every tick are those in the
#       reference file, so that every build type plays the same match; on a
#       difference the new output is left in reference_got.txt in the
#       working folder, to be copied over the file when the change is meant
#   main_job_check.sh tidy <code> <vorsk> <args...>
#       the exit code; afterwards the save folder holds no file and the
#       temporary folder nothing (the opponent process's folder is gone)
#   main_job_check.sh exits <code> <text> <vorsk> <args...>
#       the exit code, and the text on standard error; no result unless 0
# A port given as "free" (<port>, or the argument AIPort=free) is one the
# system has free on the loopback interface, so that test trees run side by
# side never listen on the same port.
set -u
mode=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "main_job_check: $*"
  exit 1
}

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

for argument do
  shift
  case $argument in
    AIPort=free) argument="AIPort=$(free_port)" ;;
  esac
  set -- "$@" "$argument"
done

. "$(dirname "$0")/../../lib/system_libraries.sh"

# Runs the program; standard output and error into $work/<name>.out/.err.
# With KEEP_SYSTEM_LIBRARIES set (a run that opens a window), the leak check
# of a sanitizer build passes over the system libraries the window loads.
run() {
  name=$1
  shift
  if [ -n "${KEEP_SYSTEM_LIBRARIES:-}" ]; then
    keep_system_libraries "$1" "$work"
    LD_PRELOAD="${preload:-${LD_PRELOAD:-}}" "$@" > "$work/$name.out" 2> "$work/$name.err"
  else
    "$@" > "$work/$name.out" 2> "$work/$name.err"
  fi
  code=$?
  cat "$work/$name.out"
  sed 's/^/stderr: /' "$work/$name.err" | grep -v '^stderr: timing:' | head -n 40
  return $code
}

hex='[0-9a-f]\{16\}'

case "$mode" in
  run)
    VORSK_LOG=1 run one "$@" "hashLog=$work/ticks.log" || fail "exit code $?"
    out=$work/one.out
    sed -n 1p "$out" | grep -q '^vorsk match: preset=[a-z]* seed=[0-9]* level=[0-9]*x[0-9]* sym=[01] mode=Extermination turns=[0-9]* turnLength=[0-9]* squads=[0-9]*v[0-9]* ai=[A-Za-z]*/[A-Za-z]* plannerLevel=[0-9] planner=in-process$' ||
      fail "no header line"
    sed -n 2p "$out" | grep -q "^level: attempts=[1-5] walls=[0-9]* triggers=[0-9]* units=[0-9]* mapOk=1 encounter=$hex$" ||
      fail "no level line"
    grep -q "^turn 1/[0-9]*: side2 steps=[0-9]* file=$hex  side1 steps=[0-9]* file=$hex$" "$out" ||
      fail "no plan line"
    grep -q "^turn 1/[0-9]*: alive [0-9]*v[0-9]*  kills [0-9]*/[0-9]*  seek-check ok  hash=$hex$" "$out" ||
      fail "no turn line"
    tail -n 1 "$out" | grep -q "^result: \(side [12] wins by extermination\|side [12] wins on units\|draw\) in turn [0-9]* (alive [0-9]*v[0-9]*, kills [0-9]*/[0-9]*, ticks [0-9]*) hash=$hex$" ||
      fail "no result line"
    bad=$(grep -v -e '^turn ' -e '^  t=[0-9]*\.[0-9]\{3\} s ' -e '^result: ' -e '^vorsk match: ' -e '^level: ' "$out")
    [ -z "$bad" ] || fail "lines of no known form: $bad"
    grep -q 'unknown function' "$work/one.err" && fail "the debug log names an unknown function"
    grep -q '^timing: turn 1 plan2 [0-9.]* s plan1 [0-9.]* s sim [0-9.]* s ([0-9]*x real time)$' "$work/one.err" ||
      fail "no timing line on standard error"
    ticks=$(tail -n 1 "$out" | sed 's/.*ticks \([0-9]*\)).*/\1/')
    [ -s "$work/ticks.log" ] || fail "the hash log is empty"
    grep -vq "^[0-9]* $hex$" "$work/ticks.log" && fail "the hash log has lines of another form"
    last=$(tail -n 1 "$work/ticks.log" | cut -d' ' -f1)
    [ "$last" = "$ticks" ] || fail "the hash log ends at tick $last, the result at $ticks"
    ;;
  twice)
    run one "$@" > /dev/null || fail "first run: exit code $?"
    run two "$@" > /dev/null || fail "second run: exit code $?"
    cat "$work/one.out"
    cmp "$work/one.out" "$work/two.out" || fail "the two runs printed different lines"
    ;;
  process)
    vorsk=$1
    port=$2
    shift 2
    [ "$port" = free ] && port=$(free_port)
    run inproc "$vorsk" "$@" > /dev/null || fail "in-process run: exit code $?"
    run child "$vorsk" "$@" aiProcess=1 "AIPort=$port" || fail "opponent process run: exit code $?"
    sed -n 1p "$work/child.out" | grep -q ' planner=process$' || fail "the header names no opponent process"
    sed '1s/ planner=[a-z-]*$//' "$work/inproc.out" > "$work/inproc.cmp"
    sed '1s/ planner=[a-z-]*$//' "$work/child.out" > "$work/child.cmp"
    diff "$work/inproc.cmp" "$work/child.cmp" || fail "the opponent process planned otherwise"
    ;;
  reference)
    reference=$1
    shift
    run one "$@" "hashLog=$work/ticks.log" > /dev/null || fail "exit code $?"
    cat "$work/one.out" "$work/ticks.log" > "$work/got.txt"
    diff "$reference" "$work/got.txt" | head -n 20
    if ! cmp -s "$reference" "$work/got.txt"; then
      cp "$work/got.txt" reference_got.txt
      fail "the match differs from $reference (new output in $PWD/reference_got.txt)"
    fi
    ;;
  tidy)
    want=$1
    shift
    mkdir "$work/tmp" "$work/saves"
    TMPDIR=$work/tmp run one "$@" "SaveGameDir=$work/saves" > /dev/null
    code=$?
    [ "$code" -eq "$want" ] || fail "exit code $code, expected $want"
    left=$(find "$work/saves" -type f)
    [ -z "$left" ] || fail "the save folder holds files: $left"
    left=$(ls -A "$work/tmp")
    [ -z "$left" ] || fail "the temporary folder holds: $left"
    ;;
  exits)
    want=$1
    text=$2
    shift 2
    run one "$@"
    code=$?
    [ "$code" -eq "$want" ] || fail "exit code $code, expected $want"
    grep -qF -- "$text" "$work/one.err" || fail "standard error lacks \"$text\""
    if [ "$want" -ne 0 ] && grep -q '^result: ' "$work/one.out"; then fail "a result was printed"; fi
    ;;
  *)
    fail "unknown mode $mode"
    ;;
esac
exit 0
