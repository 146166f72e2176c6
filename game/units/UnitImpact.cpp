/*
 * Keeps a hit on a unit in the world and gets its effect drawn. The hit is stored before the
 * object joins the world; after that the tick and the shown-world call each ask the carried effect
 * whether it is wanted and share one spawn step. The carried effect stays out of the state hash.
 */
#include "game/units/UnitImpact.h"

#include "game/encounter/SimulationHasher.h"
#include "game/encounter/WorldEffectSink.h"
#include "game/encounter/WorldState.h"
#include "game/units/Player.h"

IMPLEMENT_WORLD_OBJECT_CLASS(UnitImpact, CombatEffect)

UnitImpact::UnitImpact() : CombatEffect(kTypeUnitImpact, 6000.0f) {}

void UnitImpact::start(WorldState& world, float time, std::int32_t victimId,
                       const qvl::Vector3_s& position, const qvl::Vector3_s& direction,
                       std::int32_t sourceType) {
  m_victimId = victimId;
  m_impactPosition = position;
  m_direction = direction;
  m_sourceType = sourceType;
  // Comes last, so the hit is complete once the object is in the world.
  begin(world, position.x, position.z, time);
}

void UnitImpact::tick(WorldState& world) {
  if (m_effect.wanted(world)) spawnEffect(world);
  CombatEffect::tick(world);
}

void UnitImpact::showCarriedEffect(WorldState& world) {
  if (m_effect.wantedInShownWorld(world)) spawnEffect(world);
}

void UnitImpact::spawnEffect(const WorldState& world) {
  // A hit on a unit still fighting shows its rings and sparks.
  const auto* victim = dynamic_cast<const Player*>(world.getUnitById(m_victimId));
  // An id without a unit, or a unit that is not a Player, counts as not fighting.
  const bool fighting = victim != nullptr && victim->isStateActive();
  WorldEffectSink::attached()->spawnUnitImpact(m_effect.take(), *this, fighting, *world.clock());
}

void UnitImpact::hashSimulationState(SimulationHasher& hasher) const {
  CombatEffect::hashSimulationState(hasher);
  hasher.addFloat(m_impactPosition.x);
  hasher.addFloat(m_impactPosition.y);
  hasher.addFloat(m_impactPosition.z);
  hasher.addFloat(m_direction.x);
  hasher.addFloat(m_direction.y);
  hasher.addFloat(m_direction.z);
  hasher.addI32(m_sourceType);
}
