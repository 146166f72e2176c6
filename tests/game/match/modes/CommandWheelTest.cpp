// The command wheel: which segments a unit may use, the stance and sight
// toggles, the pad stick's segment, the redirected hint's time, the commands'
// keys and the clear question's answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/match/modes/ActionModeInstaller.h"
#include "game/match/modes/CommandWheelMode.h"
#include "game/orders/EngagementOrders.h"
#include "game/orders/MovementOrders.h"
#include "game/orders/OrderStack.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanFlowOrders.h"
#include "tests/game/match/modes/ModeTestSupport.h"

namespace {

using Wheel = CommandWheelMode;

// Starts with the first unit selected, the installer's modes in their slots and no orders added,
// so the tests can compare whole order lists.
class CommandWheelTest : public ModeTest {
 protected:
  void SetUp() override {
    ModeTest::SetUp();
    InputController_c::Destroy();
    InputController_c::Create()->Init(&installActionModes);
    for (std::size_t i = 0; i < 3; ++i) unit(i)->unitClass = 1;  // armed
    ASSERT_TRUE(editor->selectUnit(unit(0), false));
  }
  Wheel& open() {
    // Passing through the Path mode makes it the mode before the wheel, which undo and the clear
    // answers lead back to. It also means that a second open() enters the wheel afresh instead of
    // asking for the mode that is already current.
    input().SetMode(ActionModeBase::kPathMode, 0.0f);
    input().SetMode(ActionModeBase::kCommandWheelMode, 0.0f);
    auto* wheel = dynamic_cast<Wheel*>(input().GetCurrentMode());
    EXPECT_NE(wheel, nullptr);
    return *wheel;
  }
  // Collects the usable segment numbers in rising order, so the result compares directly with the
  // lists in the table.
  std::vector<int> usable(const Wheel& wheel) {
    std::vector<int> kinds;
    for (int k = 0; k < Wheel::kSegments; ++k)
      if (wheel.isSegmentEnabled(k)) kinds.push_back(k);
    return kinds;
  }
  // The newest stack on the plan's first edge. There must be at least one stack, since with none
  // the index would be -1.
  OrderStack& lastStack() {
    PlanEdge* edge = planOf(0).edges[0];
    return *edge->stacks[edge->stacks.Count() - 1];
  }
  int count(std::int32_t code) {
    const std::vector<std::int32_t> all = codes();
    return static_cast<int>(std::count(all.begin(), all.end(), code));
  }
  // Type codes of the orders on the plan's first edge, stack by stack and in order within a stack.
  // Nothing is filtered out, so orders that the toggles skip are listed too.
  std::vector<std::int32_t> codes() {
    std::vector<std::int32_t> out;
    PlanEdge* edge = planOf(0).edges[0];
    for (OrderStack* stack : edge->stacks)
      for (const Order* order : stack->orders) out.push_back(order->typeCode);
    return out;
  }
};

// A thrown or launched weapon loses segments 1, 3, 6 and 8, and an unarmed unit keeps 5, 7 and 9.
// The highlight is not simply the first usable segment: the unarmed unit gets 9 although 5 is
// usable as well.
TEST_F(CommandWheelTest, WhatAUnitMayUseFollowsItsWeapon) {
  const struct {
    const char* what;
    std::int32_t unitClass;
    std::int32_t projectileType;
    bool redirect;
    std::vector<int> usable;
    int highlighted;
  } cases[] = {
      {"armed", 1, 0, false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 0},
      {"thrown weapon", 1, 1, false, {0, 2, 4, 5, 7, 9}, 0},
      {"launched weapon", 1, 2, false, {0, 2, 4, 5, 7, 9}, 0},
      {"unarmed", 0, 0, false, {5, 7, 9}, 9},
      {"unarmed, redirected", 6, 0, true, {9}, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    unit(0)->unitClass = c.unitClass;
    data->projectileType = c.projectileType;
    Wheel& wheel = open();
    // open() has already entered the wheel without the redirect, so the wheel is left and entered
    // again by hand to work out its segments with the flag set. The flag is cleared at the end of
    // the round so that it does not reach the next case.
    input().SetNoCameraModeRedirect(c.redirect);
    wheel.exit(ActionModeBase::kPathMode);
    wheel.enter(ActionModeBase::kPathMode);
    EXPECT_EQ(usable(wheel), c.usable);
    EXPECT_EQ(wheel.getCurrentCommand(), c.highlighted);
    input().SetNoCameraModeRedirect(false);
  }
}

// The stance order sits between two others on purpose. Replacing it in place gives EOS, Stand,
// COS; removing it and adding the new one at the end would give EOS, COS, Stand and fail.
TEST_F(CommandWheelTest, TogglingTheStanceTwiceKeepsTheDuckOrderInItsPlace) {
  ASSERT_TRUE(editor->addEOSOrder(false));
  ASSERT_TRUE(editor->addDuckOrder(false));
  ASSERT_TRUE(editor->addCOSOrder(false));
  Wheel& wheel = open();
  const std::vector<std::int32_t> before = codes();
  wheel.toggleStance();
  EXPECT_EQ(codes(), (std::vector<std::int32_t>{EOSOrder::kTypeCode, StandOrder::kTypeCode,
                                                COSOrder::kTypeCode}));
  wheel.toggleStance();
  EXPECT_EQ(codes(), before);
}

TEST_F(CommandWheelTest, ATurnWaitOrderHidesTheOlderOrdersFromTheToggles) {
  ASSERT_TRUE(editor->addDuckOrder(false));
  // The wait order closes off what came before it: a toggle looking for a stance order to replace
  // does not reach back past it. The list therefore grows from duck, wait to duck, wait, new
  // stance.
  lastStack().push(new TurnWaitOrder(0.0f));
  Wheel& wheel = open();
  wheel.toggleStance();  // the duck order before the wait is not replaced: one is added
  const std::vector<std::int32_t> after = codes();
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[0], DuckOrder::kTypeCode);
  // The sum leaves open which stance was added: one is the old duck order, the other the new
  // order, whichever kind it is.
  EXPECT_EQ(count(StandOrder::kTypeCode) + count(DuckOrder::kTypeCode), 2);
}

TEST_F(CommandWheelTest, EngagementTogglesBetweenTheTwoSightRules) {
  // The unit starts without a sight order. The first toggle adds one and the second swaps it for
  // the other rule, so the count stays at one. Which rule comes first is deliberately not fixed.
  Wheel& wheel = open();
  wheel.toggleEngage();
  ASSERT_EQ(codes().size(), 1u);
  const std::int32_t first = codes()[0];
  EXPECT_TRUE(first == EOSOrder::kTypeCode || first == COSOrder::kTypeCode);
  wheel.toggleEngage();
  ASSERT_EQ(codes().size(), 1u);
  EXPECT_NE(codes()[0], first);
  data->projectileType = 1;
  wheel.toggleEngage();
  EXPECT_NE(codes()[0], first);  // a throwing unit keeps its rule
}

// The turn start's command has each own unit engage on sight from its
// current waypoint, and never turns a unit that engages into one that
// continues.
TEST_F(CommandWheelTest, TheDefaultCommandOnlyEverSetsEngaging) {
  // The mode is taken from its slot and not entered, because the default command has to work while
  // the wheel is closed.
  Wheel& wheel = *dynamic_cast<Wheel*>(input().GetModeAt(ActionModeBase::kCommandWheelMode));
  unit(0)->iconContinue = 1;
  ASSERT_TRUE(editor->addCOSOrder(false));
  // Selects the unit and its plan but nothing further, so the command has to find the waypoint by
  // itself.
  editor->select({unit(0), unit(0)->getFirstPlan(), nullptr, nullptr});
  wheel.runDefaultCommand();
  EXPECT_EQ(codes(), std::vector<std::int32_t>{EOSOrder::kTypeCode});  // in the COS order's place
  // A second run finds the engage order already there and neither adds another nor toggles it,
  // which is how this command differs from toggleEngage.
  wheel.runDefaultCommand();
  EXPECT_EQ(codes(), std::vector<std::int32_t>{EOSOrder::kTypeCode});
  // Without an order of its own the unit gets one; a throwing unit none.
  const auto clearOrders = [&] {
    // The orders are deleted first and the list emptied after, so no dangling pointers stay in the
    // stack. The stack itself remains, which lastStack() relies on.
    for (Order* order : lastStack().orders) delete order;
    lastStack().orders.Clear();
  };
  clearOrders();
  editor->select({unit(0), unit(0)->getFirstPlan(), nullptr, nullptr});
  wheel.runDefaultCommand();
  EXPECT_EQ(count(EOSOrder::kTypeCode), 1);
  clearOrders();
  data->projectileType = 1;
  wheel.runDefaultCommand();
  EXPECT_TRUE(codes().empty());
}

// The same call adds the order and takes it away again, leaving the list empty and not holding a
// second order.
TEST_F(CommandWheelTest, ResetTargetingIsAddedAndTakenBack) {
  Wheel& wheel = open();
  wheel.toggleResetTargeting();
  EXPECT_EQ(codes(), (std::vector<std::int32_t>{ResetTargetingOrder::kTypeCode}));
  wheel.toggleResetTargeting();
  EXPECT_TRUE(codes().empty());
}

// The cases fit ten segments of 36 degrees counted from the right, with centres at 18, 54, 90, 126
// and so on. With segment 2 hidden, 80 degrees is 26 from the centre of 1 and 46 from that of 3,
// so 1 wins; at 100 degrees it is the reverse. Straight up is 36 from both, and the tie goes to 3.
// The first stick position is about 0.42 long and still counts as no direction.
TEST_F(CommandWheelTest, ThePadStickPointsAtTheNearestShownSegment) {
  bool all[Wheel::kSegments];
  for (bool& shown : all) shown = true;
  bool withoutTwo[Wheel::kSegments];
  for (int k = 0; k < Wheel::kSegments; ++k) withoutTwo[k] = k != 2;
  bool none[Wheel::kSegments] = {};
  const struct {
    const char* what;
    float x, y;
    const bool* shown;
    int segment;
  } cases[] = {
      {"inside the dead zone", 0.3f, 0.3f, all, Wheel::kNoCommand},
      {"straight up", 0.0f, 1.0f, all, 2},
      {"right", 1.0f, 0.0f, all, 0},
      {"just below right", 1.0f, -0.05f, all, 9},
      {"up, segment 2 hidden: the one above", 0.0f, 1.0f, withoutTwo, 3},
      {"at 80 degrees, segment 2 hidden", 0.17365f, 0.98481f, withoutTwo, 1},
      {"at 100 degrees, segment 2 hidden", -0.17365f, 0.98481f, withoutTwo, 3},
      {"nothing shown", 0.0f, 1.0f, none, Wheel::kNoCommand},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Wheel::segmentForStick(c.x, c.y, c.shown), c.segment);
  }
}

