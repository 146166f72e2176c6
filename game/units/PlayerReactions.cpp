// The unit's reaction plans: what it does when it loses its target, when the
// target runs out of range and when it hears a noise, each by its reaction
// setting (go there, take a split, take a split ending there, turn), and the
// look points it checks in turn. Reaction plans carry their kind in the
// plan's three reaction flags and give way to the plan below when walked.
#include <cmath>

#include "game/encounter/Geometry.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/orders/OrderReaction.h"
#include "game/orders/PathEdge.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanProgress.h"
#include "game/orders/WaypointEdge.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"

namespace {

constexpr std::int32_t kTickMs = 32;
// Reaction settings.
constexpr std::int32_t kGoThere = 1;
constexpr std::int32_t kTakeSplit = 2;
constexpr std::int32_t kTakeSplitToThere = 3;
constexpr std::int32_t kTurnToSource = 4;

// The three flags are the only mark of a reaction plan; a plan with all of them zero counts as an
// ordinary one.
bool isReactionPlan(const Plan& plan) {
  return plan.onLose != 0 || plan.onHear != 0 || plan.outOfRange != 0;
}

// These two settings lead to the target's own position, so their plans lose their purpose once the
// target is gone or back in range. A plain split ends where it was drawn and is not treated as a
// chase.
bool chases(std::int32_t outOfRangeReaction) {
  return outOfRangeReaction == kGoThere || outOfRangeReaction == kTakeSplitToThere;
}

WaypointEdge* waypointEdgeAt(Vec2 p) {
  auto* edge = new WaypointEdge;
  edge->waypoint.setPosition(p.x, p.y, Waypoint::kNormal);
  return edge;
}

}  // namespace

// Builds three edges in a fixed order: a waypoint at the unit, the path, and a waypoint at the
// goal. keepTargetInRange moves the goal through indices 1 and 2, so the order must hold. The plan
// is returned so that the caller can still set its source id.
Plan* Player::pushReactionPlanTo(float x, float y, std::uint8_t onLose, std::uint8_t onHear,
                                 std::uint8_t outOfRange) {
  auto* plan = new Plan;
  const Vec2 to{x, y};
  WaypointEdge* start = waypointEdgeAt(m_position);
  auto* path = new PathEdge;
  path->setStartWaypoint(start->waypoint);
  path->end.setPosition(to.x, to.y, Waypoint::kNormal);
  plan->edges.PushBack(start);
  plan->edges.PushBack(path);
  plan->edges.PushBack(waypointEdgeAt(to));
  // Made by the unit itself: a split that returns to the plan below when walked.
  plan->isSplit = 1;
  plan->returnWhenDone = 1;
  plan->team = m_team;
  plan->onLose = onLose;
  plan->onHear = onHear;
  plan->outOfRange = outOfRange;
  pushPlan(plan);
  return plan;
}

// Called before a new reaction is pushed, so that it replaces the old reaction instead of stacking
// on it. An ordinary plan on top stays.
void Player::popReactionPlanOnTop() {
  if (hasSplitPlan() && isReactionPlan(*getCurrentPlan())) popPlan(false);
}

// Drops a reaction whose cause has passed: a chase when there is no target any more, a lost-target
// or noise plan when there is one.
void Player::settleReactionPlans(const Player* target) {
  if (!hasSplitPlan()) return;
  const Plan& top = *getCurrentPlan();
  if (target == nullptr) {
    if (top.outOfRange != 0 && chases(outOfRangeReaction)) popPlan(true);
  } else if (top.onLose != 0 || top.onHear != 0) {
    popPlan(true);
  }
}

void Player::reactToLostTarget() {
  if (loseReaction == kGoThere) {
    popReactionPlanOnTop();
    pushReactionPlanTo(lastTargetX, lastTargetY, 1, 0, 0);
    aimMode = kNoAim;
  } else if (loseReaction == kTakeSplit || loseReaction == kTakeSplitToThere) {
    // The split is looked up before anything is popped, so a missing name leaves the present
    // reaction in place.
    if (Plan* split = findTeamSplit(loseSplitName)) {
      popReactionPlanOnTop();
      if (loseReaction == kTakeSplit)
        pushSplitPlan(split, 1, 0, 0);
      else
        pushSplitPlanTo(split, lastTargetX, lastTargetY, 1, 0, 0);
    }
  }
  // Runs for every reaction setting, after the push: a requested switch that names no target ends
  // the plan on top.
  if (hasSplitPlan() && getCurrentPlanProgress()->switchRequested != 0 &&
      getCurrentPlanProgress()->switchTarget == nullptr)
    popPlan(true);
}

