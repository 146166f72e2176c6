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

// The game's unit bodies, bound to the skeleton of skin, without a weapon
// (the weapon is a mesh of its own), each at three levels of detail,
// "_LOD_00", "_LOD_01" and "_LOD_02", finest first, each with its
// ".qvlmtl": the soldier "Revavar/Revavar", the technician
// "Technician/Technician" (its uniform textured with
// "Meshes/Technician/Technician-DM.dds") and the story characters
// "Story Characters/<name>/<name>" for "Reroduz", "Zerizur", "Riziv", "VUD"
// and "Dared", each of its own build and colours. The torso and shoulders
// are of material "<name>Team", whose emissive colour marks it as the one
// the game tints with the unit's colour; the rest is "<name>Body". False
// with the reason in error when a body cannot be bound to skin.
bool bodyMeshes(const std::string& skin, std::vector<File>& files, std::string& error);

}  // namespace vorskmesh
