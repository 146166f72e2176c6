// Planning one unit: its objective, its candidate plans to good places and
// the plan that holds where it stands and shoots, wrapped in the unit's
// candidate record.
#include <cmath>
#include <cstring>
#include <string>

#include "game/ai/Charon.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/orders/AimOrders.h"
#include "game/orders/MovementOrders.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/PlanSelection.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/os/DebugLog.h"

namespace {

// The side shots of an indirect-fire unit land this far either side of its target.
constexpr float kSideShotOffset = 30.0f;
// The unit type that fires a single shot only.
constexpr const char* kSingleShotType = "Devastator";

void logLine(const std::string& text) {
  if (os::debugLogEnabled()) os::debugLog((text + "\n").c_str());
}

// Places the orders at the plan's start, in the order given.
void addOrderAtStart(Plan& plan, Order* order) {
  PlanSelection start;
  start.setPlan(&plan);
  start.setEdge(plan.edges[0]);
  plan.addOrder(order, start, false);
}

bool isSingleShotType(const PlayerData* data) {
  return data != nullptr && data->displayName != nullptr &&
         std::strcmp(data->displayName, kSingleShotType) == 0;
}

// The first waypoint of a plan, when it has one.
bool firstWaypoint(const Plan* plan, Vec2& out) {
  if (plan == nullptr || plan->edges.IsEmpty()) return false;
  const Waypoint& first = plan->edges[0]->getStartWaypoint();
  out = {first.x, first.y};
  return true;
}

}  // namespace

void Charon::planUnit(const std::vector<Player*>& units, const CandidateList& opponents,
                      WorldState& world, std::int32_t wanted, std::int32_t budget,
                      std::int32_t scenarioLimit, bool coverSearch, CandidateList& output) {
  if (m_subStep < 0 || static_cast<std::size_t>(m_subStep) >= units.size()) return;
  Player* unit = units[static_cast<std::size_t>(m_subStep)];
  if (unit == nullptr) return;

  UnitObjective objective;
  objective.stance = unit->aiStance;
  objective.targetName = unit->aiTargetName;
  if (objective.targetName != nullptr && objective.targetName[0] != '\0') {
    VorskManager* manager = VorskManager::getInstance();
    objective.zone =
        manager != nullptr ? manager->findTriggerByName(objective.targetName) : nullptr;
    if (objective.zone == nullptr) {
      logLine(std::string("Could not find AI trigger: ") + objective.targetName);
      endRun();
      return;
    }
  }

  const bool indirect = unit->hasProjectileType1Or2();
  Vec2 target;
  const bool hasTarget = indirect && world.findIndirectFireTarget(*unit, target);

  std::vector<Plan*> plans = generateCandidates(unit->getId(), world, opponents, wanted, budget,
                                                scenarioLimit, coverSearch, objective);

  const Vec2 at = unit->getPosition();
  Plan* hold = PlanEditor::newPlanAt(at.x, at.y);
  if (indirect && hasTarget) {
    addOrderAtStart(*hold, new StandOrder);
    addOrderAtStart(*hold, new IndirectFireOrder(target.x, target.y));
    if (!isSingleShotType(unit->getPlayerData())) {
      float nx = target.y - at.y;
      float ny = -(target.x - at.x);
      const float length = std::sqrt(nx * nx + ny * ny);
      if (length > 0.0f) {
        nx /= length;
        ny /= length;
      }
      addOrderAtStart(*hold, new IndirectFireOrder(target.x - kSideShotOffset * nx,
                                                   target.y - kSideShotOffset * ny));
      addOrderAtStart(*hold, new IndirectFireOrder(target.x + kSideShotOffset * nx,
                                                   target.y + kSideShotOffset * ny));
    }
    addOrderAtStart(*hold, new DuckOrder);
  } else if (indirect) {
    logLine("Didn't find a punt!");
    addOrderAtStart(*hold, new DuckOrder);
  } else {
    // Aim where the nearest enemy is expected to come from: the start of its
    // first candidate, else the start of the first candidate listed.
    Vec2 expected;
    const Player* enemy = findNearestEnemy(world, *unit);
    const bool found = (enemy != nullptr &&
                        firstWaypoint(pickCandidate(opponents, enemy->getId(), 0), expected)) ||
                       (!opponents.empty() && !opponents[0]->plans.empty() &&
                        firstWaypoint(opponents[0]->plans[0], expected));
    if (found) {
      const Vec2 aim = getGoodMoveAimTarget(*unit, world, at, expected);
      addOrderAtStart(*hold, new MoveAimOrder2(aim.x, aim.y, false));
    }
  }
  plans.push_back(hold);

  auto record = std::make_unique<UnitCandidates>();
  record->unitId = unit->getId();
  record->plans = std::move(plans);
  output.push_back(std::move(record));
}
