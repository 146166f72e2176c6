// A planning run through calcAITurn and calcAIStep on a small match: the step
// total, the runs that end early and what they leave behind, and a whole run
// that leaves the live match at its turn start with the turn file written.
#include <gtest/gtest.h>

#include <string>

#include <memory>

#include "engine/core/io/Stream.h"
#include "engine/files/MountManager.h"
#include "game/encounter/AIOccupancyGrid.h"
#include "game/encounter/EncounterSource.h"
#include "game/encounter/Trigger.h"
#include "platform/script/RandomGenerator.h"
#include "tests/game/ai/PlannerTestSupport.h"

namespace {

class CharonRunTest : public PlannerTest {
 protected:
  void SetUp() override {
    PlannerTest::SetUp();
    mounts = qvl::MountManager_c::Create();
    gameZone.setRect({0.0f, 0.0f, 800.0f, 400.0f});
    manager->turnStartTime = 0.0f;
    manager->turnEndTime = 4992.0f;
  }
  void TearDown() override {
    // The manager holds a raw pointer to the zone, which is a member of this fixture and is
    // destroyed with it.
    manager->setGameZone(nullptr);
    PlannerTest::TearDown();
  }
  // The units of the live match, which becomes the base world too.
  void placeUnits(int team1Count, int team2Count) {
    // The teams stand in two columns inside the zone, at x 60 and x 740, with units 100 apart: a
    // third one stands at y 260.
    for (int i = 0; i < team1Count; ++i) addUnit(world(), 60.0f, 60.0f + 100.0f * i, 1);
    for (int i = 0; i < team2Count; ++i) addUnit(world(), 740.0f, 60.0f + 100.0f * i, 2);
    // Stored only after both teams are placed, or the base world would lack units.
    manager->storeCurrentAsBase();
  }
  void buildGrid(bool withZone) {
    // The zone has to be set before the rebuild, since the cells come from it; without a zone the
    // grid exists but has no cells.
    manager->setGameZone(withZone ? &gameZone : nullptr);
    charon->rebuildGrid();
  }
  // Steps the run until it is done; the number of calcAIStep calls.
  int finish() {
    // The step that reports the end is not counted: three unfinished steps and a final one give 3.
    // The limit of 1000 keeps a run that never ends from hanging the test, so callers check
    // isDone() afterwards.
    int calls = 0;
    while (!charon->calcAIStep() && calls < 1000) ++calls;
    return calls;
  }
  static bool written(const char* path) {
    // A null stream means that nothing was written there; an open one is released again at once by
    // the temporary pointer.
    return std::unique_ptr<qvl::Stream_c>(openEncounterSource(path, false)) != nullptr;
  }

