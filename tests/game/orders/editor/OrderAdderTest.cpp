// The scripts' order adders: the order each places at the selection, the
// checks that refuse one, the enemy, split and zone lookups and the group
// wait order's own rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/encounter/Encounter.h"
#include "game/encounter/HackPanel.h"
#include "game/encounter/Trigger.h"
#include "game/orders/EngagementOrders.h"
#include "game/orders/Order.h"
#include "game/orders/OrderStack.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/ReactionOrders.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/script/Console.h"
#include "platform/script/ConsoleVariables.h"
#include "platform/script/StringTable.h"
#include "tests/game/match/clock/ClockTestSupport.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

// Adds orders to a unit's plan, by console name as scripts do and straight through the plan
// editor, then reads the plan back. Setup hands an encounter with two units a side to the manager
// and selects the first unit; an adder works on that selection and moves it to the order it made,
// so successive calls build on each other. Success is judged by the answer together with the
// number of orders found by walking the plan, because some commands answer "1" without adding one.
// Script variables that a test sets are set back before it ends.
const char* run(std::vector<const char*> call) {
  return Con::execute(static_cast<int>(call.size()), call.data());
}

// The members are public, and manager is made public too, because the tables below hold
// captureless lambdas that reach the fixture through an OrderAdderTest reference. A test class
// derived from it could not use protected members through such a reference.
class OrderAdderTest : public MatchTest {
 public:
  void SetUp() override {
    MatchTest::SetUp();
    data = new PlayerData;
    data->name = StringTable::insert("Grenadier");
    // On from the start so that the indirect fire adders can succeed; the refusal cases turn it
    // off.
    data->canIndirectFire = true;
    ASSERT_TRUE(data->registerObject());
    encounter = new Encounter;
    auto* zone = new Trigger("gameZone");
    zone->setRect({0.0f, 0.0f, 600.0f, 400.0f});
    encounter->addTrigger(zone);
    // The zone adders look this one up by its name.
    auto* watch = new Trigger("watchZone");
    watch->setRect({200.0f, 100.0f, 100.0f, 100.0f});
    encounter->addTrigger(watch);
    // The order of these calls fixes the indexes the tests use: units 0 and 1 are side 1 at (50,
    // 200) and (80, 200), units 2 and 3 are side 2 at (500, 200) and (550, 300). The click points
    // below are chosen by their distance from these places, so moving a unit changes what a click
    // finds.
    encounter->addUnit(50.0f, 200.0f, 1, data, "");
    encounter->addUnit(80.0f, 200.0f, 1, data, "");
    encounter->addUnit(500.0f, 200.0f, 2, data, "");
    encounter->addUnit(550.0f, 300.0f, 2, data, "");
    // The editor and the units are fetched after this call, since it brings the encounter's units
    // into the match.
    manager->useEncounter(encounter);
    editor = manager->getOwnPlanEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->selectUnit(unit(0), true));
    for (const char* f : {"tawNotBaseError", "tawExistingError", "tawPPError"}) recorder.listen(f);
    // Drops whatever was recorded during setup, so the counts in the tests start from zero.
    ScriptCallRecorder::clear();
  }
  void TearDown() override {
    // The manager goes before the unit data its units point to, and the simulation is shut down
    // last.
    manager->deleteObject();
    data->deleteObject();
    Sim::shutdown();
  }
  using MatchTest::manager;
  // The index is the place in the world's list and is not checked, so it must be one of the units
  // added in setup.
  Player* unit(std::size_t index) { return static_cast<Player*>(world().getUnits()[index]); }
  // Every order of the unit's first plan, in plan order.
  std::vector<Order*> orders(std::size_t index = 0) {
    // Walks edges, then the stacks of each edge, then the orders of each stack. Tests take back()
    // as the order just added, which holds while new orders go to the end of the plan.
    std::vector<Order*> all;
    for (PlanEdge* edge : unit(index)->getFirstPlan()->edges) {
      for (OrderStack* stack : edge->stacks) {
        for (Order* order : stack->orders) all.push_back(order);
      }
    }
    return all;
  }
  std::vector<Order*> ordersOfCode(std::int32_t code) {
    std::vector<Order*> found;
    // Looks at unit 0 alone, the default of orders().
    for (Order* order : orders()) {
      if (order->typeCode == code) found.push_back(order);
    }
    return found;
  }

  // One record shared by the units of both sides: a flag set here changes them together.
  PlayerData* data = nullptr;
  // Handed to the manager in setup; kept here for adding splits, not for deleting.
  Encounter* encounter = nullptr;
  PlanEditor* editor = nullptr;
  ScriptCallRecorder recorder;
};

