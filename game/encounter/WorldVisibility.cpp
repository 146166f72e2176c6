// Hidden information: what the viewing team sees of the other teams, the
// last-seen memory of every object, and where the unseen units stand when a
// planning turn begins.
#include <algorithm>

#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WorldObject.h"
#include "game/encounter/WorldState.h"
#include "game/input/InputController.h"
#include "game/match/VorskManager.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanEditor.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"

namespace {

// An enemy seen this recently is still shown.
constexpr float kUnitLinger = 50.0f;
// Spacing of the parking row, and of the hostages in their zone.
constexpr float kParkSpacing = 40.0f;
constexpr float kHostageSpacing = 30.0f;
constexpr float kHostageInset = 20.0f;
// The parking row starts this far in from the game zone's left edge and runs
// this far above its top edge.
constexpr float kParkInset = 150.0f;
constexpr float kParkAbove = 50.0f;

bool contains(const std::vector<WorldObject*>& list, const WorldObject* object) {
  return std::find(list.begin(), list.end(), object) != list.end();
}

// An object that is not a Player counts as alive, so only a dead unit fails this test.
bool isAlive(const WorldObject* object) {
  const auto* unit = dynamic_cast<const Player*>(object);
  return unit == nullptr || unit->alive != 0;
}

// Moves the hostage spot on, row by row inside the zone, until the plan
// editor could place a unit there. True when the zone is full: the spot is
// then its first one, where every further hostage goes.
bool searchHostageSpot(const RectF& zone, Vec2& spot) {
  // The wrap test runs before the placement test, so a spot that has stepped past the right edge
  // is moved to the next row before it is tried. With a zone at x 100 and width 100 the tried
  // columns are 120, 150, 180 and 210; 240 - 15 is beyond 200 and wraps. The loop ends because y
  // grows with each wrap.
  for (;;) {
    if (spot.x - 15.0f > zone.x + zone.width) {
      spot.x = zone.x + kHostageInset;
      spot.y += kHostageSpacing;
      if (spot.y - 15.0f > zone.y + zone.height) {
        spot = {zone.x + kHostageInset, zone.y + kHostageInset};
        return true;
      }
    }
    if (PlanEditor::isPointPlaceableInGameZone(spot.x, spot.y)) return false;
    spot.x += kHostageSpacing;
  }
}

// The parking row: one unit every 40 units; a row that reaches the game
// zone's right edge continues in a new row, so that no unit is parked beyond
// the zone's width.
class ParkingRow {
 public:
  explicit ParkingRow(const Trigger* zone) : m_zone(zone) {
    // Without a game zone the row starts at the origin and runs on to the right without wrapping.
    if (zone != nullptr) m_spot = {zone->rect.x + kParkInset, zone->rect.y - kParkAbove};
  }
  Vec2 take() {
    const Vec2 spot = m_spot;
    m_spot.x += kParkSpacing;
    if (m_zone != nullptr) {
      const RectF& r = m_zone->rect;
      // The right margin equals the left one. For a zone at x 0 and width 400 the row holds 150,
      // 190 and 230; 270 is past 250, so the next unit starts a row at 150, 40 units further above
      // the zone.
      if (m_spot.x > r.x + r.width - kParkInset) {
        m_spot.x = r.x + kParkInset;
        m_spot.y -= kParkSpacing;
      }
    }
    return spot;
  }

 private:
  const Trigger* m_zone;
  Vec2 m_spot{0.0f, 0.0f};
};

// Without an input controller the answer is false, and applyTurnStartVisibility then leaves the
// world untouched.
bool turnStartModeActive() {
  const InputController_c* input = InputController_c::Instance();
  if (input == nullptr) return false;
  const int mode = input->GetMode();
  return mode == 15 || mode == 11 || mode == 8;
}

void placeUnit(Player& unit, Vec2 spot) {
  unit.setPosition(spot.x, spot.y);
}

}  // namespace

