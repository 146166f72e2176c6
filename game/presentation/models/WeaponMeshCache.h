// The weapon mesh cache: one counted reference to every weapon mesh a unit
// model has loaded, so that the weapons stay loaded from one model to the
// next instead of being read again for every unit. Clearing a match lets
// them all go.
#pragma once

#include <cstdint>

namespace qvl {
class Mesh_c;
}  // namespace qvl

// Takes a reference to the mesh unless the cache holds it already; a null
// mesh is not kept.
void addToWeaponMeshCache(qvl::Mesh_c* mesh);
// Drops every reference and empties the cache.
void releaseHandleArray();
std::int32_t weaponMeshCacheCount();
bool weaponMeshCacheHolds(const qvl::Mesh_c* mesh);
