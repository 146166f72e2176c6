/*
 * Loads a projectile's mesh, hands its draw items to a renderable and moves that renderable's root
 * transform; a null renderable is passed over.
 */
#include "game/presentation/effects/ProjectileModel.h"

#include "engine/components/ResourceSystem.h"
#include "engine/components/TransformComponent.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/RenderableComponent.h"

qvl::Mesh_c* loadProjectileMesh(const char* path) {
  // Gives null when no resource system exists.
  if (qvl::ResourceSystem_c::GetInstance() == nullptr) return nullptr;
  return qvl::loadResource<qvl::Mesh_c>(path);
}

void showProjectileMesh(qvl::RenderableComponent_c* renderable, qvl::Mesh_c* mesh) {
  if (renderable == nullptr) return;
  // Cleared first, so a repeated call replaces the items instead of adding to them, and a null
  // mesh leaves nothing to draw.
  renderable->ClearDrawItems();
  if (mesh != nullptr)
    renderable->AddDrawItems(mesh->GetDrawItems(), false, qvl::RenderableComponent_c::kLodBits);
}

void placeProjectile(qvl::RenderableComponent_c* renderable, const qvl::Matrix44_s& world) {
  qvl::TransformComponent_c* transform =
      renderable != nullptr ? renderable->GetRootTransform() : nullptr;
  if (transform == nullptr) return;
  transform->SetWorldMatrix(world);
  transform->MarkDirty();
}
