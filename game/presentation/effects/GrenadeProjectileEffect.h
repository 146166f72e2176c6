// GrenadeProjectileEffect_c: the thrown object's model, "Meshes/Weapons/
// GR-Projectile.qvlmesh" at one and a half times its size, placed every
// frame where the thrown object flies, at its height, turned by its spin.
#pragma once

#include "engine/graphics/VfxInstance.h"

namespace qvl {
class Mesh_c;
}  // namespace qvl
class Grenade;

class GrenadeProjectileEffect_c : public qvl::VfxInstance_c {
 public:
  static constexpr float kScale = 1.5f;

  // The thrown object lets the effect go before it goes itself.
  explicit GrenadeProjectileEffect_c(const Grenade& thrown);
  ~GrenadeProjectileEffect_c() override;

  // Draws the mesh.
  void Start() override;
  void Update(float dt) override;
  void OnRelease() override { Kill(); }
  void OnKill() override {}

  const qvl::Mesh_c* GetMesh() const { return m_mesh; }

 private:
  const Grenade& m_thrown;
  qvl::Mesh_c* m_mesh = nullptr;
};
