/*
 * Keeps the bookkeeping of one world: who owns and deletes its objects, the kill log, and the box
 * and event records. Objects leave either through the delete queue, filled by queueDelete and
 * emptied by flushDeletedObjects, or in bulk through the clear methods; both ways mark an object
 * as having left the world before deleting it. Hits enter through the two record methods, which
 * find or make the entry of a shooter and victim pair and hand it to addHitEvent. Box times share
 * one convention: 0 means nothing stored.
 */
#include "game/encounter/WorldState.h"

#include <algorithm>
#include <cmath>

#include "game/encounter/Trigger.h"
#include "game/encounter/WallSet.h"
#include "game/encounter/WorldObject.h"
#include "game/campaign/KillStatistics.h"
#include "game/units/Player.h"
#include "game/match/VorskManager.h"
#include "game/orders/PlanEditor.h"

WorldState::WorldState() : m_walls(new WallSet) {
  m_hitBuffer.reserve(kHitBufferCapacity);
}

WorldState::~WorldState() {
  // Runs while the units still exist; the steps below delete them.
  if (PlanEditor* editor = VorskManager::getPlanEditor()) editor->storeSelection(true);
  // Queued objects may already have left the lists; the flush deletes them.
  flushDeletedObjects();
  // Must follow the flush: an object both queued and listed would otherwise be deleted here and
  // again from the queue.
  clearUnits();
  clearObjects();
  clearExplosions();
  delete m_walls;
  m_walls = nullptr;
}

void WorldState::addUnit(WorldObject* unit) {
  if (unit != nullptr) m_units.push_back(unit);
}

WorldObject* WorldState::getUnitById(std::int32_t id) const {
  for (WorldObject* unit : m_units) {
    if (unit->getId() == id) return unit;
  }
  return nullptr;
}

WorldObject* WorldState::findObjectById(std::int32_t id) const {
  if (id == 0) return nullptr;
  for (WorldObject* object : m_objects) {
    if (object->getId() == id) return object;
  }
  return nullptr;
}

// Counts the dead too, as long as they are still in the unit list.
std::int32_t WorldState::countUnitsOfTeam(std::int32_t team) const {
  return static_cast<std::int32_t>(
      std::count_if(m_units.begin(), m_units.end(),
                    [team](const WorldObject* u) { return u->getTeam() == team; }));
}

namespace {

void deleteAll(std::vector<WorldObject*>& list) {
  // Taken out first, so that a destructor never sees a half-emptied list.
  std::vector<WorldObject*> doomed;
  doomed.swap(list);
  for (WorldObject* object : doomed) {
    object->markLeftWorld();
    delete object;
  }
}

// Compares pointers only and keeps the order of the rest; an object that is not in the list
// changes nothing.
void removeFrom(std::vector<WorldObject*>& list, const WorldObject* object) {
  list.erase(std::remove(list.begin(), list.end(), object), list.end());
}

}  // namespace

void WorldState::clearUnits() {
  deleteAll(m_units);
}

void WorldState::clearObjects() {
  deleteAll(m_objects);
}

void WorldState::clearExplosions() {
  deleteAll(m_explosions);
}

void WorldState::detach(WorldObject* object) {
  removeFrom(m_units, object);
  removeFrom(m_objects, object);
  removeFrom(m_explosions, object);
}

void WorldState::queueDelete(WorldObject* object) {
  if (object == nullptr || object->hasLeftWorld()) return;
  // A second entry for the same object would make the flush delete it twice.
  if (std::find(m_deleteQueue.begin(), m_deleteQueue.end(), object) != m_deleteQueue.end()) return;
  m_deleteQueue.push_back(object);
}

void WorldState::flushDeletedObjects() {
  // Taken out first: a destructor may queue further objects for the next flush.
  std::vector<WorldObject*> queue;
  queue.swap(m_deleteQueue);
  for (WorldObject* object : queue) {
    // Detached before the delete, so that no list keeps a pointer to a destroyed object.
    detach(object);
    object->markLeftWorld();
    delete object;
  }
}

void WorldState::showCarriedEffects() {
  for (const std::vector<WorldObject*>* list : {&m_units, &m_objects, &m_explosions}) {
    for (WorldObject* object : *list) object->showCarriedEffect(*this);
  }
}

// The reference points into m_killLog, so it holds only until the next entry is appended.
KillLogEntry& WorldState::entryFor(std::int32_t shooterId, std::int32_t victimId) {
  for (KillLogEntry& entry : m_killLog) {
    if (entry.shooterId == shooterId && entry.victimId == victimId) return entry;
  }
  m_killLog.push_back(KillLogEntry{shooterId, victimId, {}});
  return m_killLog.back();
}

