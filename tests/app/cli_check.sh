#!/bin/sh
# Checks what the program says about its command line.
#   cli_check.sh help <vorsk> <text...>
#       --help exits 0, writes only to standard output, and holds every text
#   cli_check.sh version <vorsk>
#       --version names the build and, in a git checkout, the commit
set -u
mode=$1
vorsk=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "cli_check: $*"
  exit 1
}

case "$mode" in
  help)
    "$vorsk" --help > "$work/out" 2> "$work/err" || fail "--help: exit code $?"
    cat "$work/out"
    [ -s "$work/err" ] && fail "--help wrote to standard error: $(cat "$work/err")"
    for text do
      grep -qF -- "$text" "$work/out" || fail "the help lacks \"$text\""
    done
    ;;
  version)
    "$vorsk" --version > "$work/out" || fail "--version: exit code $?"
    cat "$work/out"
    pattern='^vorsk build [0-9]* (commit [0-9a-z.-]*)$'
    if git -C "$(dirname "$0")" rev-parse > /dev/null 2>&1; then
      pattern='^vorsk build [0-9]* (commit [0-9a-z.-]*[0-9a-f]\{7\}[0-9a-z.-]*)$'
    fi
    grep -q "$pattern" "$work/out" || fail "no build and commit"
    ;;
  *)
    fail "unknown mode $mode"
    ;;
esac
exit 0
