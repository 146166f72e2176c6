#include "game/units/CombatEffect.h"

#include "game/match/VorskManager.h"

IMPLEMENT_WORLD_OBJECT_CLASS(CombatEffect, WorldObject)

CombatEffect::CombatEffect(std::int32_t type, float lifetime) : m_lifetime(lifetime) {
  m_type = type;
  m_visibleFor = 100000000;
}

void CombatEffect::begin(float startTime) {
  m_startTime = startTime;
  if (VorskManager* manager = VorskManager::getInstance()) manager->addWorldEntity(this);
}

void CombatEffect::tick() {
  VorskManager* manager = VorskManager::getInstance();
  if (manager != nullptr && m_lifetime >= 0.0f && manager->playbackTime - m_startTime > m_lifetime)
    scheduleDelete();
  WorldObject::tick();
}
