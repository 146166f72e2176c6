// What the orders that hold a plan, react to events or change the plan stack
// do when the plan step reaches them: wait groups, zone, sight and time waits,
// chance, splits and the returns to the plan below or to the plan's start.
// An order that waits on a reaction holds its plan for as long as its unit
// keeps that reaction; the reaction itself lives on the unit, so a world
// copy holds or releases it as the world it was copied from.
#include <cmath>
#include <cstring>

#include "game/encounter/Encounter.h"
#include "game/encounter/HackPanel.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/orders/Order.h"
#include "game/orders/OrderReaction.h"
#include "game/orders/PathEdge.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanFlowOrders.h"
#include "game/orders/PlanProgress.h"
#include "game/orders/ReactionOrders.h"
#include "game/orders/UnitStateOrders.h"
#include "game/orders/WaypointEdge.h"
#include "game/sim/MatchRules.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/os/DebugLog.h"
#include "platform/script/Console.h"
#include "platform/script/RandomGenerator.h"

namespace {

// ActionOrder counts its holding time in these fixed steps, one per continueExec call, so the
// length of the hold follows from the number of calls and not from the playback clock.
constexpr float kTickMs = 32.0f;
// Nearer than this to its plan's start a unit restarts where it stands.
constexpr float kAtStart = 0.01f;
// A unit hacks a panel nearer than this.
constexpr float kHackReach = 40.0f;


// Without a match manager this is false, so the multiplayer restrictions in the orders below do
// not apply then.
bool isMultiplayer() {
  const VorskManager* match = VorskManager::getInstance();
  return match != nullptr && !match->isSinglePlayer();
}

// Holds the order on the reaction, or defers the rest of its stack into it;
// the unit takes the reaction unless the order's place is not found.
bool attachReaction(Player& unit, PlanProgress& progress, Order& order, OrderReaction* reaction,
                    bool waitHere) {
  if (waitHere) {
    // The progress record must address this very order. Otherwise the plan would wait on an order
    // that it does not stand at.
    if (orderAtProgress(progress) != &order) {
      // Until addReaction takes it, the reaction belongs to this function, so both failure paths
      // delete it. Callers must not touch the pointer after a false result.
      delete reaction;
      return false;
    }
    reaction->waitingOrder = &order;
  } else if (!deferRestOfStack(progress, order, *reaction)) {
    delete reaction;
    return false;
  }
  unit.addReaction(reaction);
  return true;
}

// A plan walking from the unit's place to p that gives way to the plan below.
Plan* returnPlanTo(const Player& unit, Vec2 p) {
  auto* plan = new Plan;
  const Vec2 from = unit.getPosition();
  auto* start = new WaypointEdge;
  start->waypoint.setPosition(from.x, from.y, Waypoint::kNormal);
  plan->edges.PushBack(start);
  // The comparison is exact. A unit already standing on p gets a plan of one waypoint, with no
  // path of zero length; otherwise the plan is start waypoint, path, end waypoint.
  if (from.x != p.x || from.y != p.y) {
    auto* path = new PathEdge;
    path->setStartWaypoint(start->waypoint);
    path->end.setPosition(p.x, p.y, Waypoint::kNormal);
    auto* end = new WaypointEdge;
    end->waypoint.setPosition(p.x, p.y, Waypoint::kNormal);
    plan->edges.PushBack(path);
    plan->edges.PushBack(end);
  }
  plan->isSplit = 1;
  // This mark makes the plan give way once it is walked, so the caller has no need to remove it.
  plan->returnWhenDone = 1;
  plan->team = unit.getTeam();
  return plan;
}

// The float an order keeps in its record's working storage (0 when none).
float bufferFloat(const PlanProgress& progress) {
  float value = 0.0f;
  // The buffer counts only when it holds exactly the bytes of one float. An empty one reads as 0,
  // which is also the state ActionOrder leaves behind when it is done.
  if (progress.buffer.Count() == static_cast<std::int32_t>(sizeof value))
    std::memcpy(&value, progress.buffer.begin(), sizeof value);
  return value;
}

// The old bytes must go first: appending to them would make the buffer longer than one float, and
// bufferFloat would then read 0.
void setBufferFloat(PlanProgress& progress, float value) {
  progress.buffer.RemoveAll();
  std::uint8_t bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  for (std::uint8_t byte : bytes) progress.buffer.PushBack(byte);
}

}  // namespace

