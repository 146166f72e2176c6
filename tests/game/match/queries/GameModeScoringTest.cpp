/*
 * Checks the console functions that report charge and secure clocks, the score factor and the
 * target boxes. The fixture makes side 1 the bid winner, so side 1's units feed the charger
 * queries and side 2's the secure queries. The tests write unit clocks, team levels and box
 * holdings straight into the game objects and then read the answers back as text through the
 * console. What they share is the manager and its world, which the last test takes away for a
 * moment.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "platform/script/Console.h"
#include "tests/game/support/CombatWorldTestSupport.h"

namespace {

class GameModeScoringTest : public CombatWorldTest {
 protected:
  void SetUp() override {
    CombatWorldTest::SetUp();
    // The winning side is what the queries call the charger, so the expected values in the clock
    // tests depend on this line.
    manager->bidWinner = 1;
  }
  Player* unitWithClocks(int team, int charge, int entry, int secure, bool alive = true) {
    Player* unit = addUnit(100.0f, 100.0f, team);
    unit->chargeTime = charge;
    unit->zoneEntryTime = entry;
    unit->secureTime = secure;
    unit->alive = alive ? 1 : 0;
    return unit;
  }
  std::string call(const char* function) { return Con::executef(function); }
};

TEST_F(GameModeScoringTest, WithoutAChargerTheFirstTimeIsTheLargestInteger) {
  unitWithClocks(2, 500, 64, 300);
  // A side without units has a longest time of 0, while its first time, a minimum, stays at the
  // largest 32-bit integer.
  EXPECT_EQ(call("getChargerPenTime"), "0");
  EXPECT_EQ(call("getChargerFirstPenTime"), "2147483647");
  EXPECT_EQ(call("getChargerInZone"), "0");
  EXPECT_EQ(call("getChargerWasEverInZone"), "0");
  EXPECT_EQ(call("getSecurePenTime"), "500");
  EXPECT_EQ(call("getSecureFirstPenTime"), "64");
  EXPECT_EQ(call("getSecurePenWinTime"), "300");
}

TEST_F(GameModeScoringTest, ChargerClocksCountTheDeadButNotEntriesAtZero) {
  // The dead unit's 900 is still the longest charge, but its entry time 0 means no entry. The
  // first entry is therefore the smaller of 320 and 160, not 0.
  unitWithClocks(1, 900, 0, 0, false)->wasInZone = 1;
  unitWithClocks(1, 200, 320, 0);
  unitWithClocks(1, 100, 160, 0, false)->inZone = 1;
  EXPECT_EQ(call("getChargerPenTime"), "900");
  EXPECT_EQ(call("getChargerFirstPenTime"), "160");
  EXPECT_EQ(call("getChargerWasEverInZone"), "1");
  // Only an alive charger inside counts as in the zone now.
  EXPECT_EQ(call("getChargerInZone"), "0");
  unitWithClocks(1, 0, 0, 0)->inZone = 1;
  EXPECT_EQ(call("getChargerInZone"), "1");
  EXPECT_EQ(call("getSecurePenTime"), "0");
  EXPECT_EQ(call("getSecureFirstPenTime"), "2147483647");
}

TEST_F(GameModeScoringTest, TheScoreFactorStepsAtTheLevelThresholds) {
  struct Case {
    int level1;
    int level2;
    float factor;
    float inverted;
  };
  // The factor follows level2 minus level1, with steps at 20, 40, 80 and 160. A lead of 39 still
  // gives 1.1, and 40 gives 1.3. The inverted value is 2 minus the factor, except at the top step,
  // where it is 0.1 instead of 0.
  const Case cases[] = {{0, 19, 1.0f, 1.0f},  {0, 20, 1.1f, 0.9f},  {20, 0, 0.9f, 1.1f},
                        {0, 39, 1.1f, 0.9f},  {0, 40, 1.3f, 0.7f},  {0, 80, 1.5f, 0.5f},
                        {0, 159, 1.5f, 0.5f}, {0, 160, 2.0f, 0.1f}, {500, 0, 0.1f, 2.0f}};
  for (const Case& c : cases) {
    manager->setTeamLevel(1, c.level1);
    manager->setTeamLevel(2, c.level2);
    EXPECT_FLOAT_EQ(Con::toFloat(Con::executef(manager, "GetCurrentTeamScoreMultipier", "0")),
                    c.factor)
        << c.level1 << " " << c.level2;
    EXPECT_FLOAT_EQ(Con::toFloat(Con::executef(manager, "GetCurrentTeamScoreMultipier", "1")),
                    c.inverted);
  }
  // The last case left the levels at 500 and 0, so the swap must show 0 and 500.
  Con::executef(manager, "SwitchCurrentTeamLevels");
  EXPECT_EQ(manager->getTeamLevel(1), 0);
  EXPECT_EQ(manager->getTeamLevel(2), 500);
}

TEST_F(GameModeScoringTest, BoxesCountForAliveHoldersAndClaimsEmptyTheBoxes) {
  for (const char* name : {"targetBox 1", "targetBox 2", "targetBox 3"}) {
    auto* box = new Trigger(StringTable::insert(name));
    box->setRect({0.0f, 0.0f, 200.0f, 200.0f});
    manager->getEncounter()->addTrigger(box);
  }
  Player* holder = addUnit(100.0f, 100.0f, 2);
  holder->collectedBoxIds.PushBack(1);
  holder->collectedBoxIds.PushBack(2);
  Player* dead = addUnit(300.0f, 100.0f, 2);
  dead->collectedBoxIds.PushBack(3);
  dead->alive = 0;
  world().teamScores[2] = 4.0f;
  EXPECT_EQ(Con::executef("getHeldBoxesFor", "2"), std::string("2"));
  // The stored score is the team score plus the boxes held by alive units: 4 + 2 = 6. Box 3
  // belongs to the dead unit and adds nothing.
  EXPECT_EQ(Con::executef("getStoredScoreFor", "2"), std::string("6"));
  EXPECT_EQ(call("getTeamInTargetBox"), "2");
  EXPECT_EQ(call("getNUnclaimedBoxes"), "3");
  manager->playbackTime = 96.0f;
  manager->claimBox(2);
  EXPECT_EQ(call("getNUnclaimedBoxes"), "2");
  // Without a world the score query answers -1 and the penetration query an empty text. A new
  // world is set again before the test ends.
  manager->setCurrentWorld(nullptr);
  EXPECT_EQ(Con::executef("getStoredScoreFor", "2"), std::string("-1"));
  EXPECT_EQ(call("getClosestPenetration"), "");
  manager->setCurrentWorld(new WorldState);
}

}  // namespace
