// RocketProjectileEffect_c: the rocket's model, "Meshes/Weapons/
// RL-Projectile.qvlmesh", placed every frame where the shot flies at height
// 30, turned to its heading. It shows while the playback lies between the
// launch and the shot's last tick (a tick later, for frames drawn between
// ticks), so a seek before the launch hides it, and lets itself go 10 s
// after the launch at the latest.
#pragma once

#include "engine/graphics/VfxInstance.h"

namespace qvl {
class Mesh_c;
}  // namespace qvl
class Shot;

class RocketProjectileEffect_c : public qvl::VfxInstance_c {
 public:
  static constexpr float kLifeSeconds = 10.0f;
  static constexpr float kTickSeconds = 0.032f;

  // The shot lets the effect go before it goes itself.
  explicit RocketProjectileEffect_c(const Shot& shot);
  ~RocketProjectileEffect_c() override;

  void Start() override;
  void Update(float dt) override;
  void OnRelease() override;
  void OnKill() override {}

  // Whether the model shows at the playback time (s) for a shot launched at
  // start whose last tick was at shownUntil (all seconds).
  static bool ShownAt(float nowSeconds, float startSeconds, float shownUntilSeconds);
  const qvl::Mesh_c* GetMesh() const { return m_mesh; }

 private:
  const Shot& m_shot;
  qvl::Mesh_c* m_mesh = nullptr;
};
