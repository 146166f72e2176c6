#include <gtest/gtest.h>

#include <string>

#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEditor.h"
#include "platform/script/Console.h"
#include "tests/game/match/clock/ClockTestSupport.h"
#include "tests/game/support/CombatWorldTestSupport.h"

namespace {

class MatchEditTest : public CombatWorldTest {
 protected:
  Trigger* addTrigger(const char* name, float x, float y, float w, float h) {
    auto* trigger = new Trigger(StringTable::insert(name));
    trigger->setRect({x, y, w, h});
    manager->getEncounter()->addTrigger(trigger);
    return trigger;
  }
  // A unit at the start of a plan of four waypoints.
  Player* addWalker(float x, float y, int team) {
    Player* unit = addUnit(x, y, team);
    Plan* plan = manager->makeOnePointPlan(x, y);
    for (int i = 1; i <= 3; ++i) plan->addWaypoint(x + 50.0f * i, y, 0.0f, 0, false);
    unit->pushPlan(plan);
    return unit;
  }
  static std::int32_t edges(const Player* unit) { return unit->getFirstPlan()->edges.Count(); }
};

TEST_F(MatchEditTest, ABidZoneFlipsUnderThePointAndOnlyOneStaysActiveWhenAsked) {
  Trigger* west = addTrigger("BidZone west", 0.0f, 0.0f, 100.0f, 100.0f);
  Trigger* east = addTrigger("BidZone east", 200.0f, 0.0f, 100.0f, 100.0f);
  ASSERT_TRUE(west->bidZone && east->bidZone);
  Con::executef("flipBidActivation", "50", "50");
  Con::executef("flipBidActivation", "250", "50");
  EXPECT_TRUE(west->bidActivated && east->bidActivated);
  EXPECT_TRUE(manager->needsRedraw);
  manager->needsRedraw = false;
  // On an edge: no zone holds the point, nothing changes.
  Con::executef("flipBidActivation", "100", "50");
  EXPECT_FALSE(manager->needsRedraw);
  manager->setDataField(StringTable::insert("onlyOneBidZone"), nullptr, "1");
  Con::executef("flipBidActivation", "250", "50");
  // Both went off first; then the zone under the point flips back on.
  EXPECT_FALSE(west->bidActivated);
  EXPECT_TRUE(east->bidActivated);
  manager->clearBidActivations();
  EXPECT_FALSE(west->bidActivated || east->bidActivated);
}

TEST_F(MatchEditTest, TheSelectedUnitsPlanIsCutWhereItStands) {
  Player* walker = addWalker(10.0f, 10.0f, 1);
  const std::int32_t whole = edges(walker);
  Con::executef("cutOffAtEI");
  EXPECT_EQ(edges(walker), whole);
  manager->getOwnPlanEditor()->select({walker, walker->getFirstPlan(), nullptr, nullptr});
  Con::executef("cutOffAtEI");
  EXPECT_LT(edges(walker), whole);
}

TEST_F(MatchEditTest, TheInformationTextsCarryTheirLabels) {
  Con::executef("UpdateISSettings", "Skirmish", "Extermination", "Hunter", "2", "10");
  EXPECT_EQ(manager->getMatchInfoText(0), "Skirmish");
  EXPECT_EQ(manager->getMatchInfoText(1), "Game mode: Extermination");
  EXPECT_EQ(manager->getMatchInfoText(4), "Turn limit: 10");
}

TEST_F(MatchEditTest, TheClipCheckReportsTheFirstAliveActiveUnitOutsideTheGameZone) {
  ScriptCallRecorder recorder;
  recorder.listen("wallClipCheckFail");
  ScriptCallRecorder::clear();
  addTrigger("gameZone", 0.0f, 0.0f, 500.0f, 500.0f);
  manager->activeTeam = 1;
  addUnit(900.0f, 100.0f, 2);
  addUnit(700.0f, 100.0f, 1)->alive = 0;
  EXPECT_EQ(std::string(Con::executef("startingPosClipCheck")), "0");
  addUnit(700.0f, 40.0f, 1);
  EXPECT_EQ(std::string(Con::executef("startingPosClipCheck")), "1");
  ASSERT_EQ(ScriptCallRecorder::count("wallClipCheckFail"), 1u);
  EXPECT_EQ(ScriptCallRecorder::calls("wallClipCheckFail")[0],
            (std::vector<std::string>{"700 40", "2"}));
}

TEST_F(MatchEditTest, StartZonesAndOwnZonesFollowTheSideAndTheWonBids) {
  addTrigger("move1", 0.0f, 0.0f, 100.0f, 100.0f);
  addTrigger("BidZone north", 300.0f, 0.0f, 100.0f, 100.0f);
  EXPECT_TRUE(manager->sideHasStartZone(1));
  EXPECT_FALSE(manager->sideHasStartZone(2));
  Player* bidder = addUnit(350.0f, 50.0f, 2);
  EXPECT_FALSE(manager->isUnitInOwnZone(*bidder));
  manager->bidWinner = 2;
  manager->canDeployInBid = true;
  EXPECT_TRUE(manager->sideHasStartZone(2));
  EXPECT_TRUE(manager->isUnitInOwnZone(*bidder));
  EXPECT_TRUE(manager->isUnitInOwnZone(*addUnit(50.0f, 50.0f, 1)));
  EXPECT_FALSE(manager->isUnitInOwnZone(*addUnit(100.0f, 50.0f, 1)));
  EXPECT_EQ(manager->countTriggersWithPrefix("BIDZONE"), 1);
  bidder->secondName = StringTable::insert("Scout");
  EXPECT_EQ(manager->findUnitBySecondName("scout", true), bidder);
  bidder->alive = 0;
  EXPECT_EQ(manager->findUnitBySecondName("scout", true), nullptr);
}

TEST_F(MatchEditTest, ASkirmishReadsDarkModeAndBaseSpawningFromItsTexts) {
  Con::executef("UpdateISSettings", "Situation 4", "Dark Extermination", "Hunter", "2", "10");
  EXPECT_TRUE(manager->isDarkMode());
  EXPECT_FALSE(manager->isBaseSpawning());
  Con::executef("UpdateISSettings", "Skirmish", "Extermination", "Hunter", "2", "10");
  EXPECT_FALSE(manager->isDarkMode());
  EXPECT_TRUE(manager->isBaseSpawning());
}

}  // namespace