// --- Wait groups ---------------------------------------------------------------

void TAWOrder::onStartExec(PlanProgress& progress) {
  // An order that counts releases one use of its zone and goes on. One that waits does nothing
  // here and leaves the polling to isDone. With neither flag, the rest of the stack is deferred
  // into a GroupWaitReaction, and the plan itself walks on.
  Player* unit = progress.getUnit();
  if (unit == nullptr) return;
  // Kept before any waiting starts, because isDone clears the unit's moving flag while the group
  // holds it and needs this value to put it back.
  savedMoving = unit->moving;
  if (counts) {
    if (WorldState* world = progress.stepWorld()) world->releaseZoneUse(*this, unit->getTeam());
    return;
  }
  if (waits) return;
  if (!attachReaction(*unit, progress, *this, new GroupWaitReaction(group), false))
    os::debugLog("Serious error: TAWORDER::onStartExec: no order or orderstack\n");
}

bool TAWOrder::isDone(PlanProgress& progress) {
  Player* unit = progress.getUnit();
  if (unit == nullptr) return true;
  const WorldState* world = progress.stepWorld();
  // The wait ends when the team's use count for the group reaches zero. Without a world there is
  // nothing to count, and the order passes as done.
  if (waits && world != nullptr && world->getZoneUseCount(group, unit->getTeam()) != 0) {
    unit->moving = 0;
    return false;
  }
  unit->moving = savedMoving;
  return true;
}

// --- Reactions -----------------------------------------------------------------

void TriggerReactionOrder::onStartExec(PlanProgress& progress) {
  Player* unit = progress.getUnit();
  if (unit == nullptr) return;
  // Multiplayer allows this reaction only with mustBeSeen. The flag is changed on the order itself
  // and before the reaction is built, so the reaction carries the corrected value and a later run
  // finds it already set.
  if (isMultiplayer() && !mustBeSeen) {
    os::debugLog(
        "TriggerReactionOrder::onStarTExec: trying to have a non-mustBeSeen order in "
        "multiplayer.  ILLEGAL AND BEING RESET\n");
    mustBeSeen = true;
  }
  auto* reaction = new ZoneEntryReaction(unitId, triggerName, mustBeSeen);
  if (!attachReaction(*unit, progress, *this, reaction, waitHere))
    os::debugLog("Serious error: no order or orderstack in TriggerReactionOrder\n");
}

bool TriggerReactionOrder::isDone(PlanProgress& progress) {
  const Player* unit = progress.getUnit();
  // The order keeps no state of its own about the wait and asks the unit instead. attachReaction
  // names it as the waiting order only when waitHere is set.
  return unit == nullptr || !unit->isHeldByReaction(this);
}

// A false result needs no handling here: attachReaction has already deleted the reaction, and the
// unit receives nothing to wait on from this call.
void SeenEnemyReactionOrder::onStartExec(PlanProgress& progress) {
  if (Player* unit = progress.getUnit())
    attachReaction(*unit, progress, *this, new EnemySeenReaction, waitHere);
}

bool SeenEnemyReactionOrder::isDone(PlanProgress& progress) {
  const Player* unit = progress.getUnit();
  return unit == nullptr || !unit->isHeldByReaction(this);
}

void WaitUntilZoneClearedOrder::onStartExec(PlanProgress& progress) {
  Player* unit = progress.getUnit();
  if (unit == nullptr) return;
  // In multiplayer the order returns before a reaction exists, so it adds no hold for isDone to
  // find.
  if (isMultiplayer()) {
    os::debugLog("WaitUntilZoneClearedOrder used in MP: ILLEGAL\n");
    return;
  }
  attachReaction(*unit, progress, *this, new ZoneClearedReaction(triggerName), waitHere);
}

bool WaitUntilZoneClearedOrder::isDone(PlanProgress& progress) {
  const Player* unit = progress.getUnit();
  return unit == nullptr || !unit->isHeldByReaction(this);
}

void WaitUntilSeeEnemyOrder::onStartExec(PlanProgress& progress) {
  Player* unit = progress.getUnit();
  if (unit == nullptr) return;
  auto* reaction = new EnemySeenReaction;
  // This order always waits in place, so it names itself directly and skips attachReaction, with
  // its deferral and its check of the record's place.
  reaction->waitingOrder = this;
  unit->addReaction(reaction);
}