// Stores the sighting first on every path, because reactToLostTarget later walks to lastTargetX
// and lastTargetY. It then engages the target or reacts to the distance.
void Player::keepTargetInRange(const VorskManager& match, const Player& target) {
  const Vec2 to = target.getPosition();
  lastTargetX = to.x;
  lastTargetY = to.y;
  ownXAtSighting = m_position.x;
  ownYAtSighting = m_position.y;
  sightingTime = static_cast<std::int32_t>(match.playbackTime);
  const float range = playerData != nullptr ? std::min(playerData->maxRange, maxTargetDistance)
                                            : maxTargetDistance;
  const float dx = to.x - m_position.x;
  const float dy = to.y - m_position.y;
  const bool chasing = hasSplitPlan() && getCurrentPlan()->outOfRange != 0 &&
                       chases(outOfRangeReaction);
  // The limit itself is out of range: with a range of 100, a target at 99.9 is engaged and one at
  // exactly 100 is not.
  if (std::sqrt(dx * dx + dy * dy) < range) {
    if (chasing) popPlan(false);
    engaged = 1;
    return;
  }
  if (chasing) {
    Plan& chase = *getCurrentPlan();
    // The path's end and the last waypoint move together, so that the chase stays joined while the
    // target moves. Shorter plans are left as they are.
    if (chase.edges.Count() > 2) {
      Waypoint end;
      end.setPosition(to.x, to.y, Waypoint::kNormal);
      chase.edges[1]->setEndWaypoint(end);
      chase.edges[2]->setStartWaypoint(end);
    }
    engaged = 0;
    return;
  }
  if (outOfRangeReaction == kGoThere) {
    popReactionPlanOnTop();
    pushReactionPlanTo(to.x, to.y, 0, 0, 1);
    aimMode = kNoAim;
    engaged = 0;
  } else if (outOfRangeReaction == kTakeSplit || outOfRangeReaction == kTakeSplitToThere) {
    Plan* split = findTeamSplit(outOfRangeSplitName);
    // Without the named split, the function leaves both the plans and engaged unchanged.
    if (split == nullptr) return;
    popReactionPlanOnTop();
    if (outOfRangeReaction == kTakeSplit)
      pushSplitPlan(split, 0, 0, 1);
    else
      pushSplitPlanTo(split, to.x, to.y, 0, 0, 1);
    engaged = 0;
  }
}

// Acts on the noise fields that noticeShot fills. The unit stops being unaware even if it does
// nothing further, and a live target takes precedence over any noise.
void Player::reactToHeardNoise() {
  unaware = 0;
  if (liveTarget() != nullptr) return;
  // A running reaction gives way only to a noise from sight by another unit. If its source is unit
  // 7, a sight noise from 7 is ignored and one from 9 goes on to the setting below, while a plain
  // noise is ignored from either.
  if (plans.count() >= 2 && isReactionPlan(*getCurrentPlan())) {
    if (noiseFromSight == 0 || getCurrentPlan()->reactionSourceId == heardUnitId) return;
  }
  if (hearReaction == kGoThere) {
    popReactionPlanOnTop();
    pushReactionPlanTo(heardX, heardY, 0, 1, 0)->reactionSourceId = heardUnitId;
    sightReaction = 1;
    aimMode = kNoAim;
  } else if (hearReaction == kTakeSplit) {
    // The unit is already walking this split, and pushing it again would start it over.
    if (isOnSplitNamed(hearSplitName)) return;
    Plan* split = findTeamSplit(hearSplitName);
    if (split == nullptr) return;
    popReactionPlanOnTop();
    pushSplitPlan(split, 0, 1, 0);
    // The split just pushed is now the current plan, so the id lands on it and the test at the top
    // can read it next time.
    getCurrentPlan()->reactionSourceId = heardUnitId;
  } else if (hearReaction == kTakeSplitToThere) {
    Plan* split = findTeamSplit(hearSplitName);
    if (split == nullptr) return;
    popReactionPlanOnTop();
    pushSplitPlanTo(split, heardX, heardY, 0, 1, 0);
    getCurrentPlan()->reactionSourceId = heardUnitId;
  } else if (hearReaction == kTurnToSource) {
    WorldState* world = VorskManager::getInstance() != nullptr
                            ? VorskManager::getInstance()->getCurrentWorld()
                            : nullptr;
    const WorldObject* source = world != nullptr ? world->getUnitById(heardUnitId) : nullptr;
    if (source != nullptr) {
      // Only the request is stored here. updateMovement applies the heading while the unit stands
      // still, and clears the request once it moves.
      turning = 1;
      const Vec2 to = source->getPosition();
      turnTarget = headingFromXY(to.x - m_position.x, to.y - m_position.y);
    }
  }
}

