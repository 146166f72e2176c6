// The scripts' plan entries: they write and read unit plans either in the
// encounter a ScriptEncounter holds (when the encounter argument names one)
// or in the live match's current world. An entry whose unit or plan is
// missing does nothing, returns its empty value and writes one line naming
// itself and the argument to the debug log.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "game/ai/Charon.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/Geometry.h"
#include "game/encounter/PlanEntryLookup.h"
#include "game/encounter/ScriptEncounter.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WorldLookups.h"
#include "game/encounter/WorldState.h"
#include "game/sim/ConsoleTable.h"
#include "game/match/VorskManager.h"
#include "game/match/console/ConsoleRegistration.h"
#include "game/orders/AimOrders.h"
#include "game/orders/EngagementOrders.h"
#include "game/orders/MovementOrders.h"
#include "game/orders/Order.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanFlowOrders.h"
#include "game/orders/PlanProgress.h"
#include "game/orders/UnitStateOrders.h"
#include "game/orders/WaypointEdge.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/script/Console.h"

CONSOLE_FILE(Con::registerPlanConsoleFunctions);

namespace {

// The step of the placement search towards the zone's centre.
constexpr float kPlaceSearchStep = 50.0f;

// True when every argument from first to last reads as a finite number;
// otherwise logs the first that does not.
bool finiteArguments(const char** argv, int first, int last) {
  for (int i = first; i <= last; ++i) {
    if (!std::isfinite(Con::toFloat(argv[i]))) {
      logConsoleRefusal(argv[0], std::string(argv[i]) + " is not a finite number");
      return false;
    }
  }
  return true;
}

const char* noUnitText() {
  return pointText(-1.0f, -1.0f);
}

// The unit an entry names: in the held encounter of the ScriptEncounter the
// encounter argument names, else in the live match's current world.
Player* findUnit(const char* function, ScriptEncounter* held, const char* unitText) {
  const std::int32_t id = Con::toInt(unitText);
  Player* unit = nullptr;
  if (held != nullptr) {
    unit = held->getEncounter() != nullptr ? held->getEncounter()->findUnitById(id) : nullptr;
  } else {
    unit = findPlayerInCurrentWorld(id);
  }
  if (unit == nullptr) logConsoleRefusal(function, std::string("no unit ") + unitText);
  return unit;
}

Player* findUnit(const char* function, const char* encounterText, const char* unitText) {
  return findUnit(function, findScriptEncounter(encounterText), unitText);
}

// The unit's plan (the first on its plan stack); logged when there is none.
Plan* planOf(const char* function, Player* unit, const char* unitText) {
  Plan* plan = unit != nullptr ? unit->getFirstPlan() : nullptr;
  if (unit != nullptr && plan == nullptr) {
    logConsoleRefusal(function, std::string("unit ") + unitText + " has no plan");
  }
  return plan;
}

Plan* findPlan(const char* function, ScriptEncounter* held, const char* unitText) {
  return planOf(function, findUnit(function, held, unitText), unitText);
}

// The nearest position the placement accepts: the point itself when it
// passes, else the placement search from it towards the zone's centre. A
// ScriptEncounter's encounter tests only its "gameZone"; the live match its
// game zone and current world.
Vec2 makePosValidForMove(ScriptEncounter* held, float x, float y) {
  const Trigger* zone = nullptr;
  WorldState* world = nullptr;
  if (held != nullptr) {
    zone = held->getEncounter() != nullptr ? held->getEncounter()->findTriggerByName("gameZone")
                                           : nullptr;
  } else if (VorskManager* match = VorskManager::getInstance()) {
    zone = match->getGameZone();
    world = match->getCurrentWorld();
  }
  const bool placeable = world != nullptr ? world->isPointPlaceable(x, y, zone)
                                          : WorldState::isPointInPlacementZone(x, y, zone);
  if (zone == nullptr || placeable) return Vec2{x, y};
  float dx = zone->rect.x + zone->rect.width * 0.5f - x;
  float dy = zone->rect.y + zone->rect.height * 0.5f - y;
  const float length = std::sqrt(dx * dx + dy * dy);
  if (length > 0.0f) {
    dx /= length;
    dy /= length;
  }
  if (world != nullptr)
    return world->findPlaceablePoint(kPlaceSearchStep * dx, kPlaceSearchStep * dy, x, y);
  // Without a world the first finite point on the way is placeable.
  for (int step = 1; step <= WorldState::kPlaceSearchSteps; ++step) {
    const float px = x + kPlaceSearchStep * dx * static_cast<float>(step);
    const float py = y + kPlaceSearchStep * dy * static_cast<float>(step);
    if (WorldState::isPointInPlacementZone(px, py, nullptr)) return Vec2{px, py};
  }
  return Vec2{x, y};
}

// Adds ms to (or sets to ms) the wait of the plan's last edge when it is a
// waypoint edge, and trims the stacks beyond the new wait.
void changeTimeHere(Plan& plan, float ms, bool add) {
  WaypointEdge* last = plan.edges.IsEmpty() ? nullptr : asWaypointEdge(plan.edges.Back());
  if (last == nullptr) return;
  last->timeHere = add ? last->timeHere + ms : ms;
  last->trimStacksBeyond(nullptr);
}

// Places the order at the end of the plan.
void addOrderAtPlanEnd(Plan& plan, Order* order) {
  PlanSelection end;
  end.selectPlanEnd(&plan);
  plan.addOrder(order, end, false);
}

// The order a planAddOrder call names with its argument count (the function
// name included), or null for any other combination.
Order* buildNamedOrder(int argc, const char** argv) {
  const StringTableEntry name = StringTable::insert(argv[4]);
  const char** args = argv + 5;
  auto is = [name](const char* text) { return name == StringTable::insert(text); };
  if (is("TAWOrder") && argc == 8) {
    return new TAWOrder(Con::toInt(args[0]), Con::toBool(args[1]), Con::toBool(args[2]));
  }
  if (argc == 5) {
    if (is("DuckOrder")) return new DuckOrder;
    if (is("StandOrder")) return new StandOrder;
    if (is("EOSOrder")) return new EOSOrder;
    if (is("COSOrder")) return new COSOrder;
    if (is("CancelMoveAimOrder")) return new CancelMoveAimOrder;
    if (is("CancelSideStatusOrder")) return new CancelSideStatusOrder;
    if (is("ReactivateOrder")) return new ReactivateOrder;
  }
  if (argc == 6) {
    if (is("SetMaxTargetDistanceOrder"))
      return new SetMaxTargetDistanceOrder(Con::toFloat(args[0]));
    if (is("EOAOrder")) return new EOAOrder(Con::toBool(args[0]));
    if (is("CanGetBoxesOrder")) return new CanGetBoxesOrder(Con::toBool(args[0]));
    if (is("SetSpeedOrder")) return new SetSpeedOrder(Con::toFloat(args[0]));
    if (is("JoinGoActiveGroupOrder")) return new JoinGoActiveGroupOrder(Con::toInt(args[0]));
    if (is("MakeUntargetableOrder")) return new MakeUntargetableOrder(Con::toInt(args[0]) != 0);
  }
  if (is("MoveAimOrder2") && argc == 7) {
    return new MoveAimOrder2(Con::toFloat(args[0]), Con::toFloat(args[1]), false);
  }
  return nullptr;
}

// Cuts the plan at the unit's place; a plan left ending on a path edge gets
// a waypoint at that edge's end.
void cutOffAtUnit(Player& unit, Plan& plan) {
  PlanProgress* progress = unit.getFirstPlanProgress();
  if (progress == nullptr) return;
  const Vec2 at = unit.getEffectivePosition();
  plan.cutOffAfter(*progress, at.x, at.y);
  if (plan.edges.IsEmpty() || asWaypointEdge(plan.edges.Back()) != nullptr) return;
  const Waypoint& end = plan.edges.Back()->getEndWaypoint();
  WaypointEdge* stop = new WaypointEdge;
  stop->setStartWaypoint(end);
  plan.edges.PushBack(stop);
}

// The units of the held encounter, or of the live match's current world.
std::vector<Player*> unitsOf(ScriptEncounter* held) {
  std::vector<Player*> units;
  if (held != nullptr) {
    if (held->getEncounter() == nullptr) return units;
    for (EncounterPlayerEntry* entry : held->getEncounter()->getPlayerEntries()) {
      if (entry->unit != nullptr) units.push_back(entry->unit);
    }
    return units;
  }
  const WorldState* world = currentMatchWorld();
  if (world == nullptr) return units;
  for (WorldObject* object : world->getUnits()) {
    if (qvl::isTypeOf(*object->getClassIdAddress(), Player::s_classRecord)) {
      units.push_back(static_cast<Player*>(object));
    }
  }
  return units;
}

}  // namespace

