/*
 * Runs the level generation scripts from data/ through the script interpreter and checks the
 * levels they build. The fixture prepares the console, the match manager, the file mount and the
 * unit types before a test evaluates script source. Two tests go through generate(), which builds
 * one attempt in GenEnc and hands back its encounter so walls and unit positions can be inspected.
 * The last calls generateLevel instead and looks at the encounter the manager holds afterwards.
 * Script results come back through $Test:: console variables.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/ConsoleRegistration.h"
#include "engine/files/Win7FileSystem.h"
#include "game/encounter/ScriptEncounter.h"
#include "game/encounter/Trigger.h"
#include "game/units/Player.h"
#include "platform/script/ConsoleVariables.h"
#include "platform/script/ScriptInterpreter.h"
#include "tests/game/levelgen/LevelGenTestSupport.h"

namespace {

// The project's level scripts run from data/ with five unit types of the
// squad names; each case generates one attempt's level into GenEnc and
// places the units.
class GenerateScriptTest : public LevelGenTest {
 protected:
  // The console entries are registered before the interpreter starts, and data/ is mounted before
  // the first exec looks for its script. A failed ASSERT in here keeps the test body from running.
  void SetUp() override {
    Con::registerProgramEntries();
    LevelGenTest::SetUp();
    manager->assignName("Match");
    script::InitInterpreter();
    qvl::MountManager_c::GetInstance()->Mount("/", &m_data, true);
    Con::setBoolVariable("$Scripts::ignoreDSOs", true);
    // For a unit name N the eval runs new PlayerData(N) { name = "N"; };, so the object's name and
    // its name field agree.
    ASSERT_TRUE(script::Evaluate(
        "exec(\"levelgen/generate.cs\");"
        "for (%i = 0; %i < 5; %i++) {"
        "  %n = getWord($LevelGen::unitNames, %i);"
        "  eval(\"new PlayerData(\" @ %n @ \") { name = \\\"\" @ %n @ \"\\\"; };\"); }",
        "setup.cs"));
  }
  Encounter& generate(const char* preset, int seed) {
    // Preset, attempt and placement run as one source in this order: the attempt follows the
    // preset's execution, and the units go into the GenEnc it built.
    const std::string source = std::string("exec(\"presets/") + preset + ".cs\");" +
                               "$Test::ok = levelGenAttempt(" + std::to_string(seed) + ");" +
                               "levelGenPlaceUnits(GenEnc);";
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
    // return a reference.
    EXPECT_TRUE(script::Evaluate(source, "generate.cs"));
    EXPECT_TRUE(Con::getBoolVariable("$Test::ok"));
    ScriptEncounter* holder = findScriptEncounter("GenEnc");
    EXPECT_NE(holder, nullptr);
    return *holder->getEncounter();
  }
  static std::vector<Vec2> positionsOf(Encounter& encounter, int team) {
    std::vector<Vec2> out;
    for (EncounterPlayerEntry* entry : encounter.getPlayerEntries()) {
      if (entry->unit->getTeam() == team) out.push_back(entry->unit->getPosition());
    }
    return out;
  }

  qvl::Win7FileSystem_c m_data{VORSK_SOURCE_DIR "/data"};
};

TEST_F(GenerateScriptTest, ASymmetricLevelMirrorsEveryWallAndEverySide1Unit) {
  Encounter& level = generate("standard", 7);
  const float axis = 450.0f;
  const auto& walls = level.getWalls().getWalls();
  ASSERT_GT(walls.size(), 20u);
  // Every wall the fill stamped has its mirror (cover pieces are placed in
  // pairs, and a wall on the axis is its own mirror).
  for (const WallBlock* wall : walls) {
    const RectF& box = wall->getBox();
    // The mirror's left edge is the reflection of this wall's right edge. A wall from x 100 to 108
    // reflects about 450 to 792 to 800, so the partner sought has x 792 and the same y and size.
    const float mirrorX = axis + (axis - box.right());
    const bool found = std::any_of(walls.begin(), walls.end(), [&](const WallBlock* other) {
      const RectF& o = other->getBox();
      return std::fabs(o.x - mirrorX) < 0.01f && o.y == box.y && o.width == box.width &&
             o.height == box.height;
    });
    EXPECT_TRUE(found) << box.x << " " << box.y << " " << box.width << " " << box.height;
  }
  const std::vector<Vec2> side1 = positionsOf(level, 1);
  const std::vector<Vec2> side2 = positionsOf(level, 2);
  ASSERT_EQ(side1.size(), 5u);
  ASSERT_EQ(side2.size(), 5u);
  for (const Vec2& p : side1) {
    const bool mirrored = std::any_of(side2.begin(), side2.end(), [&](const Vec2& q) {
      return std::fabs(q.x - (axis + (axis - p.x))) < 0.01f && q.y == p.y;
    });
    EXPECT_TRUE(mirrored) << p.x << " " << p.y;
  }
}

TEST_F(GenerateScriptTest, AnAsymmetricLevelPlacesBothSquadsInTheirStartZones) {
  Encounter& level = generate("large", 4242);
  const std::vector<Vec2> side1 = positionsOf(level, 1);
  const std::vector<Vec2> side2 = positionsOf(level, 2);
  EXPECT_EQ(side1.size(), 8u);
  EXPECT_EQ(side2.size(), 8u);
  // For a width of 1400 the bounds are 420 and 980: side 1 stands in the left 30 percent, side 2
  // in the right 30 percent.
  for (const Vec2& p : side1) EXPECT_LT(p.x, 0.3f * 1400.0f);
  for (const Vec2& p : side2) EXPECT_GT(p.x, 0.7f * 1400.0f);
}

}  // namespace

namespace {

TEST_F(GenerateScriptTest, TheGeneratedLevelBecomesTheMatchsAndItsSummaryCountsIt) {
  ASSERT_TRUE(
      script::Evaluate("exec(\"presets/standard.cs\");"
                       "$Test::attempts = generateLevel(7);"
                       "$Test::line = levelSummaryLine($Test::attempts);"
                       "$Test::moves = getNTriggersWithPrefix(\"MOVE\");",
                       "generate.cs"));
  EXPECT_EQ(Con::getIntVariable("$Test::attempts"), 1);
  ASSERT_NE(manager->getEncounter(), nullptr);
  EXPECT_EQ(Con::getIntVariable("$Test::moves"), 2);
  // The trigger count is read from the encounter itself, so the summary line is held against the
  // level and not against a fixed number.
  const std::string triggers = std::to_string(manager->getEncounter()->getTriggers().size());
  const std::string line = Con::getVariable("$Test::line");
  EXPECT_EQ(line.find("level: attempts=1 walls="), 0u) << line;
  EXPECT_NE(line.find(" triggers=" + triggers + " units=10 mapOk=1 encounter="), std::string::npos)
      << line;
  EXPECT_EQ(findScriptEncounter("GenEnc"), nullptr);
}

}  // namespace
