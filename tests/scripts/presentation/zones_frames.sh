#!/bin/sh
# The zones' stills (zones_frames.cs), checked or drawn as the duel's are:
#   zones_frames.sh check <vorsk> <compare_frame> <golden folder>
#   zones_frames.sh draw <vorsk> <golden folder>
FRAMES=zones exec "$(dirname "$0")/duel_frames.sh" "$@"
