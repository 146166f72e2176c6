#include "game/units/WallImpact.h"

IMPLEMENT_WORLD_OBJECT_CLASS(WallImpact, CombatEffect)

WallImpact::WallImpact() : CombatEffect(kTypeWallImpact, 2000.0f) {}

void WallImpact::start(const qvl::Vector3_s& point, const qvl::Vector3_s& normal,
                       const qvl::Vector3_s& direction, const qvl::Vector3_s& boxMin,
                       const qvl::Vector3_s& boxMax, float time) {
  m_point = point;
  m_normal = normal;
  m_direction = direction;
  m_boxMin = boxMin;
  m_boxMax = boxMax;
  begin(time);
}
