// A unit walking its plan through the world step: the plan gives the
// destination and the orders on the way, the unit tick moves it, and the same
// start gives the same walk every time.
#include <gtest/gtest.h>

#include <vector>

#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/orders/MovementOrders.h"
#include "platform/script/ScriptInterpreter.h"
#include "tests/game/orders/PlanUnitSupport.h"

namespace {

class PlanWalkTest : public PlanUnitTest {
 protected:
  void SetUp() override {
    PlanUnitTest::SetUp();
    script::InitInterpreter();
    data.standRunSpeed = 3.0f;
    data.duckRunSpeed = 1.5f;
    data.visAngle = 70.0f;
    auto* zone = new Trigger(StringTable::insert("gameZone"));
    zone->setRect({0.0f, 0.0f, 1000.0f, 1000.0f});
    manager->getEncounter()->addTrigger(zone);
    manager->setGameZone(zone);
  }

  // The positions of one walk, a tick at a time, until the plan is finished.
  std::vector<Vec2> walk(int maxTicks) {
    world().clearUnits();
    manager->playbackTime = 0.0f;
    Plan* plan = new Plan;
    plan->addWaypoint(100.0f, 100.0f, 0.0f, Waypoint::kNormal, false);
    plan->addWaypoint(300.0f, 100.0f, 96.0f, Waypoint::kNormal, false);
    addStack(plan->edges[1], -1.0f, 0.5f, {new DuckOrder});
    Player* unit = addUnit(1, 1, 0.0f, 0.0f, plan);
    unit->startPlan();
    std::vector<Vec2> positions;
    for (int i = 0; i < maxTicks && unit->getCurrentPlanProgress()->finished == 0; ++i) {
      world().step();
      manager->playbackTime += 32.0f;
      positions.push_back(unit->getPosition());
      if (unit->getPosition().x < 200.0f) {
        EXPECT_EQ(unit->stance, Player::kStanding) << i;
      }
    }
    last = unit;
    return positions;
  }

  Player* last = nullptr;
};

TEST_F(PlanWalkTest, AUnitWalksItsPlanToTheEndAndWaitsThere) {
  const std::vector<Vec2> positions = walk(400);
  ASSERT_FALSE(positions.empty());
  EXPECT_EQ(last->getCurrentPlanProgress()->finished, 1);
  EXPECT_EQ(positions.back().x, 300.0f);
  EXPECT_EQ(positions.back().y, 100.0f);
  EXPECT_EQ(last->stance, Player::kDucking);
  EXPECT_EQ(last->moving, 0);
  // Ducking from the middle on slows the unit: the second half of the leg
  // takes more ticks than the first.
  int before = 0;
  int after = 0;
  for (const Vec2& p : positions) {
    if (p.x < 200.0f) ++before;
    if (p.x >= 200.0f && p.x < 300.0f) ++after;
  }
  EXPECT_GT(after, before + 20);
  // Arrived, the unit stands through the wait at the end.
  const std::size_t n = positions.size();
  ASSERT_GE(n, 4u);
  EXPECT_EQ(positions[n - 4].x, 300.0f);
}

TEST_F(PlanWalkTest, TheSameStartGivesTheSameWalk) {
  const std::vector<Vec2> first = walk(400);
  const std::vector<Vec2> second = walk(400);
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].x, second[i].x) << i;
    EXPECT_EQ(first[i].y, second[i].y) << i;
  }
}

}  // namespace
