// At the start of a turn a unit that holds a target takes its engagement
// lists again from the orders still ahead of it on its plan.
#include <cmath>

#include "game/match/VorskManager.h"
#include "game/orders/EngagementOrders.h"
#include "game/orders/PathEdge.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/units/Player.h"

namespace {

// The first ticks of a turn count as its start.
constexpr float kTurnStartWindow = 100.0f;
constexpr float kDefaultTurnLength = 5000.0f;

// The time within the turn: reduced by whole turn lengths until it is at
// most one turn length.
float timeInTurn(const VorskManager& match) {
  float length = match.turnEndTime - match.turnStartTime;
  if (!(length > 0.0f)) length = kDefaultTurnLength;
  float time = match.playbackTime;
  if (time > length) {
    time = std::fmod(time, length);
    if (time == 0.0f) time = length;
  }
  return time;
}

}  // namespace

void Player::takeEngagementListsAtTurnStart(const VorskManager& match) {
  if (plans.isEmpty() || timeInTurn(match) >= kTurnStartWindow) return;
  Plan* plan = getCurrentPlan();
  PlanProgress* progress = getCurrentPlanProgress();
  if (progress->edgeIndex >= 0 && progress->edgeIndex < plan->edges.Count()) {
    if (const PathEdge* path = asPathEdge(plan->edges[progress->edgeIndex]))
      progress->fraction = path->fractionAt(m_position.x, m_position.y);
  }
  qvl::Vector_c<Order*> orders;
  plan->collectOrdersOfType(COSOrder::kTypeCode, orders, true, progress, false, false, nullptr);
  if (!orders.IsEmpty()) sightReaction = 0;
  orders.RemoveAll();
  plan->collectOrdersOfType(IgnoreEnemyOrder::kTypeCode, orders, true, progress, false, false,
                            nullptr);
  for (const Order* order : orders) ignoreUnit(static_cast<const IgnoreEnemyOrder*>(order)->unitId);
  orders.RemoveAll();
  plan->collectOrdersOfType(IgnoreZoneOrder::kTypeCode, orders, true, progress, false, false,
                            nullptr);
  for (const Order* order : orders)
    ignoreZoneIds.PushBack(static_cast<const IgnoreZoneOrder*>(order)->triggerName);
}
