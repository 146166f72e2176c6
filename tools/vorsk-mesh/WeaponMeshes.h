// The game's weapon and projectile meshes. A weapon is built in the frame of
// the node it hangs from in the unit's model: its barrel points along -z,
// its top is +y, and its muzzle lies 17 units ahead of the node (at
// z = -17), where the game finds the muzzle point. The projectiles point
// along -z as well, the way the game turns them.
#pragma once

#include <vector>

#include "tools/vorsk-mesh/Fixtures.h"

namespace vorskmesh {

// "Weapons/<name>_LOD<level>.qvlmesh" for "AssaultRifle", "RocketLauncher",
// "GrenadeLauncher", "Sniper" and "Shotgun" at the levels 0, 1 and 2, then
// "Weapons/GR-Projectile.qvlmesh" and "Weapons/RL-Projectile.qvlmesh", each
// with its ".qvlmtl"; no part of them is tinted with the unit's colour.
std::vector<File> weaponMeshes();

}  // namespace vorskmesh
