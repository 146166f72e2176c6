// The meshes of the viewer's "arena" scene, made from the shape tables, and
// their material file: the floor, the walls, the low cover, the two teams'
// capsule stand-ins and the glowing lamp posts.
#pragma once

#include <vector>

#include "tools/vorsk-mesh/Fixtures.h"

namespace vorskmesh {

// "<name>.qvlmesh" with "<name>.qvlmtl" beside it for each mesh: "floor"
// (900 x 900), "wall" and "side" (the two walls along x and along z),
// "tile" (150 x 150), "wallpiece" and "sidepiece" (a third of each wall),
// "crate", "barrier", "block" and "pillar" (cover), "red" and "blue" (the
// teams) and "lamp".
std::vector<File> arenaMeshes();

}  // namespace vorskmesh
