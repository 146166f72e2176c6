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
#include "game/orders/SpawnerOrder.h"
#include "game/orders/WaypointEdge.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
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

  void addUnit(std::int32_t id, std::int32_t team, float x, float y) {
    auto* unit = new Player(soldier, StringTable::empty());
    unit->setId(id);
    unit->setTeam(team);
    unit->setPosition(x, y);
    unit->pushPlan(VorskManager::makePlanAt(x, y));
    world().addUnit(unit);
  }

  // A group that spawns a unit of side 2 every 100 to 300 ms.
  void addSpawnerSplit(std::int32_t key, float x, float y) {
    Plan* split = VorskManager::makePlanAt(x, y);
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
  addUnit(1, 1, 100.0f, 100.0f);
  addUnit(2, 2, 300.0f, 120.0f);
  addSpawnerSplit(5, 200.0f, 200.0f);
  manager->turnStartTime = 2.0f * kTurn;
  manager->turnEndTime = 3.0f * kTurn;
  manager->firstSeed = 1234;
  Sim::gameRandom().setSeed(manager->firstSeed);
  manager->organiseNextFreeId();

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
  const std::map<float, std::uint64_t> straight = live;

  // Seeks forward, backward and within a tick, each landing on a tick.
  for (float target : {700.0f, 1900.0f, 650.0f, 1280.0f, 1500.0f, 1919.0f, 641.0f, 1300.0f}) {
    manager->goToTime(target);
    const float tick = 32.0f * std::floor(target / 32.0f);
    ASSERT_EQ(manager->playbackTime, tick) << target;
    EXPECT_EQ(hashNow(), straight.at(tick)) << target;
  }

  // Playing on from a seek gives the straight run's hashes tick by tick.
  manager->goToTime(1000.0f);
  live.clear();
  for (int turn = 0; turn < 2; ++turn) {
    manager->play();
    while (manager->playing) manager->tick();
  }
  ASSERT_EQ(live.size(), 29u);
  for (const auto& [time, hash] : live) EXPECT_EQ(hash, straight.at(time)) << time;
}

}  // namespace
