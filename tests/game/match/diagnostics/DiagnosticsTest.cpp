/*
 * Drives script console commands that report on a match and compares the text they return with
 * hashes taken directly from the world or with literal strings. The fixture registers the console
 * entries before the base set-up runs, so the commands exist by the time a test calls them through
 * Con::executef. The tests change the world, the clock or the manager and then ask again; the log
 * test also steps the match and reads back the file written meanwhile.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "game/encounter/WallBlock.h"
#include "game/encounter/WallSet.h"
#include "game/encounter/WorldObject.h"
#include "game/encounter/WorldState.h"
#include "game/match/console/ConsoleRegistration.h"
#include "game/match/diagnostics/ConsoleRegistration.h"
#include "game/match/diagnostics/EncounterFileHash.h"
#include "platform/script/Console.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

class DiagnosticsTest : public MatchTest {
 protected:
  void SetUp() override {
    Con::registerGameMatchDiagnosticsEntries();
    Con::registerGameMatchConsoleEntries();
    MatchTest::SetUp();
  }
};

TEST_F(DiagnosticsTest, TheWorldHashIsTheSimulationHashInSixteenHexDigits) {
  auto* object = new WorldObject;
  object->setId(4);
  world().getObjects().push_back(object);
  const std::string hash = Con::executef("worldStateHash");
  EXPECT_EQ(hash.size(), 16u);
  EXPECT_EQ(hash, formatEncounterHash(world().simulationHash()));
  // The clock counts towards the hash: no object changes here, yet the text must differ.
  manager->playbackTime = 32.0f;
  EXPECT_NE(std::string(Con::executef("worldStateHash")), hash);
}

TEST_F(DiagnosticsTest, TheSummaryCountsWallsObjectsAndUnits) {
  auto* wall = new WallBlock;
  wall->setRect({0.0f, 0.0f, 40.0f, 8.0f});
  world().getWalls()->addWall(wall);
  world().getObjects().push_back(new WorldObject);
  world().getObjects().push_back(new WorldObject);
  EXPECT_EQ(std::string(Con::executef("worldStateSummary")), "walls=1 objects=2 units=0");
}

TEST_F(DiagnosticsTest, WithoutAWorldOrAMatchTheTextsAreEmpty) {
  manager->setCurrentWorld(nullptr);
  EXPECT_EQ(std::string(Con::executef("worldStateHash")), "");
  manager->deleteObject();
  manager = nullptr;
  EXPECT_EQ(std::string(Con::executef("worldStateSummary")), "");
  // A registered manager is put back so the fixture does not end with a null one.
  manager = new VorskManager;
  ASSERT_TRUE(manager->registerObject());
}

TEST_F(DiagnosticsTest, TheTickHashLogHoldsEachTickSimulatedWhileLoggingIsOn) {
  const std::string path = ::testing::TempDir() + "tick_hashes.log";
  ASSERT_EQ(std::string(Con::executef("openTickHashLog", path)), "1");
  manager->step(2, false);  // logging is off: nothing written
  Con::executef("setTickHashLogging", "1");
  manager->step(1, false);
  // Taken right after the step, this is the state at the end of tick 3. Two ticks ran before
  // logging began, and the log numbers ticks from the match's start, so its first line starts with
  // 3.
  const std::string third = formatEncounterHash(world().simulationHash());
  manager->step(1, false);
  const std::string fourth = formatEncounterHash(world().simulationHash());
  Con::executef("setTickHashLogging", "0");
  manager->step(1, false);
  std::stringstream text;
  text << std::ifstream(path).rdbuf();
  EXPECT_EQ(text.str(), "3 " + third + "\n4 " + fourth + "\n");

  // A new log replaces the old one; a log that cannot be written is refused.
  ASSERT_EQ(std::string(Con::executef("openTickHashLog", path)), "1");
  EXPECT_EQ(std::string(Con::executef("openTickHashLog", ::testing::TempDir() + "no/such/folder/log")), "0");
  // The refused open also ends the log opened before it: the tick stepped here reaches no file,
  // and the one at path stays as empty as its reopening left it.
  Con::executef("setTickHashLogging", "1");
  manager->step(1, false);
  Con::executef("setTickHashLogging", "0");
  std::stringstream after;
  after << std::ifstream(path).rdbuf();
  EXPECT_EQ(after.str(), "");
  std::remove(path.c_str());
}

}  // namespace