  qvl::MountManager_c* mounts = nullptr;
  Trigger gameZone{"gameZone"};
};

TEST_F(CharonRunTest, ARunThatCannotStartWritesNothingAndPutsTheVisingBack) {
  struct Case {
    const char* what;
    bool grid;
    bool zone;
    const char* load;
  };
  const Case cases[] = {
      // First: the planner has had no grid yet.
      {"no grid", false, false, nullptr},
      {"a grid without cells", true, false, nullptr},
      {"a turn file that is missing", true, true, "memory:charon/missing.enc"},
  };
  placeUnits(2, 2);
  for (const bool vising : {true, false}) {
    for (const Case& c : cases) {
      // Once a grid is built the planner keeps it, so the case without one runs only in the first
      // pass, with vising disabled.
      if (!c.grid && charon->getGrid() != nullptr) continue;
      if (c.grid) buildGrid(c.zone);
      manager->setDisableTurnVising(vising);
      // Each case has its own file, such as early_1_2.enc for the third case of the first pass, so
      // a file left by one cannot mislead the check of another.
      const std::string out = std::string("memory:charon/early_") + std::to_string(vising) + "_" +
                              std::to_string(&c - cases) + ".enc";
      EXPECT_EQ(charon->calcAITurn(c.load, out.c_str()), 0) << c.what;
      EXPECT_TRUE(charon->isDone()) << c.what;
      EXPECT_FALSE(written(out.c_str())) << c.what;
      // Run with both settings, so that a planner forcing one fixed value at the end would fail in
      // one of the passes.
      EXPECT_EQ(manager->isTurnVisingDisabled(), vising) << c.what;
    }
  }
}

TEST_F(CharonRunTest, AnEmptySideWritesTheTurnUnchanged) {
  placeUnits(2, 0);
  buildGrid(true);
  manager->setDisableTurnVising(false);
  // No steps are needed here either, but unlike a run that cannot start, this one still writes its
  // file.
  EXPECT_EQ(charon->calcAITurn(nullptr, "memory:charon/empty_side.enc"), 0);
  EXPECT_TRUE(charon->isDone());
  EXPECT_TRUE(written("memory:charon/empty_side.enc"));
  EXPECT_FALSE(manager->isTurnVisingDisabled());
}

TEST_F(CharonRunTest, TheStepTotalFollowsTheLevelAndTheSquads) {
  placeUnits(2, 3);
  buildGrid(true);
  // No level trigger: level 2, 3 + 22 + 2 x 2.
  EXPECT_EQ(charon->calcAITurn(nullptr, "memory:charon/level2.enc"), 29);
  EXPECT_EQ(charon->getLevel(), 2);
  // calcAITurn only sets the run up; the steps that follow carry it to its end.
  EXPECT_FALSE(charon->isDone());
  finish();
  EXPECT_TRUE(charon->isDone());
  EXPECT_TRUE(written("memory:charon/level2.enc"));
}

TEST_F(CharonRunTest, AWholeRunLeavesTheLiveMatchAtItsTurnStart) {
  placeUnits(2, 2);
  buildGrid(true);
  manager->setDisableTurnVising(false);
  manager->setCheckEndCons(true);
  charon->calcAITurn(nullptr, "memory:charon/whole.enc");
  // Taken after calcAITurn, so the comparison at the end covers the steps alone.
  const std::int32_t seedAtStart = Sim::gameRandom().getSeed();
  EXPECT_TRUE(manager->isTurnVisingDisabled());
  const int calls = finish();
  // Guards against a run that ends early and would leave the match untouched for that reason.
  EXPECT_GT(calls, 5);
  EXPECT_TRUE(charon->isDone());
  EXPECT_TRUE(written("memory:charon/whole.enc"));
  EXPECT_FALSE(manager->isTurnVisingDisabled());
  EXPECT_EQ(manager->playbackTime, 0.0f);
  EXPECT_FALSE(manager->playing);
  EXPECT_FALSE(manager->isGameOver());
  EXPECT_EQ(Sim::gameRandom().getSeed(), seedAtStart);
  // A step after the end changes nothing.
  EXPECT_TRUE(charon->calcAIStep());
}

TEST_F(CharonRunTest, TheNearestEnemyIsAliveAndOfAnotherTeam) {
  Player* unit = addUnit(world(), 100, 100, 2);
  Player* mate = addUnit(world(), 105, 100, 2);
  Player* dead = addUnit(world(), 110, 100, 1);
  Player* far = addUnit(world(), 300, 100, 1);
  Player* near = addUnit(world(), 200, 100, 3);
  dead->alive = 0;
  // The mate at distance 5 and the dead enemy at 10 are both nearer but do not count. Of the
  // living enemies the one at 100 beats the one at 200, and team 3 is as much an enemy as team 1.
  EXPECT_EQ(Charon::findNearestEnemy(world(), *unit), near);
  near->alive = 0;
  EXPECT_EQ(Charon::findNearestEnemy(world(), *unit), far);
  far->alive = 0;
  // With only the mate left alive there is no enemy to find, and the answer is null.
  EXPECT_EQ(Charon::findNearestEnemy(world(), *unit), nullptr);
  (void)mate;
}

}  // namespace
