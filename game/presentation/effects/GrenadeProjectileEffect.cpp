/*
 * Keeps a projectile mesh on a thrown grenade: the constructor loads the mesh, Start hands it to
 * the renderable and places it at once, and each Update builds the world matrix again from the
 * grenade's spin, position and height.
 */
#include "game/presentation/effects/GrenadeProjectileEffect.h"

#include "engine/components/Resource.h"
#include "engine/graphics/Mesh.h"
#include "game/encounter/Grenade.h"
#include "game/presentation/effects/EffectOperations.h"
#include "game/presentation/effects/GameEffect.h"
#include "game/presentation/effects/ProjectileModel.h"

GrenadeProjectileEffect_c::GrenadeProjectileEffect_c(const Grenade& thrown)
    : m_thrown(thrown), m_mesh(loadProjectileMesh("Meshes/Weapons/GR-Projectile.qvlmesh")) {}

GrenadeProjectileEffect_c::~GrenadeProjectileEffect_c() { qvl::releaseAndClear(m_mesh); }

void GrenadeProjectileEffect_c::Start() {
  showProjectileMesh(GetRenderable(), m_mesh);
  Update(0.0f);
}

void GrenadeProjectileEffect_c::Update(float /*dt*/) {
  qvl::Matrix33_s rotation;
  buildRotationFromQuaternion(rotation, m_thrown.getSpin());
  qvl::Matrix44_s world;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column)
      world.m[row][column] = rotation.m[row][column] * kScale;
    world.m[row][3] = 0.0f;
  }
  const Vec2 at = m_thrown.getPosition();
  // The place goes in the fourth row, unscaled; the grenade's flat y becomes the world's z and its
  // height the world's y.
  world.m[3][0] = at.x;
  world.m[3][1] = m_thrown.getHeight();
  world.m[3][2] = at.y;
  world.m[3][3] = 1.0f;
  placeProjectile(GetRenderable(), world);
  setEffectVisible(*this, true);
}
