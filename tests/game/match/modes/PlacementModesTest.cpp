// The order placement modes (Aim, Check, Sweep): placing on a click or a
// confirm, moving an order by its handle, undo, and the ways out to the
// Path mode and the command wheel.
#include <gtest/gtest.h>

#include <cmath>

#include "game/encounter/Trigger.h"
#include "game/match/modes/ActionModeInstaller.h"
#include "game/match/modes/AimMode.h"
#include "game/match/modes/FocusMode.h"
#include "game/match/modes/PointOrderModes.h"
#include "game/orders/AimOrders.h"
#include "game/orders/EngagementOrders.h"
#include "game/orders/OrderStack.h"
#include "game/orders/PlanEdge.h"
#include "tests/game/match/modes/ModeTestSupport.h"

namespace {

// Runs the placement modes through a real input controller, so every check can read both the
// orders left in the plan and the mode the controller ended up in. The selected unit's first
// waypoint lies at (100, 100), and the expected directions below are measured from there.
class PlacementModesTest : public ModeTest {
 protected:
  // The controller is destroyed and created again so that it starts with the modes of
  // installActionModes. The base set-up has to run first, because the units and the editor used
  // here come from it.
  void SetUp() override {
    ModeTest::SetUp();
    InputController_c::Destroy();
    InputController_c::Create()->Init(&installActionModes);
    // The modes turn an unarmed unit away to the command wheel, so without a class that counts as
    // armed no order could be placed.
    for (std::size_t i = 0; i < 3; ++i) unit(i)->unitClass = 1;  // armed
    ASSERT_TRUE(editor->selectUnit(unit(0), false));
  }
  // Switches with a delay of 0, which takes effect at once, so the current mode can be read
  // straight after and cast to the type the test expects.
  template <typename Mode>
  Mode& enter(int number) {
    input().SetMode(number, 0.0f);
    auto* mode = dynamic_cast<Mode*>(input().GetCurrentMode());
    EXPECT_NE(mode, nullptr);
    return *mode;
  }
  // Hovers before pressing, as a real pointer would, then releases on the same point, so the modes
  // see a click and not a drag.
  void click(ActionMode& mode, GroundPoint at) {
    mode.hoverAt(at);
    mode.pressAt(at, true, false, false);
    mode.releaseAt(at, true);
  }
  // The orders of the type in the selected edge's last stack.
  int ordersOfType(std::int32_t type) {
    PlanEdge* edge = planOf(0).edges[0];
    // A plan without stacks counts as zero orders; the index Count() - 1 below would otherwise be
    // -1.
    if (edge->stacks.Count() == 0) return 0;
    int count = 0;
    for (const Order* order : edge->stacks[edge->stacks.Count() - 1]->orders)
      count += order->typeCode == type ? 1 : 0;
    return count;
  }
  // Searches the edge's stacks from first to last, unlike ordersOfType, which looks in the last
  // one alone. The type code is compared before the cast, so the static_cast is sound; the result
  // is null when nothing matches, which is why the tests assert the count first.
  template <typename OrderType>
  OrderType* firstOfType() {
    PlanEdge* edge = planOf(0).edges[0];
    for (OrderStack* stack : edge->stacks)
      for (Order* order : stack->orders)
        if (order->typeCode == OrderType::kTypeCode) return static_cast<OrderType*>(order);
    return nullptr;
  }
  // An order placed at the selection, as a script would.
  void place(Order* order) {
    // A failed ASSERT leaves this helper alone and not the calling test, which goes on with the
    // failure recorded.
    ASSERT_TRUE(editor->mayAddOrder("test", PlanEditor::OrderRules{}));
    ASSERT_TRUE(editor->placeOrder(order));
  }
  // The first waypoint is selected without an order, as the wheel leaves it.
  void selectFirstWaypoint() {
    PlanEdge* edge = planOf(0).edges[0];
    editor->selectWaypoint(&edge->getStartWaypoint(), &planOf(0), edge);
  }
};

// An aim is stored as a direction from the waypoint and not as a point: the click at (200, 150)
// less the waypoint at (100, 100) gives (100, 50).
TEST_F(PlacementModesTest, AClickOnOpenGroundAimsThereAndFinishesIntoThePathMode) {
  auto& aim = enter<AimMode>(ActionModeBase::kAimMode);
  EXPECT_TRUE(aim.isPlacementPending());
  click(aim, {200.0f, 150.0f});
  ASSERT_EQ(ordersOfType(MoveAimDirectionOrder::kTypeCode), 1);
  const auto* order = firstOfType<MoveAimDirectionOrder>();
  EXPECT_FLOAT_EQ(order->dirX, 100.0f);
  EXPECT_FLOAT_EQ(order->dirY, 50.0f);
  EXPECT_EQ(input().GetMode(), ActionModeBase::kPathMode);
  EXPECT_EQ(lastSound(), sound("Done"));
}

TEST_F(PlacementModesTest, ConfirmingAPendingAimPlacesItAtTheCursor) {
  auto& aim = enter<AimMode>(ActionModeBase::kAimMode);
  const int before = soundCount();
  aim.onConfirmButton();
  EXPECT_EQ(ordersOfType(MoveAimDirectionOrder::kTypeCode), 1);
  EXPECT_EQ(input().GetMode(), ActionModeBase::kPathMode);
  EXPECT_EQ(soundCount() - before, 2);  // "Done", then "Apply"; no second "Done"
}

// With an aim already at the waypoint the mode has nothing pending, so the click changes the
// existing order: (100, 200) less (100, 100) turns it from (10, 0) to (0, 100).
TEST_F(PlacementModesTest, AClickWithAnAimThereTurnsItAndASecondAimIsNotAdded) {
  place(new MoveAimDirectionOrder(10.0f, 0.0f));
  selectFirstWaypoint();
  auto& aim = enter<AimMode>(ActionModeBase::kAimMode);
  EXPECT_FALSE(aim.isPlacementPending());
  click(aim, {100.0f, 200.0f});
  ASSERT_EQ(ordersOfType(MoveAimDirectionOrder::kTypeCode), 1);
  const auto* order = firstOfType<MoveAimDirectionOrder>();
  EXPECT_FLOAT_EQ(order->dirX, 0.0f);
  EXPECT_FLOAT_EQ(order->dirY, 100.0f);
}

// The editor's own placing lets two aims stand side by side, which gives undo a choice. The mode
// stays open because an aim is still left.
TEST_F(PlacementModesTest, UndoDeletesTheEarlierOfTwoAimsAndSelectsTheLater) {
  place(new MoveAimDirectionOrder(10.0f, 0.0f));
  place(new MoveAimDirectionOrder(0.0f, 10.0f));
  auto& aim = enter<AimMode>(ActionModeBase::kAimMode);
  aim.onUndoButton();
  ASSERT_EQ(ordersOfType(MoveAimDirectionOrder::kTypeCode), 1);
  const auto* left = firstOfType<MoveAimDirectionOrder>();
  // dirY tells the two apart: the deleted aim had 0 there, the remaining one has 10.
  EXPECT_FLOAT_EQ(left->dirY, 10.0f);
  EXPECT_EQ(editor->getCurrent().getOrder(), left);
  EXPECT_EQ(lastSound(), sound("Undo"));
  EXPECT_EQ(input().GetMode(), ActionModeBase::kAimMode);
}

TEST_F(PlacementModesTest, UndoWithoutAnAimAfterTheTurnBoundaryLeavesWithLocked) {
  auto& aim = enter<AimMode>(ActionModeBase::kAimMode);
  aim.onUndoButton();
  EXPECT_EQ(ordersOfType(MoveAimDirectionOrder::kTypeCode), 0);
  EXPECT_EQ(input().GetMode(), ActionModeBase::kPathMode);
  EXPECT_EQ(lastSound(), sound("Locked"));
}

TEST_F(PlacementModesTest, DraggingTheSelectedAimMovesItsTargetAndTurnsTheUnitOnTheFirstEdge) {
  place(new MoveAimDirectionOrder(50.0f, 0.0f));  // aims at (150, 100)
  auto& aim = enter<AimMode>(ActionModeBase::kAimMode);
  auto* order = firstOfType<MoveAimDirectionOrder>();
  // Selects the aim explicitly, so that the press at its target takes hold of its handle.
  editor->selectOrder(planOf(0).edges[0]->stacks[0], order);
  aim.pressAt({150.0f, 100.0f}, true, false, false);
  ASSERT_TRUE(aim.isOrderHandleActive());
  aim.dragTo({150.0f, 130.0f});
  aim.dragTo({150.0f, 150.0f});
  // The last drag point decides: (150, 150) less (100, 100) is (50, 50), and the heading becomes
  // atan2(50, 50), about 0.785. The unit itself turns because the order sits on the plan's first
  // edge, where the unit stands.
  EXPECT_FLOAT_EQ(order->dirX, 50.0f);
  EXPECT_FLOAT_EQ(order->dirY, 50.0f);
  EXPECT_NEAR(unit(0)->getHeading(), std::atan2(50.0f, 50.0f), 1e-5f);
}

TEST_F(PlacementModesTest, TheCommandButtonOpensTheWheel) {
  auto& aim = enter<AimMode>(ActionModeBase::kAimMode);
  aim.onCommandButton();
  EXPECT_EQ(input().GetMode(), ActionModeBase::kCommandWheelMode);
}

// The first two cases fail on the unit's class, with projectile type 0. The sweep cases use the
// armed class 1, so there the projectile type alone sends the mode to the wheel.
TEST_F(PlacementModesTest, AnUnarmedUnitAndASweepOfAThrowingUnitGoToTheWheel) {
  const struct {
    const char* what;
    int mode;
    std::int32_t unitClass;
    std::int32_t projectileType;
  } cases[] = {
      {"aim, unarmed", ActionModeBase::kAimMode, 0, 0},
      {"check, unarmed", ActionModeBase::kCheckMode, 7, 0},
      {"sweep, thrown weapon", ActionModeBase::kSweepMode, 1, 1},
      {"sweep, launched weapon", ActionModeBase::kSweepMode, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    unit(0)->unitClass = c.unitClass;
    data->projectileType = c.projectileType;
    input().SetMode(c.mode, 0.0f);
    // The way to the wheel is checked after one update, the same call the running game would make
    // on the mode.
    input().GetCurrentMode()->update();
    EXPECT_EQ(input().GetMode(), ActionModeBase::kCommandWheelMode);
    // Each case starts again from the Path mode and not from the wheel the last one ended in.
    input().SetMode(ActionModeBase::kPathMode, 0.0f);
  }
}

// A check order keeps the clicked point itself, so the expected target is (300, 120) with no
// waypoint subtracted. The count of 1 shows that the old point at (10, 10) is gone.
TEST_F(PlacementModesTest, ANewCheckPointReplacesTheOldOne) {
  place(new CheckLocationOrder2(10.0f, 10.0f, false));
  selectFirstWaypoint();
  auto& check = enter<CheckMode>(ActionModeBase::kCheckMode);
  click(check, {300.0f, 120.0f});
  ASSERT_EQ(ordersOfType(CheckLocationOrder2::kTypeCode), 1);
  const auto* order = firstOfType<CheckLocationOrder2>();
  EXPECT_FLOAT_EQ(order->targetX, 300.0f);
  EXPECT_FLOAT_EQ(order->targetY, 120.0f);
  EXPECT_EQ(input().GetMode(), ActionModeBase::kPathMode);
}

// The waypoint starts with both an aim and a sweep point, to show that the two are treated
// differently: the aim is dropped, while the sweep order is left as one order with the clicked
// point as its target.
TEST_F(PlacementModesTest, ASweepMovesTheSweepPointReplacesTheAimAndTurnsTheUnit) {
  place(new MoveAimDirectionOrder(10.0f, 0.0f));
  ASSERT_TRUE(editor->addMoveAimOrder2(10.0f, 10.0f));
  selectFirstWaypoint();
  auto& sweep = enter<SweepMode>(ActionModeBase::kSweepMode);
  click(sweep, {100.0f, 200.0f});
  EXPECT_EQ(ordersOfType(MoveAimDirectionOrder::kTypeCode), 0);
  ASSERT_EQ(ordersOfType(MoveAimOrder2::kTypeCode), 1);
  const auto* order = firstOfType<MoveAimOrder2>();
  EXPECT_FLOAT_EQ(order->targetX, 100.0f);
  EXPECT_FLOAT_EQ(order->targetY, 200.0f);
  // The point is straight along y from the unit, 100 in y and 0 in x, so the heading is atan2(100,
  // 0), about 1.571.
  EXPECT_NEAR(unit(0)->getHeading(), std::atan2(100.0f, 0.0f), 1e-5f);
}

TEST_F(PlacementModesTest, WithoutASelectionNothingIsPlaced) {
  editor->clearSelection();
  const int stacks = planOf(0).edges[0]->stacks.Count();
  // The plan may have no stack yet, so the first stack is read only if there is one.
  const int orders = stacks > 0 ? planOf(0).edges[0]->stacks[0]->orders.Count() : 0;
  for (int mode :
       {ActionModeBase::kAimMode, ActionModeBase::kCheckMode, ActionModeBase::kSweepMode}) {
    SCOPED_TRACE(mode);
    input().SetMode(mode, 0.0f);
    editor->clearSelection();  // the Path mode, left each round, chose one
    click(*input().GetCurrentMode(), {200.0f, 150.0f});
    input().GetCurrentMode()->onConfirmButton();
    // The click or the confirm may have left the mode, so it is entered again before undo is
    // tried, and the selection is cleared once more for the same reason as above.
    input().SetMode(mode, 0.0f);
    editor->clearSelection();
    input().GetCurrentMode()->onUndoButton();
  }
  // Asserted rather than expected, because the line below indexes stack 0 on the strength of the
  // old count.
  ASSERT_EQ(planOf(0).edges[0]->stacks.Count(), stacks);
  if (stacks > 0) {
    EXPECT_EQ(planOf(0).edges[0]->stacks[0]->orders.Count(), orders);
  }
}

TEST_F(PlacementModesTest, ClickingAnEnemyTogglesBetweenTargetingAndIgnoringIt) {
  auto& focus = enter<FocusMode>(ActionModeBase::kFocusMode);
  // The orders expected after each of three clicks on the unit at (500, 200): targeted, ignored,
  // targeted again. The two kinds never stand together, so each click replaces the order before
  // it.
  const struct { int targeted, ignored; } after[] = {{1, 0}, {0, 1}, {1, 0}};
  for (const auto& expected : after) {
    click(focus, {500.0f, 200.0f});
    EXPECT_EQ(ordersOfType(TargetEnemyOrder::kTypeCode), expected.targeted);
    EXPECT_EQ(ordersOfType(IgnoreEnemyOrder::kTypeCode), expected.ignored);
  }
  EXPECT_EQ(input().GetMode(), ActionModeBase::kFocusMode);  // several orders in a row
  focus.onUndoButton();
  EXPECT_EQ(ordersOfType(TargetEnemyOrder::kTypeCode), 0);
  focus.undoFocus();  // nothing left: back to the Path mode
  EXPECT_EQ(input().GetMode(), ActionModeBase::kPathMode);
}

// The clock s_now is moved by hand: 200 ms of holding is too short and 400 ms is enough. The drag
// from (300, 200) to (270, 240) spans 30 by 40, and both sides are raised to 60. The corner where
// the press began stays put, so the zone covers x 240 to 300 and y 200 to 260.
TEST_F(PlacementModesTest, AZoneDrawnLeftwardsAndTooSmallGrowsAwayFromItsStart) {
  auto& focus = enter<FocusMode>(ActionModeBase::kFocusMode);
  focus.pressAt({300.0f, 200.0f}, true, false, false);
  s_now += 200;
  focus.update();
  EXPECT_FALSE(focus.isDrawingZone());  // the pointer must be held still longer
  s_now += 200;
  focus.update();
  ASSERT_TRUE(focus.isDrawingZone());
  focus.dragTo({270.0f, 240.0f});
  focus.releaseAt({270.0f, 240.0f}, true);
  ASSERT_EQ(ordersOfType(TargetZoneOrder::kTypeCode), 1);
  const auto* order = firstOfType<TargetZoneOrder>();
  // The order holds the zone's name and not the zone, so the rectangle has to be looked up through
  // the manager.
  const Trigger* zone = manager->findTriggerByName(order->triggerName);
  ASSERT_NE(zone, nullptr);
  EXPECT_FLOAT_EQ(zone->rect.width, 60.0f);
  EXPECT_FLOAT_EQ(zone->rect.right(), 300.0f);
  EXPECT_FLOAT_EQ(zone->rect.y, 200.0f);
  EXPECT_FLOAT_EQ(zone->rect.height, 60.0f);
}

// The clock is not moved here: a press with its first flag false starts the zone without the hold
// that a pointer press needs. Confirming then leaves the mode and ends the drawing.
TEST_F(PlacementModesTest, APadPressStartsDrawingAtTheNextUpdate) {
  auto& focus = enter<FocusMode>(ActionModeBase::kFocusMode);
  focus.pressAt({300.0f, 200.0f}, false, false, false);
  focus.update();
  EXPECT_TRUE(focus.isDrawingZone());
  focus.onConfirmButton();
  EXPECT_EQ(input().GetMode(), ActionModeBase::kPathMode);
  EXPECT_FALSE(focus.isDrawingZone());
}

}  // namespace
