// Straight play against seeks from the snapshots: every tick gives the same
// world state hash, with units that spawn at random times (they draw from
// the game generator and take object ids).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/orders/OrderStack.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/SpawnerOrder.h"
#include "game/orders/WaypointEdge.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/script/Console.h"
#include "platform/script/RandomGenerator.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

constexpr float kTurn = 640.0f;

class SeekHashTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    soldier = new PlayerData;
    soldier->name = StringTable::insert("Soldier");
    ASSERT_TRUE(soldier->registerObject());
    manager->addPlayerData(soldier);
  }
  void TearDown() override {
    manager->clearSnapshots();
    world().clearUnits();
    manager->getSplits().clear();
    for (Plan* split : splits) split->release();
    MatchTest::TearDown();
    soldier->deleteObject();
  }

  // A unit of the side walking a route through the points.
  void addUnit(WorldState& world, std::int32_t id, std::int32_t team, float x, float y,
               std::initializer_list<Vec2> route) {
    auto* unit = new Player(soldier, StringTable::empty());
    unit->setId(id);
    unit->setTeam(team);
    unit->setPosition(x, y);
    Plan* plan = PlanEditor::newPlanAt(x, y);
    for (const Vec2& point : route) plan->addWaypoint(point.x, point.y, 0.0f, 0, false);
    unit->pushPlan(plan);
    world.addUnit(unit);
  }

  // A group that spawns a unit of side 2 every 100 to 300 ms.
  void addSpawnerSplit(std::int32_t key, float x, float y) {
    Plan* split = PlanEditor::newPlanAt(x, y);
    split->isSplit = 1;
    auto* stack = new OrderStack;
    stack->push(
        new SpawnerOrder(key, soldier->name, 2, true, 100.0f, 300.0f, nullptr, nullptr, nullptr));
    split->edges[0]->stacks.PushBack(stack);
    manager->getSplits().push_back(split);
    splits.push_back(split);
  }

  std::uint64_t hashNow() const { return manager->getCurrentWorld()->simulationHash(); }

  PlayerData* soldier = nullptr;
  std::vector<Plan*> splits;
};

TEST_F(SeekHashTest, StraightPlayAndSeeksFromSnapshotsHashAlikeEveryTick) {
  auto* base = new WorldState;
  addUnit(*base, 1, 1, 100.0f, 100.0f, {{400.0f, 100.0f}, {400.0f, 300.0f}, {100.0f, 300.0f}});
  addUnit(*base, 2, 2, 300.0f, 120.0f, {{300.0f, 400.0f}, {50.0f, 50.0f}});
  addSpawnerSplit(5, 200.0f, 200.0f);
  manager->setBaseWorld(base, true);
  manager->turnStartTime = 2.0f * kTurn;
  manager->turnEndTime = 3.0f * kTurn;
  manager->firstSeed = 1234;
  Sim::gameRandom().setSeed(manager->firstSeed);

  // The run-through of the two earlier turns, then the current turn played.
  std::map<float, std::uint64_t> live;
  manager->setTickHashObserver([&](float time, std::uint64_t hash) { live[time] = hash; });
  while (!manager->runThroughTurn()) {
  }
  ASSERT_EQ(manager->getSnapshots().size(), 2u);
  manager->play();
  while (manager->playing) manager->tick();
  ASSERT_EQ(manager->playbackTime, 3.0f * kTurn);
  ASSERT_EQ(live.size(), 60u);
  ASSERT_GT(world().countUnitsOfTeam(2), 3);
  const Vec2 walked = world().getUnitById(1)->getPosition();
  EXPECT_TRUE(walked.x != 100.0f || walked.y != 100.0f) << "the unit walks its route";
  const std::map<float, std::uint64_t> straight = live;

  // Seeks forward, backward, to the first turn and within a tick, each
  // landing on a tick.
  for (float target :
       {700.0f, 1900.0f, 650.0f, 100.0f, 1280.0f, 1500.0f, 1919.0f, 33.0f, 641.0f, 1300.0f}) {
    manager->goToTime(target);
    const float tick = 32.0f * std::floor(target / 32.0f);
    ASSERT_EQ(manager->playbackTime, tick) << target;
    EXPECT_EQ(hashNow(), straight.at(tick)) << target;
  }

  // Every turn boundary, thirty drawn times and a rewind.
  ParkMillerRandom draws(99);
  std::vector<float> targets = {640.0f, 1280.0f, 1920.0f};
  for (int i = 0; i < 30; ++i) targets.push_back(1920.0f * draws.nextUnit());
  for (float target : targets) {
    manager->goToTime(target);
    const float tick = 32.0f * std::floor(target / 32.0f);
    if (tick > 0.0f) {
      EXPECT_EQ(hashNow(), straight.at(tick)) << target;
    }
  }
  manager->goToTime(1500.0f);
  Con::executef("doRewind");
  ASSERT_EQ(manager->playbackTime, 1440.0f);
  EXPECT_EQ(hashNow(), straight.at(1440.0f));

  // Playing on from a seek gives the straight run's hashes tick by tick,
  // from the beginning as from a snapshot.
  for (float from : {0.0f, 1000.0f}) {
    manager->goToTime(from);
    live.clear();
    while (manager->playbackTime < 3.0f * kTurn) {
      manager->play();
      while (manager->playing) manager->tick();
    }
    ASSERT_EQ(live.size(),
              static_cast<std::size_t>((3.0f * kTurn - 32.0f * std::floor(from / 32.0f)) / 32.0f));
    for (const auto& [time, hash] : live) EXPECT_EQ(hash, straight.at(time)) << from << " " << time;
  }
}

}  // namespace
