// The project's five unit types, made by data/units/playerdata.cs: each
// registers with the match under its name, with its fields already set, and a
// datablock without a name or with a taken one is refused.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "game/units/PlayerData.h"
#include "platform/script/ConsoleVariables.h"
#include "platform/script/ScriptInterpreter.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

// Runs the real unit type script through the interpreter and compares what the match then holds
// with a table of expected values. Set-up starts the interpreter and defines a script callback
// that collects each registered name in $Test::added. The tests evaluate the script text first,
// then read that variable and the manager's list, whose order is the order of registration. The
// second test adds more datablocks on top of the five.
class UnitTypeScriptTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    script::InitInterpreter();
    // The match calls "addPlayerData" after each registration; the names it
    // sees show what the registration saw.
    ASSERT_TRUE(script::Evaluate(
        "function addPlayerData(%name) { $Test::added = trim($Test::added SPC %name); }",
        "callback.cs"));
  }
  static std::string unitTypesScript() {
    // The file is read straight from the source tree. If it cannot be opened the text is empty, no
    // type registers and the size check in the tests fails.
    std::ifstream in(VORSK_SOURCE_DIR "/data/units/playerdata.cs");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(UnitTypeScriptTest, FiveTypesRegisterInSquadOrderWithTheirFields) {
  ASSERT_TRUE(script::Evaluate(unitTypesScript(), "units/playerdata.cs"));
  // Interned names keep the spelling they were first interned with.
  EXPECT_STRCASEEQ(Con::getVariable("$Test::added"),
                   "MachineGunner ShotGunner Sniper RocketMan Grenadier");
  struct Row {
    const char* name;
    const char* weapon;
    int projectile;
    float maxRange;
    // For the three guns this equals maxRange, but the rocket has 70 against a range of 900.
    // ShotTest sets the same field and reads it back as the blast radius.
    float arg1;
    int betweenRounds;
    int bbh;
    float visAngle;
    float run;
    float duck;
    int movedAdd;
  };
  const Row rows[] = {
      {"MachineGunner", "machinegun", 0, 700, 700, 150, 2, 70, 3.0f, 1.5f, 2000},
      {"ShotGunner", "ShotGun", 0, 260, 260, 800, 0, 80, 3.4f, 1.7f, 1500},
      {"Sniper", "sniper", 0, 1600, 1600, 1800, 1, 45, 2.8f, 1.4f, 3500},
      {"RocketMan", "rocket", 1, 900, 70, 3000, 0, 60, 2.6f, 1.3f, 2500},
      {"Grenadier", "grenade", 2, 380, 80, 2500, 0, 70, 3.0f, 1.5f, 2000},
  };
  // This must stop the test on a wrong count, since the loop and the checks after it index the
  // list up to 4.
  ASSERT_EQ(manager->getPlayerDataList().size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    const Row& row = rows[i];
    PlayerData* data = manager->getPlayerDataList()[i];
    EXPECT_STRCASEEQ(data->name, row.name);
    // Lookup by name must give the very object held in the list, not an equal one.
    EXPECT_EQ(manager->findPlayerData(row.name), data);
    EXPECT_STRCASEEQ(data->weaponType, row.weapon);
    EXPECT_EQ(data->projectileType, row.projectile) << row.name;
    EXPECT_EQ(data->maxRange, row.maxRange) << row.name;
    EXPECT_EQ(data->weaponArg1, row.arg1) << row.name;
    EXPECT_EQ(data->timeBetweenRounds, row.betweenRounds) << row.name;
    EXPECT_EQ(data->bulletsBeforeHit, row.bbh) << row.name;
    EXPECT_EQ(data->visAngle, row.visAngle) << row.name;
    // The comparison is exact: 3.4 in the script must become the same float as the literal 3.4f.
    EXPECT_EQ(data->standRunSpeed, row.run) << row.name;
    EXPECT_EQ(data->duckRunSpeed, row.duck) << row.name;
    EXPECT_EQ(data->stanceStandingMovedAdd, row.movedAdd) << row.name;
    EXPECT_EQ(data->maxVisRange, 2000.0f) << row.name;
    EXPECT_NE(*data->displayName, '\0') << row.name;
  }
  // The guns keep their wall-pierce budget; the grenade's flight and longest throw.
  EXPECT_EQ(manager->getPlayerDataList()[0]->weaponArg2, 2.0f);
  EXPECT_EQ(manager->getPlayerDataList()[4]->weaponArg2, 1800.0f);
  EXPECT_EQ(manager->getPlayerDataList()[4]->weaponArg3, 380.0f);
  EXPECT_STREQ(manager->getPlayerDataList()[0]->displayName, "Machine gunner");
}

TEST_F(UnitTypeScriptTest, ATakenNameOrNoNameIsRefused) {
  ASSERT_TRUE(script::Evaluate(unitTypesScript(), "units/playerdata.cs"));
  // The first script has already left five names here, so they are cleared to show only what the
  // next one registers.
  Con::setVariable("$Test::added", "");
  // Refusing a datablock must not end the script, as the valid one comes last. Nameless has an
  // object name but no name field, and only the field counts.
  ASSERT_TRUE(script::Evaluate("new PlayerData(Again) { name = \"Sniper\"; maxRange = 1; };"
                               "new PlayerData(Nameless) { maxRange = 2; };"
                               "new PlayerData(Fresh) { name = \"Scout\"; maxRange = 3; };",
                               "more.cs"));
  EXPECT_STRCASEEQ(Con::getVariable("$Test::added"), "Scout");
  // Five types from the file plus Scout; the two refused datablocks leave no entry.
  ASSERT_EQ(manager->getPlayerDataList().size(), 6u);
  // The refused datablock carried a maxRange of 1, so 1600 shows that the first Sniper was neither
  // replaced nor changed.
  EXPECT_EQ(manager->findPlayerData("Sniper")->maxRange, 1600.0f);
  EXPECT_EQ(manager->findPlayerData("Scout")->maxRange, 3.0f);
}

}  // namespace
