// The ScriptEncounter entries that edit a held encounter before it is saved:
// plans cleared or cut back to their start, turn-wait orders dropped, side
// units, civilians and co-op players marked, the count of plain units, the
// zone-only placement test and the bid zones handed to another encounter.
#include <gtest/gtest.h>

#include <string>

#include "game/encounter/Encounter.h"
#include "game/encounter/ScriptEncounter.h"
#include "game/encounter/Trigger.h"
#include "game/orders/OrderStack.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanFlowOrders.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/script/Console.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

// Runs the console methods of a ScriptEncounter on units, plans and zones built in the test and
// reads the changes back from the encounter it holds. SetUp makes three unit types, registers the
// holder and has it create the encounter that encounter() hands out. That accessor has no null
// check, so a test that drops the held encounter must not use it afterwards. addWalker() supplies
// units whose plans already carry orders, call() runs a method by name and turnWaits() counts the
// orders that are left. TearDown deletes the holder before the unit types, because its units were
// made from them.
class ScriptEncounterEditTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    grunt = makeType("Grunt", false);
    civilian = makeType("Civilian", false);
    escort = makeType("Escort", true);
    held = new ScriptEncounter;
    ASSERT_TRUE(held->registerObject("Edited"));
    held->newEncounter();
  }
  void TearDown() override {
    held->deleteObject();
    MatchTest::TearDown();
    for (PlayerData* type : {grunt, civilian, escort}) type->deleteObject();
  }
  PlayerData* makeType(const char* name, bool friendlyAI) {
    auto* type = new PlayerData;
    type->name = StringTable::insert(name);
    type->friendlyAI = friendlyAI;
    EXPECT_TRUE(type->registerObject());
    return type;
  }
  Encounter& encounter() { return *held->getEncounter(); }
  // A unit whose plan walks two legs, with a turn-wait order on its first
  // and its last waypoint.
  Player* addWalker(std::int32_t team, PlayerData* type, const char* attributes = "") {
    const std::int32_t id = encounter().addUnit(100.0f, 100.0f, team, type, attributes);
    Player* unit = encounter().findUnitById(id);
    Plan& plan = *unit->getFirstPlan();
    plan.addWaypoint(200.0f, 100.0f, 0.0f, 0, false);
    plan.addWaypoint(200.0f, 200.0f, 0.0f, 0, false);
    // Two waypoints were just added, so the first and the last edge differ and each gets a stack
    // of its own. On a plan with a single edge both orders would land on that edge.
    for (PlanEdge* edge : {plan.edges[0], plan.edges.Back()}) {
      auto* stack = new OrderStack;
      stack->push(new TurnWaitOrder(4992.0f));
      edge->stacks.PushBack(stack);
    }
    return unit;
  }
  // Goes through edges, stacks and orders and adds the outcome of the type code comparison, a bool
  // that counts as 0 or 1.
  static std::int32_t turnWaits(const Plan& plan) {
    std::int32_t count = 0;
    for (const PlanEdge* edge : plan.edges) {
      for (const OrderStack* stack : edge->stacks) {
        for (const Order* order : stack->orders)
          count += order->typeCode == TurnWaitOrder::kTypeCode;
      }
    }
    return count;
  }
  // A null argument runs the method with no argument at all, which is not the same as passing an
  // empty one. The result is converted to a number even when the method is run for its effect, and
  // the caller then ignores it.
  std::int32_t call(const char* method, const char* argument = nullptr) {
    const char* result =
        argument != nullptr ? Con::executef(held, method, argument) : Con::executef(held, method);
    return Con::toInt(result);
  }

  PlayerData* grunt = nullptr;
  PlayerData* civilian = nullptr;
  PlayerData* escort = nullptr;
  ScriptEncounter* held = nullptr;
};