bool WaitUntilSeeEnemyOrder::isDone(PlanProgress& progress) {
  const Player* unit = progress.getUnit();
  return unit == nullptr || !unit->isHeldByReaction(this);
}

// --- Chance and splits -----------------------------------------------------------

void RandomDecisionOrder::onStartExec(PlanProgress& progress) {
  // In double the draw stays below 1 (in float the largest draws round up to
  // 1.0), so a probability of 1.0 never skips.
  const double r = static_cast<double>(Sim::gameRandom().next()) * (1.0 / 2147483648.0);
  // The order lets the plan go on when the draw falls below the probability. With 0.25, a draw of
  // 0.1 continues with the next order and a draw of 0.6 skips the rest of the stack.
  if (static_cast<double>(probability) > r) return;
  // This check must precede the indexing below, which relies on the record addressing an existing
  // edge and stack.
  if (orderAtProgress(progress) == nullptr) return;
  // stackIndex names the last finished stack, so the running one is the next: -1 means stacks[0].
  const OrderStack* stack = progress.plan->edges[progress.edgeIndex]->stacks[progress.stackIndex + 1];
  // Marking the last order as the one reached makes the rest of the stack count as passed. In a
  // stack of four orders the index becomes 3.
  progress.orderIndex = stack->orders.Count() - 1;
  progress.stepStopped = 1;
}

void SplitOrder::onStartExec(PlanProgress& progress) {
  Player* unit = progress.getUnit();
  VorskManager* match = VorskManager::getInstance();
  if (unit == nullptr || match == nullptr) return;
  Plan* split = splitName != nullptr ? match->findSplitByName(splitName) : nullptr;
  // A missing split is only logged. The record stays unchanged, so the plan continues past the
  // order.
  if (split == nullptr) {
    os::debugLogLine("SplitOrder: Couldn't find split %s", splitName != nullptr ? splitName : "");
    return;
  }
  // The record is marked before the push and is not touched after it.
  progress.planPushed = 1;
  unit->pushSplitPlan(split, 0, 0, 0);
}

void ReturnToPreviousSplitOrder::onStartExec(PlanProgress& progress) {
  Player* unit = progress.getUnit();
  if (unit == nullptr || !unit->hasSplitPlan()) return;
  // The goal comes from the current plan's own progress record, not from where the unit stands
  // now, since the unit may have left that place.
  const Vec2 back = unit->getCurrentPlan()->getProgressPosition(*unit->getCurrentPlanProgress());
  // The plan stack is not changed here. The order only leaves a request with the plan to switch to
  // in its record.
  progress.switchRequested = 1;
  progress.switchTarget = returnPlanTo(*unit, back);
}

void ReturnToStartOrder::onStartExec(PlanProgress& progress) {
  Player* unit = progress.getUnit();
  if (unit == nullptr || unit->plans.isEmpty()) return;
  Plan* top = unit->getCurrentPlan();
  if (top->edges.IsEmpty()) return;
  const Waypoint& s = top->edges[0]->getStartWaypoint();
  // The coordinates are copied out of the waypoint, and they serve both the distance test and the
  // walk back.
  const Vec2 start{s.x, s.y};
  progress.time = 0.0f;
  progress.edgeIndex = 0;
  // Both indexes name the last finished item, so -1 puts the record before the first order of the
  // first stack, and the plan's orders run again from the beginning.
  progress.stackIndex = -1;
  progress.orderIndex = -1;
  progress.waiting = 0;
  progress.firstStep = 1;
  progress.finished = 0;
  progress.stepStopped = 1;
  const Vec2 at = unit->getPosition();
  // The record is already reset when the walk back goes on top, so the plan below starts afresh
  // once that walk gives way. A unit 0.005 away restarts in place without the extra plan.
  if (std::hypot(at.x - start.x, at.y - start.y) >= kAtStart) unit->pushPlan(returnPlanTo(*unit, start));
  // The turn waits are removed from the unit's first plan, which need not be the top plan that
  // supplied the start point.
  if (Plan* base = unit->getFirstPlan()) base->deleteOrdersOfType(unit, Order::kTurnWaitCode);
}

// --- Panels ---------------------------------------------------------------------

