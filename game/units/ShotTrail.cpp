#include "game/units/ShotTrail.h"

#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"

IMPLEMENT_WORLD_OBJECT_CLASS(ShotTrail, WorldObject)

namespace {

// Seconds the trail stays after its shot ended.
constexpr float kLinger = 2.0f;

float playbackSeconds() {
  VorskManager* manager = VorskManager::getInstance();
  return manager != nullptr ? manager->playbackTime / 1000.0f : 0.0f;
}

}  // namespace

ShotTrail::ShotTrail() {
  m_type = kTypeShotTrail;
  m_visibleFor = 100000000;
}

ShotTrail* ShotTrail::findInCurrentWorld(std::int32_t id) {
  VorskManager* manager = VorskManager::getInstance();
  WorldState* world = manager != nullptr ? manager->getCurrentWorld() : nullptr;
  if (world == nullptr) return nullptr;
  for (WorldObject* object : world->getObjects()) {
    if (object->getId() == id && object->getType() == kTypeShotTrail)
      return dynamic_cast<ShotTrail*>(object);
  }
  return nullptr;
}

void ShotTrail::start(const qvl::Vector3_s& point, float time) {
  if (VorskManager* manager = VorskManager::getInstance()) manager->addWorldEntity(this);
  m_startPoint = m_endPoint = point;
  m_startTime = m_endTime = time;
}

void ShotTrail::setEnd(const qvl::Vector3_s& point) {
  m_endPoint = point;
  m_endTime = playbackSeconds();
}

void ShotTrail::finish() {
  if (m_finished != 0) return;
  m_finished = 1;
  m_endTime = playbackSeconds();
}

void ShotTrail::tick() {
  if (m_finished != 0 && playbackSeconds() - m_endTime > kLinger) scheduleDelete();
  WorldObject::tick();
}