void WorldState::makeAllVisible(int team) {
  for (const std::vector<WorldObject*>* list : {&m_units, &m_objects, &m_explosions}) {
    for (WorldObject* object : *list) {
      if (object->getTeam() != team) object->setVisible(true, true);
    }
  }
}

bool WorldState::isInHackedZone(int team, const WorldObject& object) const {
  // The team is used as an index into hackedZones, so anything outside 0 to 2 must be turned away
  // first.
  if (team < 0 || team > 2) return false;
  const Vec2 p = object.getPosition();
  for (const Trigger* zone : hackedZones[static_cast<std::size_t>(team)]) {
    if (zone != nullptr && zone->rect.containsStrictly(p.x, p.y)) return true;
  }
  return false;
}

void WorldState::collectInHackedZones(int team, std::vector<WorldObject*>& list) const {
  for (WorldObject* unit : m_units) {
    // The team's own units are left out here, while the objects and explosions below are taken
    // whatever their team. The contains test lets the caller pass a list that is already filled
    // without getting duplicates.
    if (unit->getTeam() != team && !contains(list, unit) && isInHackedZone(team, *unit))
      list.push_back(unit);
  }
  for (const std::vector<WorldObject*>* objects : {&m_objects, &m_explosions}) {
    for (WorldObject* object : *objects) {
      if (!contains(list, object) && isInHackedZone(team, *object)) list.push_back(object);
    }
  }
}

void WorldState::collectSeenByTeam(int team, std::vector<WorldObject*>& list) const {
  for (const WorldObject* viewer : m_units) {
    const auto* unit = dynamic_cast<const Player*>(viewer);
    // Only living units of the team look; a dead one adds nothing to the list.
    if (unit == nullptr || unit->getTeam() != team || unit->alive == 0) continue;
    for (WorldObject* other : m_units) {
      if (other == viewer || other->getTeam() == unit->getTeam() || contains(list, other)) continue;
      if (unit->canSee(*other, true)) list.push_back(other);
    }
    for (const std::vector<WorldObject*>* objects : {&m_objects, &m_explosions}) {
      for (WorldObject* object : *objects) {
        if (!contains(list, object) && unit->canSee(*object, false)) list.push_back(object);
      }
    }
  }
}

bool WorldState::anyEnemyCanSee(const Player& unit) const {
  for (const WorldObject* other : m_units) {
    const auto* viewer = dynamic_cast<const Player*>(other);
    if (viewer != nullptr && viewer != &unit && viewer->getTeam() != unit.getTeam() &&
        viewer->canSee(unit, false))
      return true;
  }
  return false;
}

