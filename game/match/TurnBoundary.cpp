// The turn boundary: the plans of the units the match does not keep are cut
// where the units stand, and every alive unit's first plan is made to
// restart from its unit's place in the next turn.
#include <cstdint>

#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/orders/Order.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanFlowOrders.h"
#include "game/orders/PlanProgress.h"
#include "game/units/Player.h"

namespace {

bool shouldCut(const Player& unit, bool keepOwnSide, std::int32_t activeTeam) {
  if (keepOwnSide) {
    if (unit.getTeam() == 1) return true;
    return unit.getTeam() == 2 && !unit.isOutOfPlay();
  }
  if (unit.getTeam() == activeTeam && unit.sideUnit == 0) return false;
  return unit.sideShowPlan == 0;
}

// Takes the place of the plan's turn-wait order at time t as its turn
// boundary; false when the plan holds none.
bool restoreTurnBoundaryAt(Plan& plan, float t) {
  qvl::Vector_c<Order*> found;
  qvl::Vector_c<PlanSelection*> places;
  plan.collectOrdersOfType(Order::kTurnWaitCode, found, false, nullptr, false, true, &places);
  bool restored = false;
  for (std::int32_t i = 0; i < found.Count(); ++i) {
    const TurnWaitOrder* wait = asTurnWaitOrder(found[i]);
    if (!restored && wait != nullptr && wait->time == t && i < places.Count()) {
      plan.turnBoundary.assign(*places[i]);
      restored = true;
    }
  }
  for (PlanSelection* place : places) delete place;
  return restored;
}

}  // namespace

void VorskManager::cutOpponentPlans(bool keepOwnSide) {
  if (m_currentWorld == nullptr) return;
  for (WorldObject* object : m_currentWorld->getUnits()) {
    auto* unit = static_cast<Player*>(object);
    if (!shouldCut(*unit, keepOwnSide, activeTeam)) continue;
    Plan* plan = unit->getFirstPlan();
    PlanProgress* progress = unit->getFirstPlanProgress();
    if (plan == nullptr || progress == nullptr) continue;
    const Vec2 at = unit->getEffectivePosition();
    plan->cutOffAfter(*progress, at.x, at.y);
  }
}

void VorskManager::turnBoundaryStuff(bool restoreTimed) {
  if (m_currentWorld == nullptr) return;
  if (!m_dontDeleteOppPlans) cutOpponentPlans(restoreTimed);
  const std::int32_t boundary = static_cast<std::int32_t>(playbackTime);
  for (WorldObject* object : m_currentWorld->getUnits()) {
    auto* unit = static_cast<Player*>(object);
    if (unit->alive == 0) continue;
    Plan* plan = unit->getFirstPlan();
    PlanProgress* progress = unit->getFirstPlanProgress();
    if (plan == nullptr || progress == nullptr) continue;
    if (restoreTimed && restoreTurnBoundaryAt(*plan, playbackTime)) continue;
    plan->addTBO(*progress, boundary);
  }
}