TEST_F(OrderAdderTest, EachAdderPlacesItsOrderAtTheSelection) {
  // The same split goes into the encounter's list and the manager's, so the rows that name "flank"
  // can find it.
  encounter->getSplits().push_back(new Plan);
  encounter->getSplits().back()->name = StringTable::insert("flank");
  manager->getSplits().push_back(encounter->getSplits().back());
  // The suicide adder is refused without this, as the table of refusals shows.
  manager->setDataField("controlAI", "1");
  // The rows run one after another on the same plan with nothing undone between them, so their
  // order matters. The clicks at (510, 200) are 10 away from unit 2. The hearing and losing rows
  // name a split that does not exist and are still accepted, whereas AddSplitOrder refuses such a
  // name.
  const struct {
    std::vector<const char*> call;
    std::int32_t code;
  } cases[] = {
      {{"addActionOrder"}, 61},
      {{"addCancelSideStatusOrder"}, 59},
      {{"addSuicideOrder"}, 65},
      {{"addSimpleAimOrder", "50", "100"}, 0},
      {{"addCheckLocationOrder", "100", "100"}, 1},
      {{"addCheckLocationOrder2", "100", "100", "1"}, 47},
      {{"addMoveAimOrder", "300", "200", "0"}, 57},
      {{"addFocusAimOrder", "300", "200"}, 37},
      {{"addMoveAimDirectionOrder", "300", "200"}, 3},
      {{"addCancelMoveAimOrder"}, 4},
      {{"addDuckOrder"}, 5},
      {{"addProneOrder"}, 7},
      {{"addStandOrder"}, 6},
      {{"addAccuracyOrder", "0.5"}, 14},
      {{"addSetSpeed", "2"}, 62},
      {{"addAnimateOrder", "3"}, 66},
      {{"addEOSOrder"}, 8},
      {{"addCOSOrder"}, 9},
      {{"addIgnoreEnemyOrder", "510", "200"}, 11},
      {{"ignoreByPNStage2", "1"}, 11},
      {{"addTargetEnemyOrder", "510", "200"}, 27},
      {{"addPrioritiseEnemyFirstOrder", "510", "200"}, 10},
      {{"addPrioritiseEnemyNextOrder", "510", "200"}, 10},
      {{"addUnprioritiseEnemyOrder", "510", "200"}, 12},
      {{"addClearPriorityListsOrder"}, 13},
      {{"cAddSOSOrder", "flank"}, 15},
      {{"addReturnToPreviousSplitOrder"}, 16},
      {{"addReturnToStartOrder"}, 17},
      {{"addSetPESOrder", "flank"}, 25},
      {{"addOnHearContinueOrder"}, 21},
      {{"addOnHearEngageOrder"}, 20},
      {{"addOnHearLookOrder"}, 28},
      {{"addOnHearSplitOrder", "nowhere"}, 19},
      {{"addOnHearSplitInvestigateOrder", "nowhere"}, 18},
      {{"addOnLoseContinueOrder"}, 23},
      {{"addOnLoseSplitOrder", "nowhere"}, 23},
      {{"addOutOfRangeEngageOrder"}, 31},
      {{"addOutOfRangeSplitInvestigateOrder", "flank"}, 31},
      {{"addMakeAwareOrder", "1"}, 24},
      {{"addTAWOrder", "4", "1", "0"}, 22},
      {{"addSetMaxTargetDistanceOrder", "300"}, 29},
      {{"addSetWalkingOrder", "true"}, 30},
      {{"cAttackEnemyHere", "510", "200"}, 26},
      {{"cTargetEnemyHere", "510", "200"}, 27},
      {{"addTriggerReactionOrder", "500", "200", "watchZone", "1", "0"}, 32},
      {{"addSeenEnemyReactionOrder", "0"}, 41},
      {{"addSpawnerOrder", "1", "2", "Grenadier", "0", "1000", "2000", "1", "watchZone", "0", "",
        "0", ""},
       33},
      {{"AddSplitOrder", "flank"}, 34},
      {{"AddRandomDecisionOrder", "0.5"}, 35},
      {{"AddHackPanelOrder"}, 36},
      {{"tryAddIndirectFireOrder", "300", "200"}, 39},
      {{"addDetonateOrder"}, 40},
      {{"addWaitUntilZoneClearedOrder", "watchZone", "1"}, 43},
      {{"addIgnoreZoneOrder", "watchZone"}, 44},
      {{"addTargetZoneOrder", "watchZone"}, 54},
      {{"addClearIgnoreZonesOrder"}, 45},
      {{"addNormalFOVOrder"}, 48},
      {{"addFOV180Order"}, 49},
      {{"addFOV270Order"}, 50},
      {{"addFOV360Order"}, 51},
      {{"addWaitUntilSeeEnemyOrder"}, 53},
      {{"addDeactivateOrder"}, 55},
      {{"addReactivateOrder"}, 56},
      // Last: the edit gate refuses a plan holding a cannot-select order made this turn.
      {{"addCannotSelectOrder", "0"}, 42},
  };
  for (const auto& c : cases) {
    const std::size_t before = orders().size();
    EXPECT_STREQ(run(c.call), "1") << c.call[0];
    // Stops the test here, because the rows that follow build on the selection this one leaves.
    ASSERT_EQ(orders().size(), before + 1) << c.call[0];
    // The adder must leave its new order selected, which is how the next one knows where to go.
    const Order* selected = editor->getCurrent().getOrder();
    ASSERT_NE(selected, nullptr) << c.call[0];
    EXPECT_EQ(selected->typeCode, c.code) << c.call[0];
  }
}

