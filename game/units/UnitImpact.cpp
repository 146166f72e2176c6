#include "game/units/UnitImpact.h"

#include "game/encounter/SimulationHasher.h"

IMPLEMENT_WORLD_OBJECT_CLASS(UnitImpact, CombatEffect)

UnitImpact::UnitImpact() : CombatEffect(kTypeUnitImpact, 6000.0f) {}

void UnitImpact::start(float time, std::int32_t victimId, const qvl::Vector3_s& position,
                       const qvl::Vector3_s& direction, std::int32_t sourceType) {
  m_victimId = victimId;
  m_impactPosition = position;
  m_direction = direction;
  m_sourceType = sourceType;
  begin(position.x, position.z, time);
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