// Both pointers, when not null, are read for their ids and must still point to existing objects.
void WorldState::addHitEvent(KillLogEntry& entry, WorldObject* shooter, WorldObject* victim,
                             std::int32_t code, std::int32_t value) {
  VorskManager* manager = VorskManager::getInstance();
  // Without a manager every event gets time 0, so each code is logged only once per entry.
  const float time = manager ? manager->playbackTime : 0.0f;
  for (const KillLogEvent& event : entry.events) {
    // Leaves before the statistics too, so a repeat is not counted twice; its value is dropped
    // even when it differs from the logged one.
    if (event.time == time && event.code == code) return;
  }
  float distance = 0.0f;
  // Both still units of this world: not a dead shooter's leftover.
  const bool shooterHere = shooter != nullptr && getUnitById(shooter->getId()) == shooter;
  const bool victimHere = victim != nullptr && getUnitById(victim->getId()) == victim;
  if (shooterHere && victimHere) {
    const Vec2 a = shooter->getPosition();
    const Vec2 b = victim->getPosition();
    // From (10, 10) to (13, 14) this gives sqrt(9 + 16) = 5. When either side is not a unit here,
    // the distance stays 0.
    distance = std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
  }
  // The player's statistics count what the played match's world logs the
  // first time its turn plays, never in a seek, a replay or a planner's copy.
  if (manager && victimHere && manager->getCurrentWorld() == this && manager->isPastTurnFirstPlayback() &&
      !manager->playingReplay && !manager->playingReplayTheatre) {
    if (const Player* hurt = dynamic_cast<const Player*>(victim))
      killstats::updateKillStatistics(code, shooterHere ? dynamic_cast<const Player*>(shooter) : nullptr, *hurt,
                                      hurt->getTeam() == manager->activeTeam);
  }
  entry.events.push_back(KillLogEvent{time, code, distance, value});
}

void WorldState::recordHit(WorldObject* shooter, WorldObject* victim, std::int32_t code,
                           std::int32_t value) {
  // Id -1 stands for a missing shooter or victim, so such hits share an entry as well.
  const std::int32_t shooterId = shooter ? shooter->getId() : -1;
  const std::int32_t victimId = victim ? victim->getId() : -1;
  addHitEvent(entryFor(shooterId, victimId), shooter, victim, code, value);
}

// Tries the exact pair first, then an entry of the shooter without a victim, and last a plain
// recordHit. With (7, -1) in the log, a hit by 7 on 9 turns that entry into (7, 9) and keeps its
// earlier events. Searching in the other order could leave two entries for (7, 9).
void WorldState::recordHitResolvingVictim(WorldObject* shooter, WorldObject* victim,
                                          std::int32_t code, std::int32_t value) {
  const std::int32_t shooterId = shooter ? shooter->getId() : -1;
  const std::int32_t victimId = victim ? victim->getId() : -1;
  if (shooterId != -1 && victimId != -1) {
    for (KillLogEntry& entry : m_killLog) {
      if (entry.shooterId == shooterId && entry.victimId == victimId) {
        addHitEvent(entry, shooter, victim, code, value);
        return;
      }
    }
    for (KillLogEntry& entry : m_killLog) {
      if (entry.shooterId == shooterId && entry.victimId == -1) {
        entry.victimId = victimId;
        addHitEvent(entry, shooter, victim, code, value);
        return;
      }
    }
  }
  recordHit(shooter, victim, code, value);
}

namespace {

// A box beyond the end of the list reads as 0, the same as one with no time stored.
float entryOf(const std::vector<float>& times, int box) {
  if (box < 0 || static_cast<std::size_t>(box) >= times.size()) return 0.0f;
  return times[static_cast<std::size_t>(box)];
}

// Box numbers run from 0 to the last a zone may name; others are not kept.
void storeAt(std::vector<float>& times, int box, float time) {
  if (box < 0 || box > Trigger::kLastBoxNumber) return;
  // Grows only as far as needed: storing box 4 in a list of 2 makes it 5 long, with boxes 2 and 3
  // at 0.
  if (static_cast<std::size_t>(box) >= times.size())
    times.resize(static_cast<std::size_t>(box) + 1, 0.0f);
  times[static_cast<std::size_t>(box)] = time;
}

}  // namespace

void WorldState::setBoxClaimTime(int box, float time) {
  storeAt(m_boxClaimTimes, box, time);
}

void WorldState::setBoxUnlockTime(int box, float time) {
  if (box < 0 || box > Trigger::kLastBoxNumber) return;
  storeAt(m_boxUnlockTimes, box, time);
  const float claimed = entryOf(m_boxClaimTimes, box);
  // An unlock ends a claim made at or before it: with an unlock at 640, a claim at 320 is cleared
  // and one at 960 stays. A nonzero claim also proves that the index lies within the list.
  if (claimed != 0.0f && claimed <= time) m_boxClaimTimes[static_cast<std::size_t>(box)] = 0.0f;
}

bool WorldState::isBoxClaimed(int box) const {
  return entryOf(m_boxClaimTimes, box) != 0.0f;
}

bool WorldState::isBoxClaimedBy(int box, float time) const {
  const float claimed = entryOf(m_boxClaimTimes, box);
  return claimed != 0.0f && claimed <= time;
}

float WorldState::getBoxUnlockTime(int box) const {
  return entryOf(m_boxUnlockTimes, box);
}

bool WorldState::isBoxUnlockedBy(int box, float time) const {
  const float unlocked = entryOf(m_boxUnlockTimes, box);
  // Compares with 0 instead of asking for a positive time, so the negative time of a box open from
  // the start counts as unlocked.
  return unlocked != 0.0f && unlocked <= time;
}

bool WorldState::isEventFired(int number) const {
  return number >= 0 && number < kEventCount && eventFired[static_cast<std::size_t>(number)] != 0;
}

// Setting a flag that is already set also returns true; the result tells only whether the number
// was in range.
bool WorldState::setEventFired(int number) {
  if (number < 0 || number >= kEventCount) return false;
  eventFired[static_cast<std::size_t>(number)] = 1;
  return true;
}
