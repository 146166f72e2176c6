// The start-up's phases on the debug log (VORSK_LOG=1): for each, the wall
// time it took and the process's resident memory at its end, so that a slow
// or heavy start shows where it goes.
#pragma once

// Notes the end of the phase (a fixed text) and logs it. The first phase
// noted ends at main's start: it is timed by the processor time spent until
// then (the dynamic loader and the static objects, run on one thread).
void noteStartupPhase(const char* phase);
