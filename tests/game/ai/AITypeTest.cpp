// The AI types: their defaults, the project's own types, and picking one for
// the planner by name.
#include "game/ai/AIType.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "game/ai/Charon.h"
#include "game/ai/ConsoleRegistration.h"
#include "game/match/console/ConsoleRegistration.h"
#include "platform/os/DebugLog.h"
#include "platform/script/ConsoleVariables.h"
#include "platform/script/ScriptCompiler.h"
#include "platform/script/ScriptInterpreter.h"
#include "platform/script/Sim.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

// Checks AI types from their default weights, through the script that defines the project's own,
// to the one the planner currently holds. The fixture registers the console entries and runs
// script text; the tests then act through console calls and compare the planner's pointer with the
// object found by name. The logging variable is set during static initialization, before a test
// body runs, because one test compares the logged text.
const bool kDebugLogOn = ::setenv("VORSK_LOG", "1", 1) == 0;

class AITypeTest : public MatchTest {
 protected:
  // The console entries are registered before the base setup and the interpreter is started last,
  // so run() is for test bodies, after this has finished.
  void SetUp() override {
    Con::registerGameAiEntries();
    Con::registerGameMatchConsoleEntries();
    MatchTest::SetUp();
    script::InitInterpreter();
  }
  // A failed ASSERT leaves only this helper. The calling test carries on, so it still has to check
  // what the script was meant to create.
  void run(const std::string& source) {
    script::CompileError_s error;
    std::unique_ptr<CodeBlock> block = script::CompileScript(source, "test.cs", error);
    ASSERT_TRUE(block) << error.message;
    script::ExecuteBlock(std::move(block));
  }
  // Reads from the source tree's data directory, so the tests see the project's real script and
  // its weights must be changed together with the expected values.
  void runDataFile(const char* relative) {
    std::ifstream in(std::string(VORSK_SOURCE_DIR) + "/data/" + relative, std::ios::binary);
    ASSERT_TRUE(in) << relative;
    std::stringstream text;
    text << in.rdbuf();
    run(text.str());
  }
  AIType* find(const char* name) {
    // Starts as null so that a failed lookup gives the caller null.
    AIType* type = nullptr;
    Sim::findObject(name, type);
    return type;
  }
  AIType* current() { return manager->getCharon()->getAIType(); }
};

TEST_F(AITypeTest, AFreshTypeHoldsTheDefaultWeights) {
  struct Default {
    const char* name;
    float value;
  };
  const Default defaults[] = {
      {"killScore", 1.0f},
      {"deathScore", -1.2f},
      {"distanceMovedBonus", 0.0f},
      {"distanceMaxMove", 200.0f},
      {"closerToTargetGreenScore", 1.0f},
      {"penetrate", 0.0f},
      {"defend", 0.0f},
      {"SquareInPenetrationZone", 6.0f},
      {"PenetSquareFartherThanCurrentPos", -0.9f},
      {"PenetCloserSquareScore", 2.5f},
      {"PenetrateKillScoreEval", 1.0f},
      {"PenetrateDeathScoreEval", -1.2f},
      {"PenetrateActualPenetScore", 10.0f},
      {"AveragePenetDistMult", 0.01f},
      {"ClosestPenetDistMult", 0.02f},
      {"DefendKillScoreEval", 1.0f},
      {"DefendDeathScoreEval", -1.2f},
      {"DefendActualPenetScore", -10.0f},
      {"AverageDefendDistMult", -0.01f},
      {"ClosestDefendDistMult", -0.02f},
      {"DefendDontGoFartherThan", 100.0f},
  };
  AIType type;
  for (const Default& d : defaults) {
    SCOPED_TRACE(d.name);
    // The field must be known to exist before its value is compared: strtof gives 0 for text
    // without a number, which would match a default of 0 such as that of "defend".
    ASSERT_NE(AIType::staticClassRep()->findField(StringTable::insert(d.name)), nullptr);
    EXPECT_FLOAT_EQ(std::strtof(type.getDataField(d.name), nullptr), d.value);
  }
}