// The "0 s" in the hint is replaced by the time, with the decimal kept even for whole numbers: 3
// becomes "3.0 s". A hint without that part comes back unchanged.
TEST_F(CommandWheelTest, TheRedirectedHintShowsTheTimeWithOneDecimal) {
  EXPECT_EQ(Wheel::withBarTime("Aim at 0 s", 3.0f), "Aim at 3.0 s");
  EXPECT_EQ(Wheel::withBarTime("Aim at 0 s", 12.5f), "Aim at 12.5 s");
  EXPECT_EQ(Wheel::withBarTime("Aim now", 3.0f), "Aim now");
}

TEST_F(CommandWheelTest, ACommandsKeySwitchesToItsModeAndUndoLeaves) {
  const struct {
    int kind;
    int mode;
  } cases[] = {
      {Wheel::kAim, ActionModeBase::kAimMode},     {Wheel::kSweep, ActionModeBase::kSweepMode},
      {Wheel::kCheck, ActionModeBase::kCheckMode}, {Wheel::kFocus, ActionModeBase::kFocusMode},
      {Wheel::kWait, ActionModeBase::kWaitMode},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // Running a command leaves the wheel for the command's mode, so the wheel is opened again in
    // each round.
    open().runCommand(c.kind);
    EXPECT_EQ(input().GetMode(), c.mode);
  }
  open().onUndoButton();
  EXPECT_EQ(input().GetMode(), ActionModeBase::kPathMode);
  EXPECT_EQ(lastSound(), sound("CWHide"));
}

