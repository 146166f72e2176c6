#include "game/units/UnitImpact.h"

IMPLEMENT_WORLD_OBJECT_CLASS(UnitImpact, CombatEffect)

UnitImpact::UnitImpact() : CombatEffect(kTypeUnitImpact, 6000.0f) {}

void UnitImpact::start(float time, std::int32_t victimId, const qvl::Vector3_s& position,
                       const qvl::Vector3_s& direction, std::int32_t sourceType) {
  m_victimId = victimId;
  m_impactPosition = position;
  m_direction = direction;
  m_sourceType = sourceType;
  begin(time);
}