void WorldState::updateVisibility(int team) {
  const VorskManager* manager = VorskManager::getInstance();
  if (manager == nullptr) return;
  // A total of 1 or 2 is dropped at the next call, but once a single update has counted 3 enemies
  // the total is kept and goes on growing. Two shown enemies give 2 on each update; three give 3,
  // then 6, then 9.
  if (seenEnemyCount < 3) seenEnemyCount = 0;
  if (manager->visMode == 0 || manager->playingReplayTheatre || manager->playingReplay ||
      (manager->visMode == 1 && manager->turnStartTime == 0.0f)) {
    makeAllVisible(team);
    return;
  }
  const float now = manager->playbackTime;
  // From here on this runs only while playback is still before turnStartTime.
  // applyTurnStartVisibility needs the opposite, so the two do not both act on the same playback
  // time.
  if (manager->turnStartTime <= now) return;

  std::vector<WorldObject*> seen;
  for (const std::vector<WorldObject*>* objects : {&m_objects, &m_explosions}) {
    for (WorldObject* object : *objects) {
      // Tracked objects count as seen without a line of sight, which renews their last-seen time
      // on each update.
      if (object->isVisibilityTracked()) seen.push_back(object);
    }
  }
  collectInHackedZones(team, seen);
  collectSeenByTeam(team, seen);

  for (WorldObject* object : m_units) {
    auto* unit = dynamic_cast<Player*>(object);
    // The memory is renewed before the visibility test below, so a unit seen now has an age of 0
    // and is shown. Dead units are renewed on each update as well and therefore stay visible.
    if (contains(seen, object) || !isAlive(object)) {
      object->setLastSeen(now);
      object->setLastSeenPosition(object->getPosition());
      object->setLastSeenHeading(object->getHeading());
      object->setSeen(true);
      if (unit != nullptr) {
        // Stance and sight reaction are remembered too, because applyTurnStartVisibility poses the
        // unit with them at its last-seen position.
        unit->lastSeenStance = unit->stance;
        unit->lastSeenSightReaction = unit->sightReaction;
      }
    }
    if (object->getTeam() == team) {
      object->setVisible(true, false);
    } else if (now - object->getLastSeenTime() <= kUnitLinger) {
      object->setVisible(true, false);
      if (unit != nullptr && unit->alive != 0 && !unit->isOutOfPlay()) ++seenEnemyCount;
    } else {
      object->setVisible(false, false);
    }
  }
  for (const std::vector<WorldObject*>* objects : {&m_objects, &m_explosions}) {
    for (WorldObject* object : *objects) {
      // Objects remember only the time, not the place, and each has its own display time instead
      // of kUnitLinger. One with getVisibleFor() of 200, last seen at 1000, is shown up to and
      // including 1200.
      if (contains(seen, object)) object->setLastSeen(now);
      const bool shown = object->getTeam() == team ||
                         now - object->getLastSeenTime() <= static_cast<float>(object->getVisibleFor());
      object->setVisible(shown, true);
    }
  }
}

