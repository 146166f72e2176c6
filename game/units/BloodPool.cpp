#include "game/units/BloodPool.h"

IMPLEMENT_WORLD_OBJECT_CLASS(BloodPool, CombatEffect)

BloodPool::BloodPool() : CombatEffect(kTypeBloodPool, -1.0f) {}

void BloodPool::start(std::int32_t unitId, float time) {
  m_unitId = unitId;
  const Vec2 p = unitPositionOr(unitId, m_position);
  begin(p.x, p.y, time);
}