TEST_F(OrderAdderTest, TheChecksRefuseAnOrderAndLeaveThePlanAsItWas) {
  // Each row names the reason for refusal, the call, and a function that brings that reason about.
  // Rows with an empty function are refused by their arguments or by the plain setup.
  const struct {
    const char* what;
    std::vector<const char*> call;
    void (*arrange)(OrderAdderTest&);
  } cases[] = {
      {"nothing selected", {"addDuckOrder"}, [](OrderAdderTest& t) { t.editor->clearSelection(); }},
      {"a dead unit", {"addDuckOrder"}, [](OrderAdderTest& t) { t.unit(0)->alive = 0; }},
      {"the other side's unit",
       {"addDuckOrder"},
       [](OrderAdderTest& t) { ASSERT_TRUE(t.editor->selectUnit(t.unit(2), true)); }},
      {"most orders disabled",
       {"addDuckOrder"},
       [](OrderAdderTest& t) { t.manager->setDataField("disableMostOrders", "1"); }},
      {"disabled and the gate closed",
       {"addMoveAimOrder", "100", "100", "0"},
       [](OrderAdderTest& t) { t.manager->setDataField("disableMostOrders", "1"); }},
      {"a hostage",
       {"addCheckLocationOrder", "100", "100"},
       [](OrderAdderTest& t) { t.data->isHostage = true; }},
      {"automatic continue on sight",
       {"addCOSOrder"},
       [](OrderAdderTest& t) { t.data->autoCOS = true; }},
      {"automatic continue on sight (engage)",
       {"addEOSOrder"},
       [](OrderAdderTest& t) { t.data->autoCOS = true; }},
      {"suicide without control of the computer's units",
       {"addSuicideOrder"},
       [](OrderAdderTest&) {}},
      {"no enemy within a hundred", {"addIgnoreEnemyOrder", "400", "200"}, [](OrderAdderTest&) {}},
      {"no enemy of that number", {"ignoreByPNStage2", "7"}, [](OrderAdderTest&) {}},
      {"a split nobody made", {"AddSplitOrder", "nowhere"}, [](OrderAdderTest&) {}},
      {"a zone nobody drew", {"addIgnoreZoneOrder", "nowhere"}, [](OrderAdderTest&) {}},
      {"a bad number", {"addAccuracyOrder", "sharp"}, [](OrderAdderTest&) {}},
      {"a bad point", {"addCheckLocationOrder", "1e99", "100"}, [](OrderAdderTest&) {}},
      {"a unit that cannot fire indirectly",
       {"tryAddIndirectFireOrder", "100", "100"},
       [](OrderAdderTest& t) { t.data->canIndirectFire = false; }},
      {"no panel near", {"tryHackPanelHere", "100", "100"}, [](OrderAdderTest&) {}},
      {"too few arguments", {"addSetSpeed"}, [](OrderAdderTest&) {}},
  };
  for (const auto& c : cases) {
    // Must run before the count, since it may change the selection or the unit's state.
    c.arrange(*this);
    // Unit 2 is counted as well because one row selects it, and an order wrongly accepted there
    // would not show in unit 0's plan.
    const std::size_t before = orders(0).size() + orders(2).size();
    // Asks only that the answer is not success, so a call turned away for its argument count may
    // answer differently from one refused by a check.
    EXPECT_STRNE(run(c.call), "1") << c.what;
    EXPECT_EQ(orders(0).size() + orders(2).size(), before) << c.what;
    // Undoes whatever a row may have changed, whichever row it was, so a new row that touches
    // other state needs its own line here. The selection is restored last, once the unit is alive
    // again.
    unit(0)->alive = 1;
    data->isHostage = data->autoCOS = false;
    data->canIndirectFire = true;
    manager->setDataField("disableMostOrders", "0");
    ASSERT_TRUE(editor->selectUnit(unit(0), true));
  }
}

