/*
 * Gives effect objects their common start, expiry and state hash. Derived classes call begin once
 * their own fields are set, and their ticks end in the one here.
 */
#include "game/units/CombatEffect.h"

#include "game/encounter/SimulationHasher.h"
#include "game/encounter/WorldState.h"
#include "game/sim/MatchClock.h"

IMPLEMENT_WORLD_OBJECT_CLASS(CombatEffect, WorldObject)

CombatEffect::CombatEffect(std::int32_t type, float lifetime) : m_lifetime(lifetime) {
  m_type = type;
  m_visibleFor = 100000000;
  m_queryExcluded = true;
}

Vec2 CombatEffect::unitPositionOr(const WorldState& world, std::int32_t unitId, Vec2 fallback) {
  const WorldObject* unit = world.getUnitById(unitId);
  return unit != nullptr ? unit->getPosition() : fallback;
}

void CombatEffect::begin(WorldState& world, float x, float y, float startTime) {
  // Ids are handed out in the order effects begin, so that order must be the same in each run.
  if (world.hasObjectIds()) setId(world.takeNextObjectId());
  setPosition(x, y);
  m_startTime = startTime;
  world.getObjects().push_back(this);
}

void CombatEffect::tick(WorldState& world) {
  const MatchClock* clock = world.clock();
  // An effect of 3000 ms begun at 1000 still stays at 4000 and goes after it.
  if (clock != nullptr && m_lifetime >= 0.0f && clock->playbackTime - m_startTime > m_lifetime)
    scheduleDelete();
  WorldObject::tick(world);
}

void CombatEffect::hashSimulationState(SimulationHasher& hasher) const {
  WorldObject::hashSimulationState(hasher);
  hasher.addFloat(m_startTime);
  hasher.addFloat(m_lifetime);
}
