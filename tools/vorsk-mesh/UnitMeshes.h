// The meshes of the viewer's "units" scene: the skinned soldier bound to a
// skeleton, with its material file.
#pragma once

#include <string>
#include <vector>

#include "tools/vorsk-mesh/Fixtures.h"

namespace vorskmesh {

// "soldier.qvlmesh", carrying the skeleton of skin, and "soldier.qvlmtl"
// with its material "body", drawn by the skinned feature shaders. False with
// the reason in error when the soldier cannot be bound to skin.
bool unitMeshes(const std::string& skin, std::vector<File>& files, std::string& error);

}  // namespace vorskmesh
