// WorldState::copyTo: the snapshot copy. The destination becomes a world that
// plays on exactly as the source would: units rebuilt from their unit types
// and attribute strings with their state copied, objects cloned by type,
// walls, tallies, kill log, wait-group counts and timed events copied.
#include "game/encounter/WallSet.h"
#include "game/encounter/WorldObject.h"
#include "game/encounter/WorldObjectFactory.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/units/LineOfSightCache.h"
#include "game/units/Player.h"

namespace {

// Keeps the destination's copying flag set while the copy runs, also when it
// is left by an exception.
class CopyingScope {
 public:
  explicit CopyingScope(WorldState& world) : m_world(world) { m_world.copying = true; }
  ~CopyingScope() { m_world.copying = false; }
  CopyingScope(const CopyingScope&) = delete;
  CopyingScope& operator=(const CopyingScope&) = delete;

 private:
  WorldState& m_world;
};

}  // namespace

void WorldState::copyTo(WorldState& destination) const {
  if (&destination == this) return;
  CopyingScope scope(destination);
  destination.signature = signature;
  // What the destination queued goes before its lists are replaced.
  destination.flushDeletedObjects();

  destination.clearUnits();
  for (const WorldObject* source : m_units) {
    const auto* unit = dynamic_cast<const Player*>(source);
    if (unit == nullptr) continue;
    auto* copy = new Player(unit->getPlayerData(), unit->attributeString);
    copy->copyStateFrom(*unit);
    destination.addUnit(copy);
  }

  destination.clearObjects();
  destination.clearExplosions();
  for (const WorldObject* source : m_objects) {
    if (WorldObject* copy = cloneWorldObject(source->getType(), *source))
      destination.m_objects.push_back(copy);
  }
  for (const WorldObject* source : m_explosions) {
    if (WorldObject* copy = cloneWorldObject(source->getType(), *source))
      destination.m_explosions.push_back(copy);
  }

  // All three teams, so that a restored world sees and scores exactly as the
  // one it was taken from.
  destination.hackedZones = hackedZones;
  destination.turnStartVisibilityApplied = turnStartVisibilityApplied;
  if (m_walls != nullptr && destination.m_walls != nullptr) destination.m_walls->copyFrom(*m_walls);

  destination.hostagesRescued = hostagesRescued;
  destination.hostagesKilled = hostagesKilled;
  destination.closestPenetration = closestPenetration;
  destination.closestTargetDistanceSq = closestTargetDistanceSq;
  destination.seenEnemyCount = seenEnemyCount;
  destination.m_boxClaimTimes = m_boxClaimTimes;
  destination.m_boxUnlockTimes = m_boxUnlockTimes;
  destination.eventFired = eventFired;
  for (int team = 0; team < 3; ++team) destination.teamScores[team] = teamScores[team];
  destination.m_killLog = m_killLog;

  // The wait-group counts and the timed events evolve with the simulation:
  // a restored world carries them on from where the source stood.
  destination.zoneUseCounts = zoneUseCounts;
  destination.timedEvents = timedEvents;

  // The cached sight lines hold only while the walls are the same.
  if (m_walls != nullptr) {
    const std::uint32_t hash = m_walls->contentHash();
    if (VorskManager* manager = VorskManager::getInstance()) {
      if (hash != manager->wallHash) LineOfSightCache::instance().clear();
      manager->wallHash = hash;
    }
  }
}
