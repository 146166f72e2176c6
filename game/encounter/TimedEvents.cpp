// Timed spawn groups: the splits led by a spawner order, grouped by the
// spawner's id. A group without zones fires at random times from the match
// start on; a start zone arms it once, on its first occupation; a while-zone
// arms it exactly while occupied; a stop zone disarms it.
#include <cstring>

#include "game/encounter/Trigger.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/SpawnerOrder.h"
#include "game/units/Player.h"
#include "platform/script/RandomGenerator.h"

namespace {

// A name read from a file comes back as the empty text when it was absent.
bool namesZone(StringTableEntry name) {
  return name != nullptr && name[0] != '\0';
}

// The next fire time after now, drawn from the game generator.
float nextFireTime(const SpawnerOrder& spawner, float now) {
  const float r = Sim::gameRandom().nextUnit();
  return now + spawner.minInterval + r * (spawner.maxInterval - spawner.minInterval);
}

// The spawner zones count as occupied by the units of the two sides and
// neutrals, never by the spawned team 2.
constexpr int kSpawnedTeam = 2;

bool occupied(StringTableEntry zoneName) {
  return WorldState::isZoneOccupied(zoneName, kSpawnedTeam);
}

}  // namespace

void WorldState::rebuildZoneUsesAndTimedEvents() {
  rebuildBothZoneUseCounts();
  timedEvents.clear();
  VorskManager* manager = VorskManager::getInstance();
  if (manager == nullptr) return;
  for (Plan* split : manager->getSplits()) {
    if (split == nullptr) continue;
    SpawnerOrder* spawner = split->getLeadingSpawnerOrder();
    if (spawner == nullptr) continue;
    TimedTriggerEvent* group = nullptr;
    for (TimedTriggerEvent& event : timedEvents) {
      if (event.groupKey == spawner->spawnerId) {
        group = &event;
        break;
      }
    }
    if (group != nullptr) {
      group->splits.push_back(split);
      continue;
    }
    TimedTriggerEvent event;
    event.groupKey = spawner->spawnerId;
    event.splits.push_back(split);
    event.spawner = spawner;
    if (namesZone(spawner->startZoneName) || namesZone(spawner->whileZoneName)) {
      event.armed = false;
      event.started = false;
    } else {
      event.armed = true;
      event.started = true;
      event.fireTime = nextFireTime(*spawner, 0.0f);
    }
    timedEvents.push_back(std::move(event));
  }
}

void WorldState::fireTimedEvent(const TimedTriggerEvent& event) {
  VorskManager* manager = VorskManager::getInstance();
  if (manager == nullptr) return;
  // The splits are copied first: a spawn may not change the list walked.
  const std::vector<Plan*> splits = event.splits;
  for (Plan* split : splits) {
    const SpawnerOrder* spawner = split->getLeadingSpawnerOrder();
    if (spawner == nullptr || split->edges.IsEmpty()) continue;
    auto* plan = new Plan;
    split->copyInto(*plan);
    const Waypoint& start = plan->edges[0]->getStartWaypoint();
    Player* unit = manager->addPlayerUnit(start.x, start.y, spawner->team, spawner->unitTypeName,
                                          false, plan, StringTable::empty());
    if (unit == nullptr) {
      plan->release();
      continue;
    }
    unit->startPlan();
  }
}

void WorldState::stepTimedEvents() {
  VorskManager* manager = VorskManager::getInstance();
  if (manager == nullptr) return;
  for (std::size_t i = 0; i < timedEvents.size(); ++i) {
    const SpawnerOrder* spawner = timedEvents[i].spawner;
    if (spawner == nullptr) continue;
    const float now = manager->playbackTime;
    if (timedEvents[i].armed && now > timedEvents[i].fireTime) {
      fireTimedEvent(timedEvents[i]);
      timedEvents[i].fireTime = nextFireTime(*spawner, now);
    }
    TimedTriggerEvent& event = timedEvents[i];
    if (namesZone(spawner->whileZoneName)) {
      event.armed = occupied(spawner->whileZoneName);
      continue;
    }
    if (!event.armed) {
      if (namesZone(spawner->startZoneName) && !event.started && occupied(spawner->startZoneName)) {
        event.armed = true;
        event.started = true;
        event.fireTime = nextFireTime(*spawner, now);
      }
      continue;
    }
    if (namesZone(spawner->stopZoneName) && occupied(spawner->stopZoneName)) event.armed = false;
  }
}

bool WorldState::isZoneOccupied(StringTableEntry zoneName, int excludedTeam) {
  VorskManager* manager = VorskManager::getInstance();
  if (manager == nullptr || zoneName == nullptr) return false;
  const Trigger* zone = manager->findTriggerByName(zoneName);
  WorldState* world = manager->getCurrentWorld();
  if (zone == nullptr || world == nullptr) return false;
  for (const WorldObject* unit : world->getUnits()) {
    if (unit->getTeam() == excludedTeam) continue;
    const Vec2 p = unit->getPosition();
    if (zone->rect.containsStrictly(p.x, p.y)) return true;
  }
  return false;
}
