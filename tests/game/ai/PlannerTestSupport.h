// A match for the planner's tests: units of a test type placed in the
// current world (or in a world of the test's own), one-waypoint plans and
// plans that walk to a point, and candidate records built from them.
#pragma once

#include <memory>
#include <vector>

#include "game/ai/Charon.h"
#include "game/ai/ConsoleRegistration.h"
#include "game/ai/UnitCandidates.h"
#include "game/match/console/ConsoleRegistration.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/Waypoint.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "tests/game/support/MatchTestSupport.h"

class PlannerTest : public MatchTest {
 protected:
  void SetUp() override {
    Con::registerGameAiEntries();
    Con::registerGameMatchConsoleEntries();
    MatchTest::SetUp();
    data = new PlayerData;
    data->name = StringTable::insert("PlannerTestUnit");
    ASSERT_TRUE(data->registerObject());
    charon = manager->getCharon();
  }
  void TearDown() override {
    manager->flushDeletedObjects();
    MatchTest::TearDown();
    data->deleteObject();
  }

  Player* addUnit(WorldState& into, float x, float y, int team) {
    auto* unit = new Player(data, "");
    unit->setId(nextId++);
    unit->setTeam(team);
    unit->setPosition(x, y);
    unit->setBasePlan(PlanEditor::newPlanAt(x, y));
    into.addUnit(unit);
    return unit;
  }
  static Plan* walkPlan(Vec2 from, Vec2 to) {
    Plan* plan = PlanEditor::newPlanAt(from.x, from.y);
    plan->addWaypoint(to.x, to.y, 0.0f, Waypoint::kNormal, true);
    return plan;
  }
  static std::unique_ptr<UnitCandidates> candidates(const Player& unit, std::vector<Plan*> plans) {
    auto record = std::make_unique<UnitCandidates>();
    record->unitId = unit.getId();
    record->plans = std::move(plans);
    return record;
  }

  PlayerData* data = nullptr;
  Charon* charon = nullptr;
  int nextId = 100;
};
