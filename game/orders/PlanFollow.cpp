// Following a plan: the unit's top plan is stepped once per 32 ms tick. A
// waypoint edge counts the time spent at its waypoint, a path edge measures
// how far along it the unit has come; each runs the order stacks whose place
// is reached, in order, and holds on an order that is not done yet.
#include <cmath>

#include "game/orders/Order.h"
#include "game/orders/PathEdge.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanProgress.h"
#include "game/orders/WaypointEdge.h"
#include "game/sim/MatchRules.h"
#include "game/units/Player.h"

namespace {

// One tick of playback time, ms.
constexpr float kTickMs = 32.0f;
// A unit this close to a path edge's end has arrived.
constexpr float kArrivalDistance = 0.01f;

}  // namespace

// --- The plan ----------------------------------------------------------------

void Plan::start(PlanProgress& progress) {
  if (edges.IsEmpty()) return;
  Player* unit = progress.getUnit();
  if (unit == nullptr) return;
  unit->moving = 0;
  if (isSplit == 0) {
    const Waypoint& first = edges[0]->getStartWaypoint();
    unit->setPosition(first.x, first.y);
  }
}

void Plan::step(WorldState& world, PlanProgress& progress) {
  progress.world = &world;
  Player* unit = progress.getUnit();
  if (unit == nullptr) return;
  if (progress.firstStep == 0 && unit->engaged != 0 &&
      !(matchRules().moveAndShoot && !unit->stopsWhileEngaged())) {
    return;
  }
  progress.firstStep = 0;
  if (progress.finished != 0) return;
  while (progress.edgeIndex >= 0 && progress.edgeIndex < edges.Count()) {
    const bool done = edges[progress.edgeIndex]->executeStep(progress);
    if (done) {
      if (progress.edgeIndex == edges.Count() - 1) {
        progress.finished = 1;
        if (isSplit != 0 && returnWhenDone != 0) {
          // The record (and perhaps this plan) goes with the pop.
          unit->popPlan(true);
          return;
        }
      } else {
        ++progress.edgeIndex;
        edges[progress.edgeIndex]->onEnter(progress);
      }
    }
    if (progress.switchRequested != 0) {
      // Taken once: a unit whose only plan cannot give way keeps its record.
      Plan* target = progress.switchTarget;
      progress.switchRequested = 0;
      progress.switchTarget = nullptr;
      unit->replaceTopPlan(target);
      return;
    }
    if (progress.planPushed != 0) {
      progress.planPushed = 0;
      return;
    }
    if (progress.stepStopped != 0) {
      progress.stepStopped = 0;
      return;
    }
    if (!done || progress.finished != 0) return;
  }
}

// --- Shared edge steps -----------------------------------------------------------

bool PlanEdge::continueWaitingOrder(PlanProgress& progress) {
  const std::int32_t s = progress.stackIndex + 1;
  const std::int32_t o = progress.orderIndex + 1;
  if (s >= 0 && s < stacks.Count() && o >= 0 && o < stacks[s]->orders.Count()) {
    Order* order = stacks[s]->orders[o];
    order->continueExec(progress);
    if (!order->isDone(progress)) return false;
    progress.orderIndex = o;
  }
  progress.waiting = 0;
  return true;
}

template <typename Reached>
bool PlanEdge::runReachedStacks(PlanProgress& progress, Reached reached) {
  for (std::int32_t i = progress.stackIndex + 1; i < stacks.Count() && reached(*stacks[i]); ++i) {
    OrderStack* stack = stacks[i];
    for (std::int32_t j = progress.orderIndex + 1; j < stack->orders.Count(); ++j) {
      Order* order = stack->orders[j];
      order->onStartExec(progress);
      if (!order->isDone(progress)) {
        progress.waiting = 1;
        progress.waitingOrder = order;
        return false;
      }
      order->onFinished();
      if (progress.stepStopped != 0) return false;
      progress.orderIndex = j;
      if (progress.switchRequested != 0 || progress.planPushed != 0) return false;
    }
    progress.stackIndex = i;
    progress.orderIndex = -1;
  }
  return true;
}

// --- Waypoint edges --------------------------------------------------------------

bool WaypointEdge::executeStep(PlanProgress& progress) {
  if (progress.waiting != 0 && !continueWaitingOrder(progress)) return false;
  const float t = progress.time + kTickMs;
  if (!runReachedStacks(progress, [t](const OrderStack& stack) { return stack.waitTime <= t; })) {
    return false;
  }
  progress.time = t;
  return timeHere <= t;
}

void WaypointEdge::onEnter(PlanProgress& progress) {
  progress.time = 0.0f;
  progress.stackIndex = -1;
  progress.orderIndex = -1;
  onResume(progress);
}

void WaypointEdge::onResume(PlanProgress& progress) {
  if (Player* unit = progress.getUnit()) unit->moving = 0;
}

// --- Path edges ----------------------------------------------------------------

bool PathEdge::executeStep(PlanProgress& progress) {
  if (progress.waiting != 0 && !continueWaitingOrder(progress)) return false;
  Player* unit = progress.getUnit();
  if (unit == nullptr) return false;
  if (unit->engaged == 0) {
    unit->destX = end.x;
    unit->destY = end.y;
  }
  const Vec2 at = unit->getPosition();
  const float distance = std::hypot(end.x - at.x, end.y - at.y);
  const float f = fractionAt(at.x, at.y);
  if (!runReachedStacks(progress,
                        [f](const OrderStack& stack) { return stack.pathFraction <= f; })) {
    return false;
  }
  progress.fraction = f;
  return distance <= kArrivalDistance;
}

void PathEdge::onEnter(PlanProgress& progress) {
  progress.fraction = 0.0f;
  progress.stackIndex = -1;
  progress.orderIndex = -1;
  onResume(progress);
}

void PathEdge::onResume(PlanProgress& progress) {
  Player* unit = progress.getUnit();
  if (unit == nullptr) return;
  unit->moving = 1;
  unit->destX = end.x;
  unit->destY = end.y;
}