TEST_F(OrderAdderTest, ATutorialGateLetsItsOrderThroughDisabledOrders) {
  manager->setDataField("disableMostOrders", "1");
  // With most orders disabled, this variable still opens the move-aim adder. The duck adder has no
  // such way through and stays refused.
  Con::setVariable("$tutAllowMA", "1");
  EXPECT_STREQ(Con::executef("addMoveAimOrder", "100", "100", "0"), "1");
  EXPECT_STREQ(Con::executef("addDuckOrder"), "0");
  EXPECT_EQ(orders().size(), 1u);
  // The refusal table expects this gate to be shut, so it is closed again by hand.
  Con::setVariable("$tutAllowMA", "0");
}

TEST_F(OrderAdderTest, AClickNearAPanelIsTakenEvenWhenItsWaypointIsRefused) {
  auto* panel = new HackPanel;
  panel->setId(40);
  panel->setPosition(300.0f, 300.0f);
  // Put straight into the world's list, as the encounter was already taken over in setup.
  world().getObjects().push_back(panel);
  // Beside the panel: a waypoint there and the hack order at it.
  EXPECT_STREQ(Con::executef("tryHackPanelHere", "300", "330"), "1");
  EXPECT_EQ(ordersOfCode(36).size(), 1u);
  // The waypoint stands at the clicked point, 30 below the panel, not at the panel itself.
  EXPECT_EQ(unit(0)->getFirstPlan()->edges.Back()->getStartWaypoint().y, 330.0f);
  // On the panel no waypoint can stand, but the click was on a panel.
  const std::size_t edges = unit(0)->getFirstPlan()->edges.Count();
  // The answer says whether the click was meant for a panel, not whether the plan changed: both
  // counts below stay as they were.
  EXPECT_STREQ(Con::executef("tryHackPanelHere", "300", "300"), "1");
  EXPECT_EQ(unit(0)->getFirstPlan()->edges.Count(), edges);
  EXPECT_EQ(ordersOfCode(36).size(), 1u);
  // Orders disabled: nothing is looked for.
  manager->setDataField("disableMostOrders", "1");
  // The same point was accepted at the start, so the switch alone makes the difference.
  EXPECT_STREQ(Con::executef("tryHackPanelHere", "300", "330"), "0");
  manager->setDataField("disableMostOrders", "0");
}

TEST_F(OrderAdderTest, AnIndirectFireClickIsTakenEvenWhenTheEditIsRefused) {
  EXPECT_STREQ(Con::executef("tryAddIndirectFireOrder", "300", "200"), "1");
  EXPECT_EQ(ordersOfCode(39).size(), 1u);
  // Orders disabled and the tutorial's gate shut: no order, but the click
  // was a shot of a unit that can fire indirectly.
  manager->setDataField("disableMostOrders", "1");
  // Compare the refusal table, where a unit that cannot fire indirectly does not get "1": the
  // answer depends on the unit's ability, and only the order count shows whether the edit went
  // through.
  EXPECT_STREQ(Con::executef("tryAddIndirectFireOrder", "300", "200"), "1");
  EXPECT_EQ(ordersOfCode(39).size(), 1u);
  manager->setDataField("disableMostOrders", "0");
}