void HackPanelOrder::onStartExec(PlanProgress& progress) {
  // Reset first, because -1 means no panel: each early return below, and a search without a hit,
  // then makes isDone finish at once.
  panelId = -1;
  Player* unit = progress.getUnit();
  WorldState* world = progress.stepWorld();
  const VorskManager* match = VorskManager::getInstance();
  if (unit == nullptr || world == nullptr || match == nullptr) return;
  startTime = match->playbackTime;
  const Vec2 at = unit->getPosition();
  for (const WorldObject* object : world->getObjects()) {
    if (object->getType() != kTypeHackPanel) continue;
    const Vec2 p = object->getPosition();
    // The first panel within reach in the world's list is taken, not the nearest. The limit is
    // exclusive: a panel offset by 24 and 32 is exactly 40 away and does not count.
    if (std::hypot(p.x - at.x, p.y - at.y) < kHackReach) {
      panelId = object->getId();
      return;
    }
  }
}

bool HackPanelOrder::isDone(PlanProgress& progress) {
  VorskManager* match = VorskManager::getInstance();
  WorldState* world = progress.stepWorld();
  if (panelId == -1 || match == nullptr || world == nullptr) return true;
  const HackPanel* panel = nullptr;
  // The panel is found again by its id on each call, with no pointer kept between steps. If it is
  // gone from the world, the order is done without marking zones.
  for (const WorldObject* object : world->getObjects()) {
    if (object->getType() == kTypeHackPanel && object->getId() == panelId)
      panel = static_cast<const HackPanel*>(object);
  }
  if (panel == nullptr) return true;
  // The elapsed time must exceed the hack time. With a start at 1000 and a hack time of 3000, the
  // order still holds at 4000.
  if (!(panel->getHackTime() < match->playbackTime - startTime)) return false;
  const Player* unit = progress.getUnit();
  const StringTableEntry prefix = panel->getTriggerPrefix();
  // Zones match by the start of their name: the prefix "door" takes in "door" and "door2". With a
  // null prefix the length is 0, and strncmp then matches every named zone.
  const std::size_t length = prefix != nullptr ? std::strlen(prefix) : 0;
  const Encounter* encounter = match->getEncounter();
  const std::int32_t team = unit != nullptr ? unit->getTeam() : -1;
  // The team is used as an index into hackedZones, so only 0 to 2 may pass. A missing unit gives
  // -1 and marks nothing.
  if (encounter != nullptr && team >= 0 && team < 3) {
    for (Trigger* zone : encounter->getTriggers()) {
      if (zone != nullptr && zone->name != nullptr &&
          std::strncmp(zone->name, prefix != nullptr ? prefix : "", length) == 0)
        world->hackedZones[static_cast<std::size_t>(team)].push_back(zone);
    }
  }
  if (isMultiplayer() && match->turnStartTime > match->playbackTime) Con::executef("panelHacked");
  return true;
}

// --- Time -----------------------------------------------------------------------

bool TurnWaitOrder::isDone(PlanProgress& progress) {
  const VorskManager* match = VorskManager::getInstance();
  if (match == nullptr) return true;
  // The wait ends only after playback has passed the time. At exactly that time the order still
  // holds.
  if (!(time < match->playbackTime)) return false;
  Player* unit = progress.getUnit();
  // This applies only when the wait was set for exactly the start of the current turn and the
  // unit's team is not the active one. The unit then drops its target lists, and its sight
  // reaction is switched on unless its data has autoCOS.
  if (unit != nullptr && time == match->turnStartTime && unit->getTeam() != match->activeTeam) {
    unit->clearTargetLists();
    const PlayerData* data = unit->getPlayerData();
    if (data != nullptr && !data->autoCOS) unit->sightReaction = 1;
  }
  return true;
}

void ActionOrder::onStartExec(PlanProgress& progress) {
  // The count lives in the progress record and not in the order, so running the order leaves the
  // order object unchanged.
  setBufferFloat(progress, 0.0f);
}

void ActionOrder::continueExec(PlanProgress& progress) {
  setBufferFloat(progress, bufferFloat(progress) + kTickMs);
}

bool ActionOrder::isDone(PlanProgress& progress) {
  const float held = bufferFloat(progress);
  // The held time must exceed the action time. With an action time of 96, three steps give exactly
  // 96 and still hold; the fourth gives 128 and ends it.
  if (!(static_cast<float>(matchRules().actionTime) < held)) return false;
  progress.buffer.RemoveAll();
  return true;
}
