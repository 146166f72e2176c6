/*
 * Keeps a bullet's hit on a wall in the world and gets its smoke drawn. The hit and the wall's box
 * are stored before the object joins the world; the tick and the shown-world call then test the
 * carried effect, each with its own question, and share one spawn step. The direction and the box
 * go into the state hash but not to the smoke.
 */
#include "game/units/WallImpact.h"

#include "game/encounter/SimulationHasher.h"
#include "game/encounter/WorldEffectSink.h"
#include "game/encounter/WorldState.h"

IMPLEMENT_WORLD_OBJECT_CLASS(WallImpact, CombatEffect)

WallImpact::WallImpact() : CombatEffect(kTypeWallImpact, 2000.0f) {}

void WallImpact::start(WorldState& world, const qvl::Vector3_s& point, const qvl::Vector3_s& normal,
                       const qvl::Vector3_s& direction, const qvl::Vector3_s& boxMin,
                       const qvl::Vector3_s& boxMax, float time) {
  m_point = point;
  m_normal = normal;
  m_direction = direction;
  m_boxMin = boxMin;
  m_boxMax = boxMax;
  // The floor position is x and z, since y is the height.
  begin(world, point.x, point.z, time);
}

void WallImpact::tick(WorldState& world) {
  if (m_effect.wanted(world)) spawnEffect(world);
  CombatEffect::tick(world);
}

void WallImpact::showCarriedEffect(WorldState& world) {
  if (m_effect.wantedInShownWorld(world)) spawnEffect(world);
}

void WallImpact::spawnEffect(const WorldState& world) {
  // The smoke drifts away from the wall, along its normal.
  WorldEffectSink::attached()->spawnWallImpactSmoke(m_effect.take(), m_point, m_normal,
                                                    m_startTime, *world.clock());
}

void WallImpact::hashSimulationState(SimulationHasher& hasher) const {
  // The base's fields go in first; the order must stay the same wherever hashes are compared.
  CombatEffect::hashSimulationState(hasher);
  hasher.addFloat(m_point.x);
  hasher.addFloat(m_point.y);
  hasher.addFloat(m_point.z);
  hasher.addFloat(m_normal.x);
  hasher.addFloat(m_normal.y);
  hasher.addFloat(m_normal.z);
  hasher.addFloat(m_direction.x);
  hasher.addFloat(m_direction.y);
  hasher.addFloat(m_direction.z);
  hasher.addFloat(m_boxMin.x);
  hasher.addFloat(m_boxMin.y);
  hasher.addFloat(m_boxMin.z);
  hasher.addFloat(m_boxMax.x);
  hasher.addFloat(m_boxMax.y);
  hasher.addFloat(m_boxMax.z);
}
