/*
 * Flies a rocket model along with its shot. Start hands the mesh to the renderable and places it
 * at once; each Update then reads the shot's times, angle and position afresh. The shot works in
 * seconds, so the effect clock's milliseconds are divided by 1000 first.
 */
#include "game/presentation/effects/RocketProjectileEffect.h"

#include "engine/components/Resource.h"
#include "engine/core/math/AffineMath.h"
#include "engine/graphics/Mesh.h"
#include "game/presentation/effects/EffectClock.h"
#include "game/presentation/effects/EffectOperations.h"
#include "game/presentation/effects/GameEffect.h"
#include "game/presentation/effects/ProjectileModel.h"
#include "game/units/Shot.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kShotHeight = 30.0f;

}  // namespace

RocketProjectileEffect_c::RocketProjectileEffect_c(const Shot& shot)
    : m_shot(shot), m_mesh(loadProjectileMesh("Meshes/Weapons/RL-Projectile.qvlmesh")) {}

RocketProjectileEffect_c::~RocketProjectileEffect_c() { qvl::releaseAndClear(m_mesh); }

bool RocketProjectileEffect_c::ShownAt(float nowSeconds, float startSeconds,
                                       float shownUntilSeconds) {
  // Both ends count: with a last tick at 5 s the model shows up to 5.032 s.
  return nowSeconds >= startSeconds && nowSeconds <= shownUntilSeconds + kTickSeconds;
}

void RocketProjectileEffect_c::Start() {
  showProjectileMesh(GetRenderable(), m_mesh);
  Update(0.0f);
}

void RocketProjectileEffect_c::Update(float /*dt*/) {
  const float now = effectNowMs() / 1000.0f;
  if (now - m_shot.getStartTime() > kLifeSeconds) {
    Release();
    return;
  }
  setEffectVisible(*this, ShownAt(now, m_shot.getStartTime(), m_shot.getCurrentTime()));
  qvl::AffineMatrix_s turn;
  // Adds half a turn to the shot's display angle.
  makeRotationY(turn, m_shot.getDisplayAngle() + kPi);
  qvl::Matrix44_s world;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) world.m[row][column] = turn.m[row][column];
    // The rotation fills the upper three rows; their last column must be 0 and the corner 1 for a
    // plain placement.
    world.m[row][3] = 0.0f;
  }
  const Vec2 at = m_shot.getPosition();
  world.m[3][0] = at.x;
  world.m[3][1] = kShotHeight;
  // The shot's position is flat, so its y becomes the world's z and the height goes in between.
  world.m[3][2] = at.y;
  world.m[3][3] = 1.0f;
  placeProjectile(GetRenderable(), world);
}

void RocketProjectileEffect_c::OnRelease() {
  setEffectVisible(*this, false);
  Kill();
}