bool Player::isLookPointInView(const LookPoint& point) const {
  return hasLineOfSight(nullptr, true, point.secondHeight != 0, point.x, point.y);
}

// Tests the point up to twice. A visible point drops its flag. A point behind a low wall alone
// keeps secondHeight at 0 and must later be seen over that wall; one hidden even with low walls
// ignored gets 1, and later tests ignore low walls for it.
void Player::addLookPoint(float x, float y, std::uint8_t flag, std::int32_t watchTime) {
  LookPoint point;
  point.x = x;
  point.y = y;
  point.watchTime = watchTime;
  point.inView = hasLineOfSight(nullptr, true, false, x, y) ? 1 : 0;
  point.breachFlag = point.inView != 0 ? 0 : flag;
  point.secondHeight =
      point.inView == 0 && !hasLineOfSight(nullptr, true, true, x, y) ? 1 : 0;
  lookPoints.PushBack(point);
}

// Advances by one 32 ms update. The first point is watched while it is in view; otherwise the list
// is searched for a point that has come into view. breachTime measures the time since a point was
// last watched.
void Player::updateLookPoints() {
  if (lookPoints.IsEmpty()) {
    breachTime += kTickMs;
    return;
  }
  if (lookPoints[0].inView != 0) {
    breachTime = 0;
    lookPoints[0].watchTime -= kTickMs;
    // The point goes when its time falls below zero, not at zero: a watchTime of 64 passes through
    // 32 and 0 and is erased on the third update.
    if (lookPoints[0].watchTime < 0) {
      lookPoints.Erase(lookPoints.begin());
      if (playerData != nullptr) timeToAim += static_cast<float>(playerData->postBreachTTAPenalty);
    }
    return;
  }
  breachTime += kTickMs;
  if (liveTarget() != nullptr) return;
  for (std::int32_t i = 0; i < lookPoints.Count(); ++i) {
    if (!isLookPointInView(lookPoints[i])) continue;
    lookPoints[i].inView = 1;
    if (playerData != nullptr && breachTime > playerData->timeBetweenBreachChecks)
      noRotationPenalty = 1;
    // The point in view must be first, since the countdown above reads index 0. The displaced
    // point takes its slot, so the order of the list can change.
    std::swap(lookPoints[0], lookPoints[i]);
    return;
  }
}

// The list owns the reaction from here on, as removeReaction deletes it.
void Player::addReaction(OrderReaction* reaction) {
  if (reaction != nullptr) reactions.PushBack(reaction);
}

// Deletes only a reaction found in the list; any other pointer is left untouched. The return
// follows at once because the erase has shifted the indices.
void Player::removeReaction(OrderReaction* reaction) {
  for (std::int32_t i = 0; i < reactions.Count(); ++i) {
    if (reactions[i] != reaction) continue;
    reactions.Erase(reactions.begin() + i);
    delete reaction;
    return;
  }
}

// Compares addresses, so the same Order object must be passed, not an equal one.
bool Player::isHeldByReaction(const Order* order) const {
  for (const OrderReaction* reaction : reactions) {
    if (reaction->waitingOrder == order) return true;
  }
  return false;
}
