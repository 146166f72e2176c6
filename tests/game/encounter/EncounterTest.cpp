/*
 * Checks how an encounter keeps its triggers, walls and splits, and how it computes areas from
 * them. Most tests fill an Encounter of their own. The global bid area and the split lookup go
 * through the match manager of the fixture instead.
 */
#include "game/encounter/Encounter.h"

#include <gtest/gtest.h>

#include "game/encounter/Trigger.h"
#include "game/encounter/WallBlock.h"
#include "game/orders/Plan.h"
#include "platform/script/Console.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

class EncounterTest : public MatchTest {};

TEST_F(EncounterTest, ANewEncounterHasItsDefaults) {
  Encounter e;
  EXPECT_EQ(e.version, 18);
  EXPECT_STREQ(e.name, "");
  EXPECT_EQ(e.ownsSplits, 1);
  EXPECT_EQ(e.keptByGenerator, 0);
  EXPECT_TRUE(e.getTriggers().empty());
  EXPECT_TRUE(e.getWalls().getWalls().empty());
}

TEST_F(EncounterTest, RemovingByNameTakesEveryTriggerOfThatName) {
  Encounter e;
  // Adding null leaves no entry, as the count of two at the end shows. Names compare without
  // regard to case, so EXIT goes together with exit, and the remaining triggers keep their order.
  e.addTrigger(nullptr);
  e.addTrigger(new Trigger("room1", true));
  e.addTrigger(new Trigger("exit", true));
  e.addTrigger(new Trigger("EXIT", true));
  e.addTrigger(new Trigger("room2", true));
  e.removeTriggerByName("exit");
  ASSERT_EQ(e.getTriggers().size(), 2u);
  EXPECT_STREQ(e.getTriggers()[0]->name, "room1");
  EXPECT_STREQ(e.getTriggers()[1]->name, "room2");
}

TEST_F(EncounterTest, FreeAreaSubtractsEveryOverlapAndNeverGoesBelowZero) {
  Encounter e;
  auto wall = [&](const RectF& r) {
    auto* w = new WallBlock;
    w->setRect(r);
    e.getWalls().addWall(w);
  };
  wall({0, 0, 10, 100});
  // The walls share the strip from x 5 to 10, which counts twice: 10000 - 1000 - 1000 gives 8000,
  // not the 8500 really uncovered. For the small zone of 100 the walls take 100 and 50, and the
  // result of -50 is raised to 0.
  wall({5, 0, 10, 100});  // overlaps the first: both are subtracted
  auto* bid = new Trigger("BidZone1", true);
  bid->setRect({0, 0, 100, 100});
  e.addTrigger(bid);
  auto* covered = new Trigger("BidZone2", true);
  covered->setRect({0, 0, 10, 10});
  e.addTrigger(covered);
  EXPECT_FLOAT_EQ(e.getFreeArea(*bid), 10000.0f - 1000.0f - 1000.0f);
  EXPECT_FLOAT_EQ(e.getFreeArea(*covered), 0.0f);
  EXPECT_FLOAT_EQ(e.getBidArea(), 8000.0f);
}

TEST_F(EncounterTest, TheGlobalBidAreaIsTheLiveEncountersOrMinusOneWithoutAMatch) {
  addTrigger("BidZone1", 0, 0, 100, 50);
  // A trigger that is not a bid zone adds nothing, so the area stays 100 by 50.
  addTrigger("start1", 0, 0, 100, 100);
  EXPECT_FLOAT_EQ(Con::toFloat(Con::executef("getBidArea")), 5000.0f);
  manager->deleteObject();
  EXPECT_FLOAT_EQ(Con::toFloat(Con::executef("getBidArea")), -1.0f);
  // Replaces the deleted manager, so the fixture's pointer does not dangle after the test.
  manager = new VorskManager;
  ASSERT_TRUE(manager->registerObject());
}

TEST_F(EncounterTest, ReversingMoveTriggersSwapsTheirSides) {
  Encounter e;
  e.addTrigger(new Trigger("move1_a", true));
  e.addTrigger(new Trigger("move2_b", true));
  // The name passed in has 75 characters, and 51 remain after the swap.
  e.addTrigger(new Trigger(std::string(70, 'm').insert(0, "move1").c_str(), true));
  // Position 4 is the digit after move, where the two names differ. The move1 and move2 flags
  // follow the new name.
  e.reverseMoveTriggers("move1", "move2", 4);
  EXPECT_STREQ(e.getTriggers()[0]->name, "move2_a");
  EXPECT_TRUE(e.getTriggers()[0]->move2);
  EXPECT_FALSE(e.getTriggers()[0]->move1);
  EXPECT_STREQ(e.getTriggers()[1]->name, "move1_b");
  EXPECT_TRUE(e.getTriggers()[1]->move1);
  EXPECT_EQ(std::string(e.getTriggers()[2]->name).size(), 51u);
  e.reverseMoveTriggers("move", "none", 500);  // outside every name: names stay
  EXPECT_STREQ(e.getTriggers()[0]->name, "move2_a");
}

TEST_F(EncounterTest, OwnedSplitsGoWithTheEncounterAndAreFoundByName) {
  auto* split = new Plan;
  split->name = StringTable::insert("hotspot*room*1*0");
  manager->getSplits().push_back(split);
  EXPECT_EQ(manager->findSplitByName("HOTSPOT*room*1*0"), split);
  int index = -1;
  EXPECT_EQ(manager->findSplitByName("other", &index), nullptr);
  // A failed search leaves the index at the size of the list, here 1.
  EXPECT_EQ(index, 1);
  // Taken off the manager's list first, because the encounter deletes the split and the manager
  // would keep a dangling pointer.
  manager->getSplits().clear();
  Encounter* e = new Encounter;
  e->getSplits().push_back(split);
  delete e;  // deletes the split
}

}  // namespace