TEST_F(CommandWheelTest, ClearingTheWaypointKeepsTheOrdersTheModesAdded) {
  // The stand order, added with true, survives the clearing, while the reset targeting order on
  // the same waypoint goes.
  ASSERT_TRUE(editor->addStandOrder(true));
  ASSERT_TRUE(editor->addResetTargetingOrder());
  Wheel& wheel = open();
  wheel.onClearAnswer(Wheel::kClearWaypoint);
  EXPECT_EQ(count(ResetTargetingOrder::kTypeCode), 0);
  EXPECT_EQ(count(StandOrder::kTypeCode), 1);
  EXPECT_EQ(input().GetMode(), ActionModeBase::kPathMode);
}

TEST_F(CommandWheelTest, ClearingThePlanLeavesItsFirstWaypoint) {
  ASSERT_TRUE(planOf(0).addWaypoint(200.0f, 100.0f, 0.0f, 0, false));
  ASSERT_TRUE(planOf(0).addWaypoint(300.0f, 100.0f, 0.0f, 0, false));
  // The unit's own place counts as the first waypoint. With path edges between the waypoints,
  // three waypoints make five edges, which the clearing cuts to two at most.
  ASSERT_EQ(planOf(0).countWaypointEdges(), 3);
  Wheel& wheel = open();
  wheel.onClearAnswer(Wheel::kClearPlan);
  EXPECT_LE(planOf(0).edges.Count(), 2);
  EXPECT_EQ(input().GetMode(), ActionModeBase::kPathMode);
}

}  // namespace
