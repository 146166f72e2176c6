// What the projectile models share: a loaded mesh drawn through the effect's
// renderable and placed by a matrix every frame.
#pragma once

#include "engine/core/math/MathTypes.h"

namespace qvl {
class Mesh_c;
class RenderableComponent_c;
}  // namespace qvl

// The mesh of the path (a counted reference for the caller), null when it
// does not load.
qvl::Mesh_c* loadProjectileMesh(const char* path);
// The renderable draws the mesh's items (at every level) and nothing else.
void showProjectileMesh(qvl::RenderableComponent_c* renderable, qvl::Mesh_c* mesh);
// Places the renderable's object by the world matrix (rows: the three axes,
// then the translation).
void placeProjectile(qvl::RenderableComponent_c* renderable, const qvl::Matrix44_s& world);