Plan* findEntryPlan(const char* function, ScriptEncounter* held, const char* unitText) {
  return findPlan(function, held, unitText);
}

Vec2 planMakePosValidForMove(ScriptEncounter* held, float x, float y) {
  return makePosValidForMove(held, x, y);
}

// --- Reading plans and units --------------------------------------------------------

CONSOLE_FUNCTION(getNumberOfEdgesInPlan, std::int32_t, 3, 3, "(encounter, unit)") {
  const Plan* plan = findPlan(argv[0], findScriptEncounter(argv[1]), argv[2]);
  return plan != nullptr ? plan->edges.Count() : -1;
}

CONSOLE_FUNCTION(getCurrentPlanPos, const char*, 3, 3, "(encounter, unit)") {
  Plan* plan = findPlan(argv[0], findScriptEncounter(argv[1]), argv[2]);
  if (plan == nullptr || plan->edges.IsEmpty()) return noUnitText();
  const Waypoint& start = plan->edges.Back()->getStartWaypoint();
  return pointText(start.x, start.y);
}

CONSOLE_FUNCTION(getCurrentPlayerPos, const char*, 3, 3, "(encounter, unit)") {
  const Player* unit = findUnit(argv[0], argv[1], argv[2]);
  return unit != nullptr ? pointText(unit->getPosition().x, unit->getPosition().y) : noUnitText();
}

