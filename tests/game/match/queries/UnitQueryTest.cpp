/*
 * Calls the unit and zone queries by their console names and compares the returned texts. A
 * fixture world with a large game zone is filled per test with units in chosen states, such as
 * dead, escaped, side unit or untargetable, to show which states each query counts. Further tests
 * pin down the values given for no match, no world and bad arguments, which differ from one query
 * to the next.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "platform/os/DebugLog.h"
#include "platform/script/Console.h"
#include "tests/game/support/CombatWorldTestSupport.h"

namespace {

// The debug log reads VORSK_LOG once, at its first use: set before any test runs.
const bool kDebugLogOn = ::setenv("VORSK_LOG", "1", 1) == 0;

class UnitQueryTest : public CombatWorldTest {
 protected:
  void SetUp() override {
    CombatWorldTest::SetUp();
    hostage = new PlayerData;
    hostage->name = StringTable::insert("QueryHostage");
    hostage->isHostage = true;
    ASSERT_TRUE(hostage->registerObject());
    // Units inside this 1000 by 1000 zone count as having entered; the reinforcement test puts its
    // unit at x -50 to stay outside.
    addTrigger("gameZone", 0.0f, 0.0f, 1000.0f, 1000.0f);
  }
  void TearDown() override {
    // The world's units go first, since a unit may be built on the hostage datablock deleted after
    // them.
    CombatWorldTest::TearDown();
    hostage->deleteObject();
  }
  // Passes just the arguments given, so that a call without any reaches the console with a count
  // of 0. Arguments must be filled from a onwards. Returning std::string makes the expectations
  // compare text, not pointers.
  static std::string call(const char* function, const char* a = nullptr, const char* b = nullptr,
                          const char* c = nullptr) {
    if (c != nullptr) return Con::executef(function, a, b, c);
    if (b != nullptr) return Con::executef(function, a, b);
    if (a != nullptr) return Con::executef(function, a);
    return Con::executef(function);
  }
  // Not alive but holding a box id is what marks a unit as escaped; without the box it is merely
  // dead.
  Player* escapedWithBox(float x, float y, int team) {
    Player* unit = addUnit(x, y, team);
    unit->alive = 0;
    unit->collectedBoxIds.PushBack(3);
    return unit;
  }

  PlayerData* hostage = nullptr;
};

TEST_F(UnitQueryTest, AUnitThatEscapedWithBoxesIsInPlayButNotActiveNorInZonesNorPlaced) {
  addTrigger("exitZone", 0.0f, 0.0f, 500.0f, 500.0f);
  Player* escaped = escapedWithBox(100.0f, 100.0f, 1);
  escaped->secondName = StringTable::insert("Runner");
  Player* dead = addUnit(110.0f, 110.0f, 1);
  dead->alive = 0;

  // The dead unit without boxes adds nothing, so the 1 here is the escaped unit alone.
  EXPECT_EQ(call("getNUnitsForTeam", "1"), "1");
  EXPECT_EQ(call("getNActiveUnitsForTeam", "1"), "0");
  EXPECT_EQ(call("getNActivatedUnitsForTeam", "1"), "1");
  // The word exit is enough to select exitZone. The unit stands inside it and is still not found,
  // even with the last argument at 1.
  EXPECT_EQ(call("unitInTrigger", "1", "exit", "1"), "0");
  EXPECT_EQ(call("unitNamePos", "Runner"), "-1 -1");
  EXPECT_EQ(call("getTeamUnitString", "1", "1"), "CombatTestUnit");
  EXPECT_EQ(call("getTeamUnitNamesString", "1", "1"), "Runner");
  EXPECT_EQ(call("getTeamUnitIdString", "1", "1"), std::to_string(escaped->getId()));

  Player* carried = new Player(hostage, "");
  carried->setId(7);
  carried->setTeam(1);
  carried->setPosition(50.0f, 50.0f);
  // A hostage counts by the same rule: dead with a box still belongs to the team's hostages.
  carried->alive = 0;
  carried->collectedBoxIds.PushBack(1);
  world().addUnit(carried);
  EXPECT_EQ(call("getNHostagesForTeam", "1"), "1");
}

TEST_F(UnitQueryTest, TheTargetableCountsTreatTheTwoUntargetableFlagsApart) {
  struct Case {
    std::uint8_t untargetable;
    std::uint8_t bySideUnits;
    const char* forTeam;
    const char* withReinforcements;
  };
  // The first flag removes the unit from both counts, the second from the plain team count only,
  // so the second case gives 0 and 1.
  const Case cases[] = {{0, 0, "1", "1"}, {0, 1, "0", "1"}, {1, 0, "0", "0"}, {1, 1, "0", "0"}};
  for (const Case& c : cases) {
    // Each case needs a world with a single unit; one left from the case before would raise the
    // counts.
    for (WorldObject* object : world().getUnits()) delete object;
    world().getUnits().clear();
    // Outside the game zone: a reinforcement that has not entered yet.
    Player* unit = addUnit(-50.0f, 100.0f, 2);
    unit->untargetable = c.untargetable;
    unit->untargetableByUnsideUnits = c.bySideUnits;
    EXPECT_EQ(call("getNUnitsForTeam", "2"), c.forTeam);
    EXPECT_EQ(call("getNActivatedUnitsForTeamIncludingReinforcements", "2"), c.withReinforcements);
    EXPECT_EQ(call("getNActivatedUnitsForTeam", "2"), "0");
  }
}

TEST_F(UnitQueryTest, ZoneTestsAreStrictAndFollowTheirSideAndFilters) {
  addTrigger("hold A", 100.0f, 100.0f, 100.0f, 100.0f);
  addTrigger("HOLD B", 400.0f, 100.0f, 100.0f, 100.0f);
  // The zone runs from x 100 to 200, so this unit stands exactly on its left edge and is outside.
  Player* edge = addUnit(100.0f, 150.0f, 1);
  EXPECT_EQ(call("unitInTrigger", "1", "hold", "0"), "0");
  edge->setPosition(150.0f, 150.0f);
  EXPECT_EQ(call("unitInTrigger", "1", "hold", "0"), "1");
  // Team 0 accepts a unit of team 1, so it works as a wildcard.
  EXPECT_EQ(call("unitInTrigger", "0", "hold", "0"), "1");
  EXPECT_EQ(call("unitInTrigger", "2", "hold", "0"), "0");
  edge->sideUnit = 1;
  edge->untargetable = 1;
  EXPECT_EQ(call("unitInTrigger", "1", "hold", "0"), "0");
  // The last argument 1 lets the side unit that is also untargetable count again.
  EXPECT_EQ(call("unitInTrigger", "1", "hold", "1"), "1");
  // Zone names match without regard to case, and a longer text narrows the choice to one of the
  // two triggers.
  EXPECT_EQ(call("unitTypeInTrigger", "1", "CombatTestUnit", "hold b"), "0");
  EXPECT_EQ(call("unitTypeInTrigger", "1", "CombatTestUnit", "hold a"), "1");
  // Two triggers apart: no alive unit can be inside both.
  EXPECT_EQ(call("allUnitsInTrigger", "1", "hold"), "0");
  // Team 2 has no unit that could be outside, and below no trigger matches that a unit could miss;
  // both give 1.
  EXPECT_EQ(call("allUnitsInTrigger", "2", "hold"), "1");
  EXPECT_EQ(call("allUnitsInTrigger", "1", "nothing"), "1");
  EXPECT_EQ(call("unitIdIsInZone", std::to_string(edge->getId()).c_str(), "hold A"), "1");
  // This query wants the zone's whole name: a prefix that unitInTrigger accepts finds nothing
  // here.
  EXPECT_EQ(call("unitIdIsInZone", std::to_string(edge->getId()).c_str(), "hold"), "0");
}

TEST_F(UnitQueryTest, OwnershipCountsEveryStateAndTheExtremesStartFarOut) {
  addTrigger("flag 1", 100.0f, 100.0f, 100.0f, 100.0f);
  addTrigger("flag 2", 400.0f, 100.0f, 100.0f, 100.0f);
  addTrigger("flag 3", 700.0f, 100.0f, 100.0f, 100.0f);
  addUnit(150.0f, 150.0f, 1)->alive = 0;
  addUnit(450.0f, 150.0f, 1);
  addUnit(460.0f, 150.0f, 2);
  addUnit(750.0f, 150.0f, 2);
  // The dead unit still wins the first flag for team 1, the second is contested and counts for
  // nobody, and the third goes to team 2.
  EXPECT_EQ(call("getOwnedTriggers", "flag"), "1 1");
  // The dead unit at 150 is passed over here, although it counts for ownership.
  EXPECT_EQ(call("getFarthestLeftUnitX", "1"), "450");
  EXPECT_EQ(call("getFarthestRightUnitX", "2"), "750");
  // A team without units gets the starting value back unchanged.
  EXPECT_EQ(call("getFarthestLeftUnitX", "3"), "1000000");
  EXPECT_EQ(call("getFarthestRightUnitX", "3"), "-1000000");
}

TEST_F(UnitQueryTest, TheIdListEndsBeforeTheFirstIdThatDoesNotFitWhole) {
  // Ids of six digits: nine take 9 x 6 + 8 = 62 characters, a tenth would not fit.
  nextId = 100000;
  // Twelve units are more than the text can hold, so its length ends the list and not the end of
  // the team.
  for (int i = 0; i < 12; ++i) addUnit(10.0f + i, 10.0f, 1);
  const std::string ids = call("getTeamUnitIdString", "1", "0");
  EXPECT_EQ(ids.size(), 62u);
  EXPECT_EQ(ids.substr(ids.size() - 6), "100008");
  EXPECT_EQ(ids.find(' '), std::string::npos);
  EXPECT_EQ(ids[6], '\t');
}

TEST_F(UnitQueryTest, NamedAndNumberedUnitsAreFoundInWorldOrder) {
  Player* first = addUnit(10.0f, 20.0f, 2);
  first->secondName = StringTable::insert("Boss");
  Player* second = addUnit(30.0f, 40.0f, 2);
  second->secondName = StringTable::insert("Boss");
  // Team -1 searches all teams and the first match in the world list wins; team 1 finds nothing,
  // since both units are of team 2.
  EXPECT_EQ(call("findUnitIDByName", "Boss", "-1"), std::to_string(first->getId()));
  EXPECT_EQ(call("findUnitIDByName", "Boss", "1"), "-1");
  EXPECT_EQ(call("unitNumberPos", "2", "2"), "30 40");
  EXPECT_EQ(call("unitTypePos", "CombatTestUnit"), "10 20");
  EXPECT_EQ(call("getUnitIdPos", "999"), "-1 -1");
  // Here 1 reaches the second unit, as setUnitTTA shows below, and 2 reaches none, while
  // unitNumberPos above calls that same unit number 2.
  EXPECT_EQ(call("getUnitTeam", "1"), "2");
  EXPECT_EQ(call("getUnitTeam", "2"), "0");
  call("setUnitTTA", "1", "250");
  EXPECT_EQ(second->timeToAim, 250.0f);
  call("setUnitDeathDoesntEraseSignals", std::to_string(first->getId()).c_str(), "true");
  EXPECT_EQ(first->deathKeepsSignals, 1);
}

TEST_F(UnitQueryTest, WithoutAWorldTheQueriesGiveTheirEmptyValues) {
  manager->setCurrentWorld(nullptr);
  EXPECT_EQ(call("getNUnitsForTeam", "1"), "0");
  EXPECT_EQ(call("getNHostagesRescued"), "-1");
  // Without a world the extremes give -1, unlike the far starting values a team without units
  // gets.
  EXPECT_EQ(call("getFarthestLeftUnitX", "1"), "-1");
  EXPECT_EQ(call("getTeamUnitString", "1", "1"), "");
  EXPECT_EQ(call("unitTypePos", "CombatTestUnit"), "-1 -1");
  EXPECT_EQ(call("findUnitIDByName", "Boss", "-1"), "-1");
  // A world is put back so that the fixture's teardown runs with one.
  manager->setCurrentWorld(new WorldState);
}

TEST_F(UnitQueryTest, ABadArgumentGivesTheEmptyValueAndOneLineNamingFunctionAndArgument) {
  ASSERT_TRUE(kDebugLogOn && os::debugLogEnabled());
  addUnit(10.0f, 20.0f, 1);
  testing::internal::CaptureStderr();
  // A malformed or missing argument gives an empty text, but a well-formed name of an unknown
  // datablock still gives the count 0.
  EXPECT_EQ(call("getNUnitsForTeam", "one"), "");
  EXPECT_EQ(call("unitNumberPos", "1", "2x"), "");
  EXPECT_EQ(call("getNUnitsForTeamOfType", "1", "Nobody"), "0");
  EXPECT_EQ(call("getNUnitsForTeam"), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "getNUnitsForTeam: not an integer: one\n"
            "unitNumberPos: not an integer: 2x\n"
            "getNUnitsForTeamOfType: could not find db: Nobody\n"
            "getNUnitsForTeam: expected 1 arguments, got 0\n");
}

}  // namespace
