#!/bin/sh
# The view cones' stills (view_cone_frames.cs), checked or drawn as the
# duel's are:
#   view_cone_frames.sh check <vorsk> <compare_frame> <golden folder>
#   view_cone_frames.sh draw <vorsk> <golden folder>
FRAMES=view_cone exec "$(dirname "$0")/duel_frames.sh" "$@"
