# Reads vorsk-anim play's frames: fails when a foot is below the floor (2.5)
# or when the footsteps of a frame do not add up to the locomotion's whole
# weight (0.5 beside the aim layer), or come sooner than a run cycle after
# the last: each step arrives once per cycle, however walk and run blend.
{
  steps = 0
  for (i = 1; i <= NF; i++) {
    if (($i == "lfoot" || $i == "rfoot") && $(i + 2) < 2.49) {
      print "frame " $2 ": " $i " at " $(i + 2) " is below the floor"
      failed = 1
    }
    if ($i == "events") in_events = 1
    else if ($i == "pelvis") in_events = 0
    else if (in_events && $i ~ /^1:/) { split($i, e, ":"); steps += e[2] }
  }
  if (steps > 0) {
    if (steps < 0.49 || steps > 0.51) { print "frame " $2 ": footsteps weigh " steps; failed = 1 }
    if (last != "" && $2 - last < 15) { print "frame " $2 ": a second footstep " ($2 - last) " frames after the last"; failed = 1 }
    last = $2
    count++
  }
}
END {
  if (count < 6) { print "only " count " footsteps"; failed = 1 }
  exit failed
}
