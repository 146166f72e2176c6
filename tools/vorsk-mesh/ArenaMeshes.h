// The meshes of the viewer's "arena" scene, made from the shape tables, and
// their material file: the floor, the walls, the low cover, the two teams'
// capsule stand-ins and the glowing lamp posts.
#pragma once

#include <vector>

#include "tools/vorsk-mesh/Fixtures.h"

namespace vorskmesh {

// "<name>.qvlmesh" with "<name>.qvlmtl" beside it for each mesh: "tile"
// (150 x 150, a 36th of the floor), "wallpiece" and "sidepiece" (a third of
// the walls along x and along z), "crate", "barrier", "block" and "pillar"
// (cover), "red" and "blue" (the teams) and "lamp".
std::vector<File> arenaMeshes();

}  // namespace vorskmesh
