// The wall-panel meshes the wall renderer lays along the level's walls, and
// the zones' beacon box, made from boxes: panels and half-height panels
// with a frame, a bevelled step and an inset face, chunky blocks with a
// bevelled top, the base strip and a window frame with a pane; each with a
// "_LOD1" partner without the bevels. They are modelled at twice their
// drawn length and height (the renderer places them at half scale) and at
// their drawn depth: tall pieces 160 high, half-height ones and blocks 50.
#pragma once

#include <vector>

#include "tools/vorsk-mesh/Fixtures.h"

namespace vorskmesh {

// "<name>.qvlmesh" and "<name>_LOD1.qvlmesh" with "<name>.qvlmtl" and
// "<name>_LOD1.qvlmtl" beside them for each of the 26 pieces, and
// "ZonesBox01.qvlmesh" with its material file.
std::vector<File> wallPanelMeshes();

}  // namespace vorskmesh
