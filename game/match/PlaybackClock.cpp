// The playback clock of the match: pausing, seeking and the next free id.
#include <algorithm>

#include "game/encounter/WorldObject.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "platform/script/RandomGenerator.h"

void VorskManager::pause() {
  playing = false;
}

void VorskManager::goToTime(float time) {
  pause();
  if (time != 0.0f || m_baseWorld == nullptr) return;
  playbackTime = 0.0f;
  delete m_currentWorld;
  m_currentWorld = new WorldState;
  m_baseWorld->copyTo(*m_currentWorld);
  m_currentWorld->createZoneObjects(true);
  organiseNextFreeId();
  Sim::gameRandom().setSeed(firstSeed);
}

void VorskManager::organiseNextFreeId(WorldState* world) {
  if (world == nullptr) world = m_currentWorld;
  std::int32_t largest = 0;
  if (world != nullptr) {
    for (const WorldObject* unit : world->getUnits()) largest = std::max(largest, unit->getId());
    for (const WorldObject* object : world->getObjects())
      largest = std::max(largest, object->getId());
  }
  m_nextObjectId = largest + 1;
}

void VorskManager::clearSnapshots() {}
