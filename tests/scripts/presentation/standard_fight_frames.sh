#!/bin/sh
# The standard match's fight stills (standard_fight_frames.cs), checked or
# drawn as the duel's are:
#   standard_fight_frames.sh check <vorsk> <compare_frame> <golden folder>
#   standard_fight_frames.sh draw <vorsk> <golden folder>
FRAMES=standard_fight STILLS=2 PRESET=standard exec "$(dirname "$0")/duel_frames.sh" "$@"
