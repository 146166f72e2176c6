#!/bin/sh
# The man page names every option, match argument, setting, environment
# variable and exit code that `vorsk --help` lists.
#   man_page_check.sh <vorsk> <man page>
set -u
vorsk=$1
page=$2
# The page's text with the roff escapes of '-' undone.
text=$(sed 's/\\-/-/g' "$page")
"$vorsk" --help > /dev/null || { echo "man_page_check: --help failed"; exit 1; }
missing=0
# An entry of the help is a line starting with two spaces and a name; the
# name ends at a space, or at '=' for a match argument or setting.
for name in $("$vorsk" --help | sed -n 's/^  \([^ ][^ =,]*\).*/\1/p'); do
  if ! printf '%s\n' "$text" | grep -qF -- "$name"; then
    echo "man_page_check: the man page lacks $name"
    missing=1
  fi
done
[ "$missing" -eq 0 ] && echo "man_page_check: ok"
exit "$missing"
