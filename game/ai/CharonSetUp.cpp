// Step 0 of a planning run: the turn file is loaded and the match put at its
// turn start with the turn-boundary orders; the run takes its own copy of the
// world with the living units of both teams, gives each unit its initial
// candidates, and reads the objective and the level from the encounter.
#include <memory>
#include <string>

#include "game/ai/Charon.h"
#include "game/campaign/TutorialManager.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/orders/AimOrders.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/PlanSelection.h"
#include "game/orders/Waypoint.h"
#include "game/units/Player.h"
#include "platform/os/DebugLog.h"
#include "platform/script/RandomGenerator.h"

namespace {

bool isTutorialRunning() {
  const TutorialManager_c* tutorial = getTutorialManager();
  return tutorial != nullptr && tutorial->IsInTutorial();
}

// A new plan holding one waypoint at the point.
Plan* planAt(Vec2 at) { return PlanEditor::newPlanAt(at.x, at.y); }

// Puts the order at the plan's start (its first waypoint, time 0).
void addOrderAtStart(Plan& plan, Order* order) {
  PlanSelection start;
  start.setPlan(&plan);
  start.setEdge(plan.edges[0]);
  plan.addOrder(order, start, true);
}

Plan* aimPlan(Vec2 at, Vec2 enemy) {
  Plan* plan = planAt(at);
  addOrderAtStart(*plan, new MoveAimOrder2(enemy.x, enemy.y, false));
  return plan;
}

// Builds on aimPlan, so the aim order is at the start before the waypoint at the enemy's position
// is added.
Plan* closeInPlan(Vec2 at, Vec2 enemy) {
  Plan* plan = aimPlan(at, enemy);
  plan->addWaypoint(enemy.x, enemy.y, 0.0f, Waypoint::kNormal, false);
  return plan;
}

void removeDeadUnits(WorldState& world) {
  std::vector<WorldObject*>& units = world.getUnits();
  // Runs from the last index down, so that taking the current entry out of the list shifts only
  // entries already visited. Three units give 2, 1, 0; an empty list gives nothing.
  for (std::size_t n = units.size(); n-- > 0;) {
    auto* unit = dynamic_cast<Player*>(units[n]);
    if (unit == nullptr || unit->alive != 0) continue;
    world.detach(unit);
    unit->markLeftWorld();
    delete unit;
  }
}

}  // namespace

void Charon::setUpRun(VorskManager& match) {
  releaseRunLists();
  // The team lists hold plain pointers to units of the previous run's m_world, which is replaced
  // further down, so they are emptied first.
  m_team1.clear();
  m_team2.clear();
  m_team2Ids.clear();
  m_subStep = 0;
  // While this is 0, solve() keeps calling searchStep(); the search sets it once its last unit is
  // planned, and the final phase follows.
  m_lastSearchStep = 0;

  // Read before the load, which can change the match's turn times, and written back before the
  // seek to the turn start.
  const float turnStart = match.turnStartTime;
  const float turnEnd = match.turnEndTime;
  if (!isTutorialRunning() && m_inputName != nullptr) {
    std::string error;
    WorldState* loaded = match.loadEncounterFile(m_inputName, true, &error);
    if (loaded == nullptr) {
      os::debugLogLine("calcAITurn: %s cannot be loaded: %s", m_inputName, error.c_str());
      endRun();
      return;
    }
    match.resetForLoad(true, loaded);
  }
  match.turnStartTime = turnStart;
  match.turnEndTime = turnEnd;
  match.goToTurnStart();
  match.turnBoundaryStuff(true);
  // A tutorial gets the turn-boundary orders but no planning: m_totalSteps is still 0 here, so
  // calcAITurn returns 0.
  if (isTutorialRunning()) {
    endRun();
    return;
  }
  // The simulations of the run draw the generator; the match gets it back
  // as the load and the seek left it.
  m_savedSeed = Sim::gameRandom().getSeed();
  // From here on endRun() puts the seed back; the earlier exits leave the generator alone.
  m_seedSaved = true;

  m_world = std::make_unique<WorldState>();
  if (WorldState* live = match.getCurrentWorld()) live->copyTo(*m_world);
  removeDeadUnits(*m_world);
  for (WorldObject* object : m_world->getUnits()) {
    auto* unit = dynamic_cast<Player*>(object);
    if (unit == nullptr || unit->isOutOfPlay()) continue;
    if (unit->getTeam() == 2) {
      m_team2.push_back(unit);
      m_team2Ids.push_back(unit->getId());
    } else if (unit->getTeam() == 1) {
      m_team1.push_back(unit);
    } else {
      continue;
    }
    unit->plans.releaseAll();
  }

  if (m_team1.empty() || m_team2.empty()) {
    // Nothing to plan against: the turn goes out as it is.
    if (m_outputName != nullptr) match.saveCurrentTurn(m_outputName, "");
    endRun();
    return;
  }

  // With three team-2 units and two team-1 units this gives three records of three plans and two
  // records of two, as only team 2 gets the closing-in plan.
  addInitialCandidates(m_team2, true, m_team2Initial);
  addInitialCandidates(m_team1, false, m_team1Initial);
  chooseObjective(match);
  chooseLevel(match);
  m_progress = 0;
  m_step = 0;
  startNextStep();
}