TEST_F(ScriptEncounterEditTest, PlansAreClearedOrCutBackToTheirStartByTeam) {
  Player* own = addWalker(1, grunt);
  Player* other = addWalker(2, grunt);
  ASSERT_EQ(own->getFirstPlan()->edges.Count(), 5);

  // Cutting back keeps one edge, the start. addWalker put a turn-wait order on that edge, so a
  // count of 0 afterwards shows that the start loses its orders too.
  call("deletePlansForTeam", "2");
  EXPECT_EQ(own->getFirstPlan()->edges.Count(), 5) << "another team's plan stays";
  EXPECT_EQ(other->getFirstPlan()->edges.Count(), 1);
  EXPECT_EQ(turnWaits(*other->getFirstPlan()), 0) << "the start keeps no orders";

  // Here the orders go but the route stays: still five edges, with no turn-wait order on the first
  // or the last. This has to run before deletePlans, which empties both plans.
  call("removeTBOSForTeam", "1");
  EXPECT_EQ(own->getFirstPlan()->edges.Count(), 5);
  EXPECT_EQ(turnWaits(*own->getFirstPlan()), 0);

  // Without a team both units are affected, and not even the start edge remains: 0 edges, against
  // 1 after deletePlansForTeam. The plan object itself is still there to be asked.
  call("deletePlans");
  EXPECT_EQ(own->getFirstPlan()->edges.Count(), 0);
  EXPECT_EQ(other->getFirstPlan()->edges.Count(), 0);
}

TEST_F(ScriptEncounterEditTest, CiviliansBecomeInvincibleSideUnitsWithoutPlans) {
  Player* walker = addWalker(1, grunt);
  Player* civ = addWalker(0, civilian);
  call("makeCivsInvulerableAndRemovePlans");
  // The marking is text in the attribute string, with its parts divided by asterisks. The sideUnit
  // field does not follow it at once.
  EXPECT_STREQ(civ->attributeString, "none*0*sideUnitInvincible");
  EXPECT_EQ(civ->getFirstPlan()->edges.Count(), 1);
  EXPECT_EQ(civ->sideUnit, 0) << "stored, applied when the unit is built again";
  EXPECT_STREQ(walker->attributeString, "");
  EXPECT_EQ(walker->getFirstPlan()->edges.Count(), 5);
}

TEST_F(ScriptEncounterEditTest, CoopPlayersAlternateOverSideOnesPlainUnits) {
  // Skipped units do not use up a turn. Row 0 gets player 1, rows 1 to 3 are passed over (side
  // unit, other team, friendly AI type), and row 4 then gets player 2, row 5 player 1 and row 6
  // player 2.
  const struct {
    std::int32_t team;
    PlayerData* type;
    const char* attributes;
    std::int32_t coopPlayer;  // -1: not shared out
  } units[] = {
      {1, grunt, "", 1},  {1, grunt, "none*0*sideUnit", -1},
      {2, grunt, "", -1}, {1, escort, "", -1},
      {1, grunt, "", 2},  {1, grunt, "", 1},
      {1, grunt, "", 2},
  };
  std::vector<Player*> made;
  for (const auto& u : units) made.push_back(addWalker(u.team, u.type, u.attributes));
  call("doCoopPlayerRandomly");
  for (std::size_t i = 0; i < made.size(); ++i) {
    EXPECT_EQ(made[i]->coopLockId, units[i].coopPlayer) << i;
    EXPECT_EQ(made[i]->coopLocked, units[i].coopPlayer > 0 ? 1 : 0) << i;
  }
  EXPECT_STREQ(made[4]->attributeString, "none*0*coopPlayer2");
}

TEST_F(ScriptEncounterEditTest, PlainUnitsCountWithoutSideAndFriendlyUnits) {
  addWalker(1, grunt);
  addWalker(1, grunt, "none*0*sideUnit");
  addWalker(1, escort);
  addWalker(2, grunt);
  Player* dead = addWalker(1, grunt);
  dead->alive = 0;
  // Four units of team 1 were made and the dead one drops out, which leaves 3. Without the side
  // unit and the escort, 1 remains.
  EXPECT_EQ(call("getNUnitsForTeam", "1"), 3);
  EXPECT_EQ(call("getNNonSideUnitsForTeam", "1"), 1);
  EXPECT_EQ(call("getNNonSideUnitsForTeam", "2"), 1);
  // With no encounter held the count is 0 and the call still returns normally.
  held->holdEncounter(nullptr, false);
  EXPECT_EQ(call("getNNonSideUnitsForTeam", "1"), 0);
}

