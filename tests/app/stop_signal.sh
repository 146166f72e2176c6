#!/bin/sh
# Runs a program that is to be stopped by a signal and checks how it ended.
# Usage: stop_signal.sh <signal> <text that says it is ready, or ""> <exit code>
#                       <text the output must hold> <program> [args...]
# With a ready text the signal is sent once that text appears on the output;
# without one the program is expected to raise the signal itself.
signal=$1
ready=$2
expected=$3
pattern=$4
shift 4
log=$(mktemp)
"$@" > "$log" 2>&1 &
pid=$!
if [ -n "$ready" ]; then
  tries=0
  until grep -qF -- "$ready" "$log"; do
    tries=$((tries + 1))
    if [ $tries -gt 200 ] || ! kill -0 $pid 2>/dev/null; then
      cat "$log"; echo "stop_signal: the program never said \"$ready\""; kill -KILL $pid 2>/dev/null
      rm -f "$log"; exit 1
    fi
    sleep 0.05
  done
  kill -"$signal" $pid
fi
wait $pid
code=$?
cat "$log"
if [ "$code" -ne "$expected" ]; then
  echo "stop_signal: exit code $code, expected $expected"; rm -f "$log"; exit 1
fi
if [ -n "$pattern" ] && ! grep -qF -- "$pattern" "$log"; then
  echo "stop_signal: output lacks \"$pattern\""; rm -f "$log"; exit 1
fi
rm -f "$log"
exit 0