TEST_F(OrderAdderTest, AnEnemyOrderNamesTheEnemyClickedOnOrNumbered) {
  // Unit 2 is at (500, 200), so the click is exactly 100 from it; the limit itself is already too
  // far.
  EXPECT_STREQ(Con::executef("addIgnoreEnemyOrder", "400", "200"), "0");  // 100 away
  // The click is about 14 from unit 3 and about 98 from unit 2. Both are within reach, so this
  // also shows that the nearer one is taken.
  EXPECT_STREQ(Con::executef("addTargetEnemyOrder", "540", "290"), "1");
  EXPECT_EQ(static_cast<TargetEnemyOrder*>(orders().back())->unitId, unit(3)->getId());
  // Enemies are numbered from 1 in the order they were added, so 2 is the second unit of side 2,
  // which is unit 3 in the world's list.
  EXPECT_STREQ(Con::executef("ignoreByPNStage2", "2"), "1");
  EXPECT_EQ(static_cast<IgnoreEnemyOrder*>(orders().back())->unitId, unit(3)->getId());
}

TEST_F(OrderAdderTest, AZoneReactionClickedOnATeamMateWatchesForAnyIntruder) {
  EXPECT_STREQ(Con::executef("addTriggerReactionOrder", "80", "200", "watchZone", "0", "1"), "1");
  // The click is right on unit 1, a team mate, so no single unit is named and -1 stands for
  // anyone.
  EXPECT_EQ(static_cast<TriggerReactionOrder*>(orders().back())->unitId, -1);
  EXPECT_STREQ(Con::executef("addTriggerReactionOrder", "500", "200", "watchZone", "0", "1"), "1");
  // A click on an enemy narrows the reaction to that unit.
  EXPECT_EQ(static_cast<TriggerReactionOrder*>(orders().back())->unitId, unit(2)->getId());
  EXPECT_STREQ(Con::executef("addTriggerReactionOrder", "500", "200", "nowhere", "0", "1"), "0");
}

TEST_F(OrderAdderTest, AGroupWaitIsPlacedOncePerGroupOnTheBasePlan) {
  EXPECT_STREQ(Con::executef("addTAWOrder", "3", "1", "0"), "1");
  // Placing the order also raises the world's count for the group.
  EXPECT_EQ(world().getZoneUseCount(3, 1), 1);
  // The other two arguments differ from the first call, yet group 3 is still refused: the group
  // number alone decides. The script callback tells which rule refused it.
  EXPECT_STREQ(Con::executef("addTAWOrder", "3", "0", "1"), "0");
  EXPECT_EQ(ScriptCallRecorder::count("tawExistingError"), 1u);
  EXPECT_STREQ(Con::executef("addTAWOrder", "4", "0", "1"), "1");
  // One order for group 3 and one for group 4; the refused call left nothing.
  EXPECT_EQ(ordersOfCode(22).size(), 2u);

  // A split is no unit's base plan.
  ASSERT_TRUE(editor->createSplit("detour"));
  manager->getSplits().back()->addWaypoint(100.0f, 100.0f, 0.0f, 0, false);
  // Group 5 has no wait order yet, so the rule of one per group cannot be the cause here. The
  // callback count confirms that it was the base plan rule.
  EXPECT_STREQ(Con::executef("addTAWOrder", "5", "0", "1"), "0");
  EXPECT_EQ(ScriptCallRecorder::count("tawNotBaseError"), 1u);
}

TEST_F(OrderAdderTest, TheSelectionNamesTheOrderAddedLastSoOrdersFollowInOneStack) {
  ASSERT_STREQ(Con::executef("addDuckOrder"), "1");
  ASSERT_STREQ(Con::executef("addStandOrder"), "1");
  // Adding the duck order selected it, so the stand order went in behind it instead of opening a
  // stack of its own.
  const OrderStack* stack = editor->getCurrent().getStack();
  ASSERT_NE(stack, nullptr);
  ASSERT_EQ(stack->orders.Count(), 2);
  EXPECT_EQ(stack->orders[0]->typeCode, 5);
  EXPECT_EQ(stack->orders[1]->typeCode, 6);
}