CONSOLE_FUNCTION(getUnitTargetId, std::int32_t, 3, 3, "(encounter, unit)") {
  const Player* unit = findUnit(argv[0], argv[1], argv[2]);
  if (unit == nullptr || unit->targetId == 0) return -1;
  return findUnitInCurrentWorld(unit->targetId) != nullptr ? unit->targetId : -1;
}

CONSOLE_FUNCTION(getUnitIdTeam, std::int32_t, 3, 3, "(encounter, unit)") {
  const Player* unit = findUnit(argv[0], argv[1], argv[2]);
  return unit != nullptr ? unit->getTeam() : -1;
}

CONSOLE_FUNCTION(planMakePosValidForMove, const char*, 4, 4, "(encounter, x, y)") {
  if (!finiteArguments(argv, 2, 3)) return "";
  const Vec2 valid = makePosValidForMove(findScriptEncounter(argv[1]), Con::toFloat(argv[2]),
                                         Con::toFloat(argv[3]));
  return pointText(valid.x, valid.y);
}

// (encounter, unit, x, y): a point to flee to from (x, y), a level's diagonal
// away in the middle of the widest gap between the headings of the enemies;
// "" when the unit has no enemy.
CONSOLE_FUNCTION(findEscapeRoute, const char*, 5, 5, "(encounter, unit, x, y)") {
  ScriptEncounter* held = findScriptEncounter(argv[1]);
  const Player* unit = findUnit(argv[0], held, argv[2]);
  if (unit == nullptr || !finiteArguments(argv, 3, 4)) return "";
  const float x = Con::toFloat(argv[3]);
  const float y = Con::toFloat(argv[4]);
  const Trigger* zone = nullptr;
  if (held != nullptr) {
    zone = held->getEncounter() != nullptr ? held->getEncounter()->findTriggerByName("gameZone")
                                           : nullptr;
  } else if (VorskManager* match = VorskManager::getInstance()) {
    zone = match->getGameZone();
  }
  const float diagonal =
      zone != nullptr
          ? std::sqrt(zone->rect.width * zone->rect.width + zone->rect.height * zone->rect.height)
          : 0.0f;
  std::vector<float> headings;
  for (const Player* other : unitsOf(held)) {
    if (other->getTeam() == unit->getTeam()) continue;
    Vec2 v{other->getPosition().x - x, other->getPosition().y - y};
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length > 0.0f) v = Vec2{v.x / length, v.y / length};
    const float h = headingFromVector(v);
    auto at = headings.begin();
    while (at != headings.end() && !(h < *at)) ++at;
    headings.insert(at, h);
  }
  if (headings.empty()) {
    logConsoleRefusal(argv[0], std::string("unit ") + argv[2] + " has no enemy");
    return "";
  }
  // Gap i lies between headings i and i + 1; the last closes the circle.
  // The widest wins, ties keeping the earlier.
  const std::size_t last = headings.size() - 1;
  std::size_t widest = 0;
  float widestGap = -1.0f;
  for (std::size_t i = 0; i <= last; ++i) {
    const float gap =
        i < last ? headings[i + 1] - headings[i] : 360.0f - (headings[last] - headings[0]);
    if (gap > widestGap) {
      widest = i;
      widestGap = gap;
    }
  }
  const float escape = widest == last
                           ? normaliseAngle180(headings[0] - widestGap / 2.0f)
                           : headings[widest] + (headings[widest + 1] - headings[widest]) / 2.0f;
  const Vec2 direction = headingToVectorNormalised(escape);
  return pointText(x + diagonal * direction.x, y + diagonal * direction.y);
}