TEST_F(ScriptEncounterEditTest, TheMoveLocationTestUsesOnlyTheGameZone) {
  EXPECT_TRUE(Con::toBool(Con::executef(held, "checkValidMoveLocation", "-500", "7"))) << "no zone";
  auto* zone = new Trigger(StringTable::insert("gameZone"));
  zone->setRect({0.0f, 0.0f, 100.0f, 100.0f});
  encounter().addTrigger(zone);
  // The zone spans 0 to 100, but the accepted range is narrower and not symmetric: the left limit
  // lies between 6 and 6.5, the right one between 90 and 91. The last row has a good x and fails
  // on y alone.
  const struct {
    const char* x;
    const char* y;
    bool valid;
  } cases[] = {{"50", "50", true}, {"6.5", "50", true}, {"6", "50", false},
               {"90", "50", true}, {"91", "50", false}, {"50", "200", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(Con::toBool(Con::executef(held, "checkValidMoveLocation", c.x, c.y)), c.valid)
        << c.x << " " << c.y;
  }
  // A missing encounter gives false, whereas a missing zone gave true. The point (50, 50) passed a
  // moment ago, so the answer comes from the encounter being gone.
  held->holdEncounter(nullptr, false);
  EXPECT_FALSE(Con::toBool(Con::executef(held, "checkValidMoveLocation", "50", "50")));
}

TEST_F(ScriptEncounterEditTest, BidZonesGoToTheNamedEncounterOrTheMatch) {
  auto* bid = new Trigger(StringTable::insert("BidZone 1"));
  bid->setRect({10.0f, 20.0f, 30.0f, 40.0f});
  bid->team = 2;
  encounter().addTrigger(bid);
  // An ordinary zone that must stay behind: the target ends up with two zones, one per call, and
  // neither is this one.
  auto* other = new Trigger(StringTable::insert("move1"));
  other->setRect({0.0f, 0.0f, 5.0f, 5.0f});
  encounter().addTrigger(other);

  auto* target = new ScriptEncounter;
  ASSERT_TRUE(target->registerObject("Target"));
  target->newEncounter();
  Con::executef(held, "getBidZonesFrom", "Target");
  Con::executef(held, "getLoseBidZonesFrom", "Target");
  // A reference into the target's own list, so it must not be used once the target is deleted
  // below.
  const std::vector<Trigger*>& got = target->getEncounter()->getTriggers();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_STREQ(got[0]->name, "BidZone 1");
  EXPECT_TRUE(got[0]->bidZone);
  // The source zone belongs to team 2, but the zone handed over has team 0 while its rectangle is
  // kept.
  EXPECT_EQ(got[0]->team, 0);
  EXPECT_EQ(got[0]->rect.height, 40.0f);
  EXPECT_STREQ(got[1]->name, "failedBid");
  EXPECT_TRUE(got[1]->failedBid);
  EXPECT_EQ(got[1]->rect.width, 30.0f);
  EXPECT_EQ(got[1]->team, 0);

  // Without a target object: the match's encounter.
  const std::size_t before = manager->getEncounter()->getTriggers().size();
  Con::executef(held, "getBidZonesFrom");
  EXPECT_EQ(manager->getEncounter()->getTriggers().size(), before + 1);
  // A held encounter that is its own target gains each zone once.
  Con::executef(held, "getBidZonesFrom", "Edited");
  // Two zones plus one new one make three. The zone added during the pass is not picked up and
  // copied again.
  EXPECT_EQ(encounter().getTriggers().size(), 3u);
  target->deleteObject();
}

}  // namespace