TEST_F(OrderAdderTest, ThePlanningModesMarkTheirOrdersAndPlaceTheirOwnKinds) {
  // The flag passed to an adder must come back as autoAdded, 1 for true and 0 for false. The last
  // three adders take no flag and leave their orders unmarked.
  const struct {
    const char* what;
    bool (*add)(PlanEditor&);
    std::int32_t code;
    std::uint8_t autoAdded;
  } cases[] = {
      {"cancel aim by a mode", [](PlanEditor& e) { return e.addCancelMoveAimOrder(true); }, 4, 1},
      {"duck by a mode", [](PlanEditor& e) { return e.addDuckOrder(true); }, 5, 1},
      {"stand by a mode", [](PlanEditor& e) { return e.addStandOrder(true); }, 6, 1},
      {"engage on sight by a mode", [](PlanEditor& e) { return e.addEOSOrder(true); }, 8, 1},
      {"continue on sight by a mode", [](PlanEditor& e) { return e.addCOSOrder(true); }, 9, 1},
      {"duck by a script", [](PlanEditor& e) { return e.addDuckOrder(false); }, 5, 0},
      {"second move-aim", [](PlanEditor& e) { return e.addMoveAimOrder2(300.0f, 200.0f); }, 52, 0},
      {"targeting reset", [](PlanEditor& e) { return e.addResetTargetingOrder(); }, 69, 0},
      {"indirect fire", [](PlanEditor& e) { return e.addIndirectFireOrder(300.0f, 200.0f); }, 39,
       0},
  };
  for (const auto& c : cases) {
    const std::size_t before = orders().size();
    ASSERT_TRUE(c.add(*editor)) << c.what;
    // The rows share one plan, so each is measured against the count just before it.
    ASSERT_EQ(orders().size(), before + 1) << c.what;
    const Order* selected = editor->getCurrent().getOrder();
    ASSERT_NE(selected, nullptr) << c.what;
    EXPECT_EQ(selected->typeCode, c.code) << c.what;
    EXPECT_EQ(selected->autoAdded, c.autoAdded) << c.what;
  }
  // The scripts' adders go the same way, unmarked.
  ASSERT_STREQ(Con::executef("addStandOrder"), "1");
  // The same kind of order as the third row, but unmarked because it came from the console.
  EXPECT_EQ(editor->getCurrent().getOrder()->autoAdded, 0);
}

TEST_F(OrderAdderTest, ThePlanningModesAddersKeepTheScriptAddersRefusals) {
  // The flags are set one at a time and cleared again, so each refusal has a single cause.
  data->isHostage = true;
  EXPECT_FALSE(editor->addMoveAimOrder2(300.0f, 200.0f));
  EXPECT_FALSE(editor->addCancelMoveAimOrder(true));
  data->isHostage = false;
  data->autoCOS = true;
  EXPECT_FALSE(editor->addEOSOrder(true));
  EXPECT_FALSE(editor->addCOSOrder(true));
  data->autoCOS = false;
  manager->setDataField("disableMostOrders", "1");
  EXPECT_FALSE(editor->addResetTargetingOrder());
  // The editor's function reports the refusal itself, unlike the console command
  // tryAddIndirectFireOrder, which answers "1" for the click.
  EXPECT_FALSE(editor->addIndirectFireOrder(300.0f, 200.0f));
  Con::setVariable("$tutAllowMA", "1");
  // The variable that opens move-aim opens indirect fire too.
  EXPECT_TRUE(editor->addIndirectFireOrder(300.0f, 200.0f));
  Con::setVariable("$tutAllowMA", "0");
  // Just the last call added an order; the refusals before it left the plan empty.
  EXPECT_EQ(orders().size(), 1u);
}

TEST_F(OrderAdderTest, IndirectFireOfAModeFollowsTheLastOrderOfTheSelectedStack) {
  ASSERT_STREQ(Con::executef("addDuckOrder"), "1");
  ASSERT_STREQ(Con::executef("addStandOrder"), "1");
  OrderStack* stack = editor->getCurrent().getStack();
  ASSERT_NE(stack, nullptr);
  // The first order of the stack selected: the shot still goes after the last.
  editor->selectOrder(stack, stack->orders[0]);
  ASSERT_TRUE(editor->addIndirectFireOrder(300.0f, 200.0f));
  // The stack goes from codes 5, 6 to 5, 6, 39. Inserting behind the selected order would have
  // given 5, 39, 6.
  ASSERT_EQ(stack->orders.Count(), 3);
  EXPECT_EQ(stack->orders[2]->typeCode, 39);
  // The selection moves on to the shot.
  EXPECT_EQ(editor->getCurrent().getOrder(), stack->orders[2]);
}

}  // namespace