// --- Writing plans -------------------------------------------------------------------

CONSOLE_FUNCTION(planAddTimeHere, void, 4, 4, "(encounter, unit, ms)") {
  if (!finiteArguments(argv, 3, 3)) return;
  if (Plan* plan = findPlan(argv[0], findScriptEncounter(argv[1]), argv[2])) {
    changeTimeHere(*plan, Con::toFloat(argv[3]), true);
  }
}

CONSOLE_METHOD(ScriptEncounter, planSetTimeHere, void, 4, 4, "(unit, ms)") {
  if (!finiteArguments(argv, 3, 3)) return;
  if (Plan* plan = findPlan(argv[0], object, argv[2])) {
    changeTimeHere(*plan, Con::toFloat(argv[3]), false);
  }
}

// (encounter, unit, x, y, mode): a waypoint at (x, y), or that far from the
// plan's end with mode "RELATIVE", moved to a valid position.
CONSOLE_FUNCTION(planAddWaypoint, void, 6, 6, "(encounter, unit, x, y, mode)") {
  if (!finiteArguments(argv, 3, 4)) return;
  ScriptEncounter* held = findScriptEncounter(argv[1]);
  Plan* plan = findPlan(argv[0], held, argv[2]);
  if (plan == nullptr) return;
  float x = Con::toFloat(argv[3]);
  float y = Con::toFloat(argv[4]);
  if (StringTable::insert(argv[5]) == StringTable::insert("RELATIVE")) {
    const WaypointEdge* end = plan->edges.IsEmpty() ? nullptr : asWaypointEdge(plan->edges.Back());
    if (end == nullptr) {
      logConsoleRefusal(argv[0], std::string("unit ") + argv[2] + ": the plan ends on no waypoint");
      return;
    }
    x += end->waypoint.x;
    y += end->waypoint.y;
  }
  const Vec2 target = makePosValidForMove(held, x, y);
  plan->addWaypoint(target.x, target.y, 0.0f, Waypoint::kNormal, false);
}

CONSOLE_METHOD(ScriptEncounter, planRemoveLastWaypoint, void, 3, 3, "(unit)") {
  Plan* plan = findPlan("planRemoveLastWaypoint", object, argv[2]);
  if (plan == nullptr || plan->edges.Count() <= 1) return;
  for (int i = 0; i < 2; ++i) {
    delete plan->edges.Back();
    plan->edges.SetCount(plan->edges.Count() - 1);
  }
}

// (encounter, unit, testOnly, order name, order arguments...): the named
// order, built from its arguments, at the end of the unit's plan; with
// testOnly it is built and dropped.
CONSOLE_FUNCTION(planAddOrder, void, 5, 8, "(encounter, unit, testOnly, orderName, args...)") {
  Plan* plan = findPlan(argv[0], findScriptEncounter(argv[1]), argv[2]);
  if (plan == nullptr || !finiteArguments(argv, 5, argc - 1)) return;
  Order* order = buildNamedOrder(argc, argv);
  if (order == nullptr) {
    logConsoleRefusal(argv[0], std::string(argv[4]) + " with " + std::to_string(argc - 5) +
                                   " arguments names no order");
    return;
  }
  if (Con::toBool(argv[3])) {
    delete order;
    return;
  }
  addOrderAtPlanEnd(*plan, order);
}