// Adds one record per unit, in the order of the units. The plan with a single waypoint comes first
// and is there even when no enemy is found.
void Charon::addInitialCandidates(const std::vector<Player*>& units, bool closeIn,
                                  CandidateList& output) {
  for (Player* unit : units) {
    auto record = std::make_unique<UnitCandidates>();
    record->unitId = unit->getId();
    const Vec2 at = unit->getPosition();
    record->plans.push_back(planAt(at));
    if (const Player* enemy = findNearestEnemy(*m_world, *unit)) {
      const Vec2 there = enemy->getPosition();
      record->plans.push_back(aimPlan(at, there));
      if (closeIn) record->plans.push_back(closeInPlan(at, there));
    }
    output.push_back(std::move(record));
  }
}

// Killing is the default, and without an AI type it stays and the units keep their aiTargetName
// and aiStance. The defend flag is tested before penetrate, so it wins when both are set.
void Charon::chooseObjective(VorskManager& match) {
  static const StringTableEntry kTargetZone = StringTable::insert("targetZone");
  Trigger* zone = match.findTriggerByName(kTargetZone);
  if (zone == nullptr) os::debugLogLine("didn't find the target trigger!");
  m_objectives[0] = {AIObjective::kDefend, zone, 0};
  m_objectives[1] = {AIObjective::kKill, nullptr, 0};
  m_objectives[2] = {AIObjective::kPenetrate, zone, 0};
  m_activeObjective = &m_objectives[1];

  const AIType* type = getAIType();
  if (type == nullptr) return;
  if (type->defend)
    m_activeObjective = &m_objectives[0];
  else if (type->penetrate)
    m_activeObjective = &m_objectives[2];
  for (WorldObject* object : m_world->getUnits()) {
    auto* unit = dynamic_cast<Player*>(object);
    if (unit == nullptr) continue;
    const bool team1 = unit->getTeam() == 1;
    if (type->defend) {
      unit->aiTargetName = kTargetZone;
      unit->aiStance = team1 ? 1 : 2;
    } else if (type->penetrate) {
      unit->aiTargetName = kTargetZone;
      unit->aiStance = team1 ? 2 : 1;
    } else {
      unit->aiStance = 3;
    }
  }
}

void Charon::chooseLevel(VorskManager& match) {
  static const char* const kLevelTriggers[] = {"ailevel_1", "ailevel_2", "ailevel_3", "ailevel_4",
                                               "ailevel_5"};
  const auto team1 = static_cast<std::int32_t>(m_team1.size());
  const auto team2 = static_cast<std::int32_t>(m_team2.size());
  m_level = 2;
  // Steps 2 and 6 each plan every team-1 unit and step 4 every team-2 unit, one per call, hence 2
  // * team1 + team2. Four team-1 and three team-2 units give 3 + 22 + 8 = 33.
  m_totalSteps = team2 + 22 + 2 * team1;
  // The lowest level whose trigger exists wins: ailevel_2 and ailevel_4 together give 2, as does
  // having none.
  for (std::int32_t level = 1; level <= 5; ++level) {
    if (match.findTriggerByName(StringTable::insert(kLevelTriggers[level - 1])) != nullptr) {
      m_level = level;
      break;
    }
  }
  // Level 1 plans only team 2, so the size of team 1 drops out: three team-2 units give 21.
  if (m_level == 1) m_totalSteps = team2 + 18;
}
