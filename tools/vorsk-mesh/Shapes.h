// The shapes vorsk-mesh writes, as mesh tables with one sub-mesh each.
#pragma once

#include <cstdint>
#include <string>

#include "tools/vorsk-mesh/MeshWriter.h"

namespace vorskmesh {

// A box centred on the origin: positions, normals and one texture set.
MeshTable makeBox(float halfX, float halfY, float halfZ, const std::string& material);
// A square on y = 0 facing up.
MeshTable makePlane(float halfSize, const std::string& material);
// A UV sphere with normals, tangents and one texture set.
MeshTable makeSphere(float radius, int rings, int segments, const std::string& material);
// An upright capsule standing on y = 0.
MeshTable makeCapsule(float radius, float height, const std::string& material);
// Positions only, on a square grid: exactly vertexCount vertices and
// triangles over the first rows and the last vertex.
MeshTable makeGrid(std::uint32_t vertexCount, const std::string& material);
// A quad as one triangle strip.
MeshTable makeStrip(const std::string& material);
// The mesh bound to the skeleton: the lower half to bone 0, the upper half
// blended into bone 1, two influences per vertex.
MeshTable makeSkinned(MeshTable mesh, const std::string& skin);

}  // namespace vorskmesh