// "penetrate" is still set to 1 at the end, so isPenetrating has to take "defend" into account and
// not just return its own flag.
TEST_F(AITypeTest, DefendingWinsOverPenetrating) {
  AIType type;
  type.setDataField("penetrate", "1");
  EXPECT_TRUE(type.isPenetrating());
  type.setDataField("defend", "1");
  EXPECT_TRUE(type.isDefending());
  EXPECT_FALSE(type.isPenetrating());
}

// Weights a type does not change must keep their defaults: Hunter still has a deathScore of -1.2,
// and Careful a distanceMaxMove of 200 and a killScore of 1.
TEST_F(AITypeTest, TheProjectTypesRegisterInOrderWithTheirWeights) {
  runDataFile("ai/aitypes.cs");
  EXPECT_STREQ(Con::getVariable("$AITypes::count"), "2");
  EXPECT_STREQ(Con::getVariable("$AITypes::name0"), "Hunter");
  EXPECT_STREQ(Con::getVariable("$AITypes::name1"), "Careful");
  AIType* hunter = find("Hunter");
  AIType* careful = find("Careful");
  ASSERT_NE(hunter, nullptr);
  ASSERT_NE(careful, nullptr);
  EXPECT_FLOAT_EQ(hunter->distanceMovedBonus, 0.2f);
  EXPECT_FLOAT_EQ(hunter->distanceMaxMove, 250.0f);
  EXPECT_FLOAT_EQ(hunter->deathScore, -1.2f);
  EXPECT_FLOAT_EQ(careful->deathScore, -2.0f);
  EXPECT_FLOAT_EQ(careful->distanceMovedBonus, 0.0f);
  EXPECT_FLOAT_EQ(careful->distanceMaxMove, 200.0f);
  EXPECT_FLOAT_EQ(careful->killScore, 1.0f);
}

TEST_F(AITypeTest, SetAITypeFindsByNameOrIdAndKeepsTheTypeOnBadInput) {
  runDataFile("ai/aitypes.cs");
  // An object with a findable name but the wrong class, so that the lookup has to reject by type
  // as well as by name.
  run("new SimObject(NotAType);");
  EXPECT_EQ(current(), nullptr);
  Con::executef("setAIType", "Hunter");
  EXPECT_EQ(current(), find("Hunter"));
  Con::executef("setAIType", std::to_string(find("Careful")->getId()).c_str());
  EXPECT_EQ(current(), find("Careful"));

  // With logging off the captured text would be empty, so this condition is asserted before the
  // comparison.
  ASSERT_TRUE(kDebugLogOn && os::debugLogEnabled());
  // Capture starts after the successful calls, so the expected text holds just the three failures:
  // an unknown name, a wrong class and an empty name.
  testing::internal::CaptureStderr();
  Con::executef("setAIType", "Nobody");
  Con::executef("setAIType", "NotAType");
  Con::executef("setAIType", "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "setAIType: Could not find ai type: Nobody\n"
            "setAIType: Could not find ai type: NotAType\n"
            "setAIType: Could not find ai type: \n");
  // Careful was chosen before the three failed calls, so a failure must leave the selection alone
  // and not clear it.
  EXPECT_EQ(current(), find("Careful"));
}

// Deleting the selected type must reset the planner's pointer to null, or the planner would go on
// using a destroyed object.
TEST_F(AITypeTest, ADeletedTypeIsNoLongerThePlannersType) {
  run("new AIType(Brief); setAIType(Brief);");
  ASSERT_NE(current(), nullptr);
  run("Brief.delete();");
  EXPECT_EQ(current(), nullptr);
}

// With the preview flag set, initAI leaves the grid null while testRateGrid still creates one. The
// flag is cleared before initAI is called again.
TEST_F(AITypeTest, TheGridIsNotRebuiltDuringAMapPreviewExceptByTheTest) {
  EXPECT_EQ(manager->getCharon()->getGrid(), nullptr);
  manager->isInMapPreview = true;
  Con::executef("initAI");
  EXPECT_EQ(manager->getCharon()->getGrid(), nullptr);
  Con::executef("testRateGrid");
  const AIOccupancyGrid* first = manager->getCharon()->getGrid();
  EXPECT_NE(first, nullptr);
  manager->isInMapPreview = false;
  Con::executef("initAI");
  EXPECT_NE(manager->getCharon()->getGrid(), nullptr);
}

}  // namespace
