// The unit-type datablock: its defaults and its script fields.
#include "game/units/PlayerData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <strings.h>

#include "game/match/console/ConsoleRegistration.h"
#include "game/units/ConsoleRegistration.h"
#include "platform/script/Sim.h"

namespace {

// Registers the script entries before Sim::init and shuts the simulation down after each test, so
// every test begins with a new one.
class PlayerDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Con::registerGameUnitsEntries();
    Con::registerGameMatchConsoleEntries();
    Sim::init();
  }
  void TearDown() override { Sim::shutdown(); }
};

// Numbers compare by value, texts as they are.
bool sameFieldText(const char* got, const char* expected) {
  char* end = nullptr;
  // The expected text decides how to compare. "2000" is consumed to its end and counts as a
  // number, so "0.0" equals "0". "idleRifleAnim" stops at its first letter and is compared as
  // text.
  const double number = std::strtod(expected, &end);
  // The check for an empty text is needed because strtod also leaves end at the terminator there,
  // which would make "" look like a number.
  if (*expected != '\0' && *end == '\0') return std::strtod(got, nullptr) == number;
  // Interned texts keep the spelling they were first interned with.
  return strcasecmp(got, expected) == 0;
}

TEST_F(PlayerDataTest, EveryFieldStartsAtItsDefault) {
  struct Default {
    const char* name;
    const char* text;
  };
  // Defaults are written as script text, whatever type the field has. A new scripted field needs a
  // row here and a higher count below.
  const Default defaults[] = {
      {"name", ""},
      {"playerType", "0"},
      {"displayName", ""},
      {"multiplayerCost", "1"},
      {"unawareAdd", "2"},
      {"newTargetAdd", "0"},
      {"stanceStandingMovedAdd", "2000"},
      {"stanceStandingStillAdd", "400"},
      {"stanceStandingWalkingAdd", "1500"},
      {"stanceDuckingMovedAdd", "1000"},
      {"stanceDuckingStillAdd", "250"},
      {"stanceProneMovedAdd", "1500"},
      {"stanceProneStillAdd", "500"},
      {"stanceStandingMovedBBH", "0.0"},
      {"stanceStandingStillBBH", "0.0"},
      {"stanceStandingWalkingBBH", "0.0"},
      {"stanceDuckingMovedBBH", "0.0"},
      {"stanceDuckingStillBBH", "0.0"},
      {"stanceProneMovedBBH", "0.0"},
      {"stanceProneStillBBH", "0.0"},
      {"innerViewCone", "2.0"},
      {"rotTTAAdd", "0"},
      {"smallRotTTAAdd", "0"},
      {"maxTTA", "10000"},
      {"maxBBH", "20"},
      {"timeBetweenRounds", "300"},
      {"fireAdd", "0"},
      {"bulletsBeforeHit", "0"},
      {"maxRange", "1000.0"},
      {"distanceRangeStart", "0.0"},
      {"distanceRangeEnd", "0.0"},
      {"distanceTTABonus", "0"},
      {"distanceTTAMult", "0"},
      {"distanceBBHBonus", "0.0"},
      {"distanceBBHMult", "0.0"},
      {"maxCover", "2.0"},
      {"coverRangeStart", "2.0"},
      {"coverRangeEnd", "2.0"},
      {"coverTTABonus", "0"},
      {"coverTTAMult", "0"},
      {"coverBBHBonus", "2.0"},
      {"coverBBHMult", "2.0"},
      {"projectileType", "0"},
      {"weaponType", ""},
      {"canIndirectFire", "0"},
      {"standRunSpeed", "3.0"},
      {"standWalkSpeed", "0.8"},
      {"duckRunSpeed", "0.0"},
      {"proneMoveSpeed", "0.5"},
      {"maxVisRange", "5000.0"},
      {"visAngle", "70.0"},
      {"changeStanceTTA", "500"},
      {"focusTTABonus", "500"},
      {"focusBBHBonus", "0"},
      {"focusTTAPenalty", "500"},
      {"postBreachTTAPenalty", "300"},
      {"autoCOS", "0"},
      {"weaponArg1", "2.0"},
      {"weaponArg2", "2.0"},
      {"weaponArg3", "2.0"},
      {"weaponArg4", "2.0"},
      {"weaponArg5", "2.0"},
      {"makeOppMissPercent", "2.0"},
      {"health", "100"},
      {"runningAnim", "runForwardRifleAnim"},
      {"runLeftAnim", "runSideRifleAnim"},
      {"runRightAnim", "runSideRifleAnim"},
      {"walkAnim", "walkForwardAnim"},
      {"crouchLeftAnim", "crouchSideAnim"},
      {"crouchRightAnim", "crouchSideAnim"},
      {"crouchWalkAnim", "crouchForwardAnim"},
      {"fireburstAnim", "fireBurstAnim"},
      {"fireSingleAnim", "fireSingleAnim"},
      {"idleAnim", "idleRifleAnim"},
      {"runBackAnim", "runBackRifleAnim"},
      {"crouchBackAnim", "crouchBackAnim"},
      {"timeBetweenBreachChecks", "1000"},
      {"moveAimingTTAMult", "0.7"},
      {"isHostage", "0"},
      {"spawnAtDistance", "0"},
      {"friendlyAI", "0"},
      {"iconOverload", "-1"},
      {"showDistTravelled", "0"},
      {"moveAimSlowdown", "0.5"},
      {"icon", ""},
      {"maxAimTime", "-1"},
  };
  PlayerData data;
  // Collects each name once, so a row entered twice cannot make up for a missing one in the final
  // count.
  std::set<std::string> names;
  for (const Default& d : defaults) {
    SCOPED_TRACE(d.name);
    names.insert(d.name);
    // Stops at a name that is not a registered field, before its value is read. The lookup is
    // given the interned name.
    ASSERT_NE(PlayerData::staticClassRep()->findField(StringTable::insert(d.name)), nullptr);
    EXPECT_TRUE(sameFieldText(data.getDataField(d.name), d.text)) << data.getDataField(d.name);
  }
  EXPECT_EQ(names.size(), 86u);
  // These text fields hold null by default, although scripts read them as "" in the table above.
  // Code that uses the members directly has to allow for null.
  EXPECT_EQ(data.name, nullptr);
  EXPECT_EQ(data.weaponType, nullptr);
  EXPECT_EQ(data.icon, nullptr);
  // Not in the table, because this member cannot be reached under a script name of its own; it is
  // read directly instead.
  EXPECT_EQ(data.focusBBHPenalty, 0);
}

TEST_F(PlayerDataTest, TheSharedFocusNameReachesTheFirstField) {
  PlayerData data;
  // Two members share this script name. Writing 7 reaches only focusBBHBonus, focusBBHPenalty
  // stays 0, and reading by the name gives the 7 back.
  data.setDataField("focusBBHBonus", "7");
  EXPECT_EQ(data.focusBBHBonus, 7);
  EXPECT_EQ(data.focusBBHPenalty, 0);
  EXPECT_STREQ(data.getDataField("focusBBHBonus"), "7");
}

TEST_F(PlayerDataTest, ScriptsSetFieldsByName) {
  PlayerData data;
  // One field each of text, number and flag type, all set from text as a script would do it.
  data.setDataField("weaponType", "ShotGun");
  data.setDataField("duckRunSpeed", "1.5");
  data.setDataField("isHostage", "1");
  EXPECT_STREQ(data.weaponType, "ShotGun");
  // 1.5 has an exact binary form, so comparing the floats for equality is sound here.
  EXPECT_EQ(data.duckRunSpeed, 1.5f);
  EXPECT_TRUE(data.isHostage);
}

}  // namespace