CONSOLE_FUNCTION(planCutOffAtEi, void, 3, 3, "(encounter, unit)") {
  Player* unit = findUnit(argv[0], argv[1], argv[2]);
  if (Plan* plan = planOf(argv[0], unit, argv[2])) cutOffAtUnit(*unit, *plan);
}

// (encounter, unit): the plan's own selection moves to its last turn-boundary
// order, then the plan is cut at the unit.
CONSOLE_FUNCTION(planCutOffPlanHere, void, 3, 3, "(encounter, unit)") {
  Player* unit = findUnit(argv[0], argv[1], argv[2]);
  Plan* plan = planOf(argv[0], unit, argv[2]);
  if (plan == nullptr) return;
  PlanProgress* progress = unit->getFirstPlanProgress();
  PlanSelection& own = plan->turnBoundary;
  if (progress != nullptr && progress->waiting != 0 && own.getOrder() != nullptr &&
      progress->waitingOrder == own.getOrder()) {
    progress->waitingOrder = nullptr;
  }
  own.setOrder(nullptr);
  bool found = false;
  for (std::int32_t e = plan->edges.Count() - 1; e >= 0 && !found; --e) {
    PlanEdge* edge = plan->edges[e];
    for (std::int32_t s = edge->stacks.Count() - 1; s >= 0 && !found; --s) {
      OrderStack* stack = edge->stacks[s];
      for (std::int32_t o = stack->orders.Count() - 1; o >= 0 && !found; --o) {
        if (stack->orders[o]->typeCode != Order::kTurnWaitCode) continue;
        own.setEdge(edge);
        own.setStack(stack);
        own.setOrder(stack->orders[o]);
        found = true;
      }
    }
  }
  cutOffAtUnit(*unit, *plan);
}

// (encounter, unit, datablock name): an ignore order at the end of the
// unit's plan for every enemy of that unit type, in list order.
CONSOLE_FUNCTION(planIgnoreAllUnitsOfType, void, 4, 4, "(encounter, unit, datablockName)") {
  ScriptEncounter* held = findScriptEncounter(argv[1]);
  Player* unit = findUnit(argv[0], held, argv[2]);
  Plan* plan = planOf(argv[0], unit, argv[2]);
  if (plan == nullptr) return;
  const StringTableEntry typeName = StringTable::insert(argv[3]);
  for (const Player* other : unitsOf(held)) {
    const PlayerData* data = other->getPlayerData();
    if (other->getTeam() != unit->getTeam() && data != nullptr && data->name == typeName) {
      addOrderAtPlanEnd(*plan, new IgnoreEnemyOrder(other->getId()));
    }
  }
}

// The point 1000 units from (x, y) along the computer opponent's facing
// choice for the unit there, looking towards (tx, ty): turned so that an edge
// of its view passes a wall corner of the current world. For a unit of a held
// encounter there is no world, so the point lies straight towards the target.
CONSOLE_FUNCTION(getIntelligentAngleFor, const char*, 7, 7, "(encounter, x, y, tx, ty, unit)") {
  ScriptEncounter* held = findScriptEncounter(argv[1]);
  const Player* unit = findUnit(argv[0], held, argv[6]);
  VorskManager* match = VorskManager::getInstance();
  Charon* planner = match != nullptr ? match->getCharon() : nullptr;
  if (unit == nullptr || planner == nullptr) return "";
  Vec2 origin;
  Vec2 target;
  if (!readFloatArgument(argv[0], argv[2], origin.x) ||
      !readFloatArgument(argv[0], argv[3], origin.y) ||
      !readFloatArgument(argv[0], argv[4], target.x) ||
      !readFloatArgument(argv[0], argv[5], target.y))
    return "";
  WorldState noWalls;
  WorldState* world = held == nullptr ? match->getCurrentWorld() : &noWalls;
  if (world == nullptr) world = &noWalls;
  const Vec2 point = planner->getGoodMoveAimTarget(*unit, *world, origin, target);
  return pointText(point.x, point.y);
}
