// Order zones: drawing one, naming it, finding it under the pointer and
// letting it go with the last order that uses it.
#include <gtest/gtest.h>

#include "game/encounter/Encounter.h"
#include "game/encounter/OrderZones.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/ZoneDrawTool.h"
#include "game/orders/EngagementOrders.h"
#include "game/orders/OrderStack.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanEditor.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/script/StringTable.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

// Draws order zones with the drawing tool, has units refer to them by name, and follows how a zone
// is picked and let go. A drag puts its zone into the encounter at once and selects it, so the
// tests look there for the result. Once orders use a zone, their number and the playback time
// decide whether it stays, ends or is deleted. The manager must have taken over the encounter
// before a zone is drawn.
class OrderZoneTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    data = new PlayerData;
    data->name = StringTable::insert("Sniper");
    ASSERT_TRUE(data->registerObject());
    encounter = new Encounter;
    auto* zone = new Trigger("gameZone");
    zone->setRect({0.0f, 0.0f, 600.0f, 400.0f});
    encounter->addTrigger(zone);
    encounter->addUnit(50.0f, 200.0f, 1, data, "");
    // A second unit, so that a zone can have two users.
    encounter->addUnit(80.0f, 200.0f, 1, data, "");
    manager->useEncounter(encounter);
  }
  void TearDown() override {
    // The manager goes before the unit data its units refer to.
    manager->deleteObject();
    data->deleteObject();
    Sim::shutdown();
  }
  Player* unit(std::size_t i) { return static_cast<Player*>(world().getUnits()[i]); }
  Trigger* draw(Vec2 from, Vec2 to) {
    ZoneDrawTool tool;
    tool.begin(from);
    tool.drag(to);
    // Fetched before the reset, which lets go of the drag but leaves the zone in the encounter;
    // cancel would remove it.
    Trigger* zone = tool.getZone();
    tool.reset();
    return zone;
  }
  // A target-zone order naming the zone on the unit's start waypoint.
  void useZone(Player* u, const Trigger* zone) {
    auto* stack = new OrderStack;
    stack->waitTime = 0.0f;
    // The order keeps the zone's name, so users are matched by name and two zones must not share
    // one.
    stack->push(new TargetZoneOrder(zone->name));
    u->getFirstPlan()->edges[0]->stacks.PushBack(stack);
  }
  bool inEncounter(const Trigger* zone) {
    // Compares addresses and does not read through the pointer, so it can be asked about a zone
    // that has been deleted.
    for (const Trigger* t : encounter->getTriggers())
      if (t == zone) return true;
    return false;
  }

  PlayerData* data = nullptr;
  Encounter* encounter = nullptr;
};

TEST_F(OrderZoneTest, ADrawnZoneIsClampedToTheGameZoneAndNamedByTheMatchCounter) {
  manager->activeTeam = 2;
  Trigger* first = draw({-50, 300}, {100, 500});
  ASSERT_NE(first, nullptr);
  // The left edge moves from -50 to 0 and the bottom from 500 to 400, the limits of the game zone,
  // which leaves 100 by 100 at (0, 300).
  EXPECT_FLOAT_EQ(first->rect.x, 0.0f);
  EXPECT_FLOAT_EQ(first->rect.y, 300.0f);
  EXPECT_FLOAT_EQ(first->rect.width, 100.0f);
  EXPECT_FLOAT_EQ(first->rect.height, 100.0f);
  EXPECT_EQ(first->orderZoneTag, Trigger::kOrderZoneTag);
  EXPECT_EQ(first->team, 2);
  EXPECT_TRUE(first->shown);
  EXPECT_TRUE(manager->zoneDisplayChanged);
  // Two zones drawn at once get different names; a name already in the
  // encounter is passed over.
  encounter->addTrigger(new Trigger("2"));
  Trigger* second = draw({10, 10}, {60, 60});
  // The counter gives 1 to the first zone, finds 2 taken by the trigger added above, and gives 3
  // to the second.
  EXPECT_STREQ(first->name, "1");
  EXPECT_STREQ(second->name, "3");
  EXPECT_EQ(manager->getOwnPlanEditor()->getSelectedZone(), second);
}

TEST_F(OrderZoneTest, ANewDragRemovesTheZoneOfTheDragStillOpenAndCancelRemovesItsOwn) {
  ZoneDrawTool tool;
  tool.begin({10, 10});
  tool.drag({50, 50});
  Trigger* open = tool.getZone();
  ASSERT_TRUE(inEncounter(open));
  const std::size_t count = encounter->getTriggers().size();
  tool.begin({100, 100});
  // The open zone was part of the count and is gone; the new drag adds none until the pointer
  // moves.
  EXPECT_EQ(encounter->getTriggers().size(), count - 1);
  EXPECT_EQ(manager->getOwnPlanEditor()->getSelectedZone(), nullptr);
  tool.drag({150, 150});
  tool.cancel();
  // The second drag added a zone and cancel took it away again, so the count is back where it was.
  EXPECT_EQ(encounter->getTriggers().size(), count - 1);
  EXPECT_FALSE(tool.isDragging());
}

TEST_F(OrderZoneTest, TheZoneWhoseNearestSideIsNearestIsPicked) {
  Trigger* wide = draw({0, 0}, {200, 200});
  Trigger* inner = draw({40, 40}, {120, 120});
  // The point is inside both zones, but wide's nearest side is 45 away.
  EXPECT_EQ(pickTriggerAtPoint({45, 100}, false), inner);  // 5 from inner's left side
  EXPECT_EQ(pickTriggerAtPoint({100, 190}, false), wide);  // 10 from wide's bottom
  EXPECT_EQ(pickTriggerAtPoint({20, 40}, false), wide);    // on inner's edge: not inside it
  EXPECT_EQ(pickTriggerAtPoint({300, 300}, false), nullptr);
  // A zone that has ended by the current playback time is passed over, so the same point now falls
  // to wide.
  inner->ended = true;
  inner->endTime = 0.0f;
  EXPECT_EQ(pickTriggerAtPoint({45, 100}, false), wide);
}

TEST_F(OrderZoneTest, AZoneGoesWithItsLastUserAndOnlyEndsWhenDrawnInAnEarlierTurn) {
  Trigger* zone = draw({300, 100}, {400, 200});
  useZone(unit(0), zone);
  useZone(unit(1), zone);
  EXPECT_EQ(countZoneUsers(zone), 2);
  releaseZoneIfLastUser(zone);  // still used twice: stays
  ASSERT_TRUE(inEncounter(zone));
  // Leaves unit 0 as the one user.
  unit(1)->getFirstPlan()->edges[0]->deleteAllStacks();
  manager->playbackTime = 32.0f;  // drawn at 0: it only ends
  // Unit 0's order is still on the edge during the call, so a count of one means the last user is
  // leaving. The null argument means that no zone is to be kept.
  removeZonesOfOrder(*unit(0)->getFirstPlan()->edges[0], nullptr);
  ASSERT_TRUE(inEncounter(zone));
  EXPECT_TRUE(zone->ended);
  EXPECT_FLOAT_EQ(zone->endTime, 32.0f);

  Trigger* fresh = draw({300, 250}, {400, 300});
  useZone(unit(1), fresh);
  // The zone was drawn at 32, so at 0 it does not come from an earlier time and is deleted instead
  // of ended.
  manager->playbackTime = 0.0f;
  removeZonesOfOrder(*unit(1)->getFirstPlan()->edges[0], fresh);  // kept
  ASSERT_TRUE(inEncounter(fresh));
  releaseZoneIfLastUser(fresh);
  EXPECT_FALSE(inEncounter(fresh));
}

}  // namespace
