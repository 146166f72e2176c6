/*
 * Keeps weapon meshes loaded by holding one reference to each in a shared list, searched from the
 * front before every add.
 */
#include "game/presentation/models/WeaponMeshCache.h"

#include "engine/core/memory/Vector.h"
#include "engine/graphics/Mesh.h"

namespace {

qvl::Vector_c<qvl::Mesh_c*>& cache() {
  static qvl::Vector_c<qvl::Mesh_c*> meshes;
  return meshes;
}

}  // namespace

void addToWeaponMeshCache(qvl::Mesh_c* mesh) {
  if (mesh == nullptr || weaponMeshCacheHolds(mesh)) return;
  mesh->AddRef();
  cache().PushBack(mesh);
}

void releaseHandleArray() {
  qvl::Vector_c<qvl::Mesh_c*>& meshes = cache();
  // The list holds plain pointers, so each reference must be given back here before the list is
  // emptied.
  for (qvl::Mesh_c*& mesh : meshes) qvl::releaseAndClear(mesh);
  meshes.Clear();
}

std::int32_t weaponMeshCacheCount() { return cache().Count(); }

bool weaponMeshCacheHolds(const qvl::Mesh_c* mesh) {
  for (const qvl::Mesh_c* held : cache())
    if (held == mesh) return true;
  return false;
}