void WorldState::applyTurnStartVisibility(int team) {
  VorskManager* manager = VorskManager::getInstance();
  if (manager == nullptr || manager->isTurnVisingDisabled() || !turnStartModeActive()) return;
  const float now = manager->playbackTime;
  if (!(manager->turnStartTime <= now) || manager->visMode == 0) return;
  // At time 0 there is nothing to rearrange in visMode 1 or during bidding, so units keep their
  // places.
  if ((manager->visMode == 1 || manager->biddingPhase != 0) && manager->turnStartTime == 0.0f)
    return;

  turnStartVisibilityApplied = true;
  std::vector<WorldObject*> seen;
  collectSeenByTeam(team, seen);

  const Trigger* hostageZone = nullptr;
  if (const Encounter* encounter = manager->getEncounter()) {
    for (const Trigger* trigger : encounter->getTriggers()) {
      // The first hostage trigger in the encounter's order is used; further ones are ignored.
      if (trigger->hostage) {
        hostageZone = trigger;
        break;
      }
    }
  }
  Vec2 hostageSpot;
  bool hostageOverflowed = false;
  if (hostageZone != nullptr) {
    hostageSpot = {hostageZone->rect.x + kHostageInset, hostageZone->rect.y + kHostageInset};
    // The first spot is searched before the loop, so hostageSpot is ready when a hostage needs it.
    // If the zone is already full, all hostages share the first spot.
    hostageOverflowed = searchHostageSpot(hostageZone->rect, hostageSpot);
  }
  ParkingRow parking(manager->getGameZone());
  // With replayAll set, sight and memory are both ignored: living units of other teams are placed
  // as if they had never been seen.
  const bool replayAll = manager->visMode == 2 && manager->turnStartTime == 0.0f;

  for (WorldObject* object : m_units) {
    auto* unit = dynamic_cast<Player*>(object);
    if (unit == nullptr) continue;
    // Own, currently seen and dead units are not hidden. If one is marked as parked, it returns to
    // the start of its first plan; otherwise it stays where it stands.
    if (unit->getTeam() == team || (contains(seen, unit) && !replayAll) || unit->alive == 0) {
      if (unit->parked != 0) {
        if (Plan* first = unit->getFirstPlan(); first != nullptr && !first->edges.IsEmpty()) {
          const Waypoint& start = first->edges[0]->getStartWaypoint();
          placeUnit(*unit, {start.x, start.y});
        }
      }
      unit->setVisible(true, false);
      continue;
    }

    Vec2 spot;
    float heading = 0.0f;
    const PlayerData* data = unit->getPlayerData();
    const std::int32_t parkedSightReaction = data != nullptr && data->autoCOS ? 1 : 0;
    // A remembered enemy is put back as it was last seen, with its position, heading, stance and
    // sight reaction, not as it really is now.
    if (unit->isSeen() && !replayAll) {
      spot = unit->getLastSeenPosition();
      heading = unit->getLastSeenHeading();
      unit->setHeading(heading);
      placeUnit(*unit, spot);
      unit->setStance(unit->lastSeenStance);
      unit->sightReaction = unit->lastSeenSightReaction;
    } else {
      // In visMode 1 replayAll is false, so this case is reached only by units not marked as seen
      // that already have a plan. Hostages without one are parked in that mode, since the hostage
      // zone serves the other modes.
      if (manager->visMode == 1 && unit->getFirstPlan() != nullptr &&
          !unit->getFirstPlan()->edges.IsEmpty()) {
        spot = unit->getLastSeenPosition();
        heading = unit->getLastSeenHeading();
      } else if (manager->visMode != 1 && data != nullptr && data->isHostage &&
                 hostageZone != nullptr) {
        spot = hostageSpot;
        // The current spot is taken first and the next one searched afterwards. Once the search
        // reports a full zone, hostageSpot is no longer moved.
        if (!hostageOverflowed) {
          hostageSpot.x += kHostageSpacing;
          hostageOverflowed = searchHostageSpot(hostageZone->rect, hostageSpot);
        }
      } else {
        spot = parking.take();
      }
      unit->setHeading(heading);
      placeUnit(*unit, spot);
      unit->setStance(Player::kStanding);
      unit->sightReaction = parkedSightReaction;
    }

    unit->parked = 1;
    unit->setVisible(true, false);
    // A unit has its placement plan looked up by id, so a later call reuses the plan instead of
    // adding another.
    Plan* placement = manager->findPlacementPlan(unit->getId());
    if (placement == nullptr) {
      placement = PlanEditor::newPlanAt(spot.x, spot.y);
      placement->ownerUnitId = unit->getId();
      manager->addPlacementPlan(placement);
    } else if (placement->placedByPlayer != 0) {
      // A plan placed by the player keeps its start waypoint; only the heading is taken from
      // memory.
      unit->setHeading(unit->getLastSeenHeading());
    } else if (!placement->edges.IsEmpty()) {
      // The waypoint is copied and written back with a new x and y, so its other values are kept.
      Waypoint moved = placement->edges[0]->getStartWaypoint();
      moved.x = spot.x;
      moved.y = spot.y;
      placement->edges[0]->setStartWaypoint(moved);
    }
    if (!placement->edges.IsEmpty()) {
      const Waypoint& start = placement->edges[0]->getStartWaypoint();
      // For a plan placed by the player this overrides the spot chosen above, so the unit stands
      // where the plan starts.
      placeUnit(*unit, {start.x, start.y});
    }
    // The plan is held by the manager and now also by the unit, hence the additional reference.
    placement->addReference();
    unit->pushPlan(placement);
    unit->clearAim();
    unit->aimX = 0.0f;
    unit->aimY = 0.0f;
    unit->clearTargetLists();
  }

  for (WorldObject* object : m_objects) {
    // Objects of other teams that are neither in sight nor within their display time are removed
    // from the world, not just hidden. The limit is the one updateVisibility uses for showing
    // them.
    if (object->getTeam() != team && !contains(seen, object) &&
        now - object->getLastSeenTime() > static_cast<float>(object->getVisibleFor()))
      object->scheduleDelete();
  }
  // Flushing waits until the loop is done, so the walk over m_objects is not disturbed.
  manager->flushDeletedObjects();
}
