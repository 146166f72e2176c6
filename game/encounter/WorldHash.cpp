// The state hash of a world: the simulated state in a fixed order, so that two
// worlds that will play on alike hash alike (straight play against a seek, a
// save and reload, the two sides' machines).
#include <cstdint>

#include "game/encounter/SimulationHasher.h"
#include "game/encounter/WallSet.h"
#include "game/encounter/WorldObject.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "platform/script/RandomGenerator.h"

namespace {

// The count goes in ahead of the elements, so that the hash depends on where one list ends and the
// next begins, and an empty list still adds its 0. Objects are fed in list order, and the order
// itself is not evened out here.
void hashObjects(SimulationHasher& hasher, const std::vector<WorldObject*>& list) {
  hasher.addCount(list.size());
  for (const WorldObject* object : list) {
    hasher.addI32(object->getType());
    hasher.addI32(object->getId());
    hasher.addI32(object->getTeam());
    hasher.addI32(object->getOwnerId());
    const Vec2 position = object->getPosition();
    hasher.addFloat(position.x);
    hasher.addFloat(position.y);
    // getMovement is the difference of the two positions, so two objects that stand on the same
    // spot but arrived from different places must not count as equal.
    const Vec2 previous = object->getPreviousPosition();
    hasher.addFloat(previous.x);
    hasher.addFloat(previous.y);
    object->hashSimulationState(hasher);
  }
}

void hashTimes(SimulationHasher& hasher, const std::vector<float>& times) {
  hasher.addCount(times.size());
  for (float time : times) hasher.addFloat(time);
}

}  // namespace

std::uint64_t WorldState::simulationHash() const {
  SimulationHasher hasher;
  const VorskManager* manager = VorskManager::getInstance();
  // The playback time, the seed and the next object id live outside the world and are read at the
  // moment of the call. Hashing a stored world later therefore mixes in the values of that later
  // moment. Without a manager, the time and the id count as 0.
  hasher.addFloat(manager != nullptr ? manager->playbackTime : 0.0f);
  hasher.addI32(Sim::gameRandom().getSeed());
  hasher.addI32(manager != nullptr ? manager->getNextObjectId() : 0);

  hashObjects(hasher, m_units);
  hashObjects(hasher, m_objects);
  hashObjects(hasher, m_explosions);

  // A world without a wall set adds 0 for both the content and the count, so the number of values
  // fed stays the same in either case.
  hasher.addU32(m_walls != nullptr ? m_walls->contentHash() : 0u);
  hasher.addCount(m_walls != nullptr ? m_walls->getWalls().size() : 0u);

  hasher.addCount(m_killLog.size());
  for (const KillLogEntry& entry : m_killLog) {
    hasher.addI32(entry.shooterId);
    hasher.addI32(entry.victimId);
    hasher.addCount(entry.events.size());
    for (const KillLogEvent& event : entry.events) {
      hasher.addFloat(event.time);
      hasher.addI32(event.code);
      hasher.addFloat(event.distance);
      hasher.addI32(event.value);
    }
  }

  hasher.addI32(hostagesRescued);
  hasher.addI32(hostagesKilled);
  for (float score : teamScores) hasher.addFloat(score);
  for (std::uint8_t fired : eventFired) hasher.addByte(fired);
  hashTimes(hasher, m_boxClaimTimes);
  hashTimes(hasher, m_boxUnlockTimes);
  hasher.addFloat(closestTargetDistanceSq);
  hasher.addFloat(closestPenetration.x);
  hasher.addFloat(closestPenetration.y);

  // Each inner list carries its own count, so a use cannot pass from one list to the next
  // unnoticed. The number of lists is not fed.
  for (const std::vector<ZoneUseCount>& uses : zoneUseCounts) {
    hasher.addCount(uses.size());
    for (const ZoneUseCount& use : uses) {
      hasher.addI32(use.group);
      hasher.addI32(use.count);
    }
  }
  hasher.addCount(timedEvents.size());
  for (const TimedTriggerEvent& event : timedEvents) {
    hasher.addI32(event.groupKey);
    hasher.addFloat(event.fireTime);
    hasher.addBool(event.armed);
    hasher.addBool(event.started);
    // Only the number of splits goes in, not what they hold.
    hasher.addCount(event.splits.size());
  }
  return hasher.value();
}
