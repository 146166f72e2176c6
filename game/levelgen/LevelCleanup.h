// The clean-up passes over a freshly generated level: walls cut away by
// "DELWALLSHERE" zones, and full walls stretched by 2 units into the walls
// they end against so that no crack stays at a joint.
#pragma once

class Encounter;

// Walking the zones from the last: each "DELWALLSHERE" zone deletes the
// unprotected walls overlapping it, and then itself.
void doDelWallsHere(Encounter& encounter);
// Every full wall, in order, grows 2 units at each end that touches another
// full wall (along its longer side: x for a wide wall, else y).
void wallTouchingCleanup(Encounter& encounter);
