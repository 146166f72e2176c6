// The meshes of the viewer's "units" scene: the skinned soldier bound to a
// skeleton at three levels of detail, each with its material file.
#pragma once

#include <string>
#include <vector>

#include "tools/vorsk-mesh/Fixtures.h"

namespace vorskmesh {

// "soldier.qvlmesh", "soldier_lod1.qvlmesh" and "soldier_lod2.qvlmesh",
// finest first, each carrying the skeleton of skin, and beside each its
// ".qvlmtl" with the material "body", drawn by the skinned feature shaders.
// False with the reason in error when the soldier cannot be bound to skin.
bool unitMeshes(const std::string& skin, std::vector<File>& files, std::string& error);

}  // namespace vorskmesh
