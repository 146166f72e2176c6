#!/bin/sh
# The campaign through the front end, headless on the text pages, twice on
# one save folder: the second run reads back what the first saved.
# Usage: campaign_flow.sh <vorsk>
set -eu
vorsk=$1
saves=$(mktemp -d)
trap 'rm -rf "$saves"' EXIT
for script in campaign_flow.cs campaign_flow_again.cs; do
  "$vorsk" "tests/scripts/frontend/$script" FrontEnd=1 -noscaleform AutoPlan=Hunter \
    SaveGameDir="$saves"
done
echo "campaign flow: passed"
