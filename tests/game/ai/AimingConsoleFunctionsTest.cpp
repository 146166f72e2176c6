/*
 * Runs the planner's aim choice through the script console and reads the outcome from the order
 * stack. A plan with one waypoint and one aim order goes into the plan editor's selection, the
 * console function is called by name, and the new order must follow the selected one in the same
 * stack. With nothing selected the call must leave the stack alone.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/ai/ConsoleRegistration.h"
#include "game/match/console/ConsoleRegistration.h"
#include "game/orders/AimOrders.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/PlanSelection.h"
#include "platform/script/Console.h"
#include "tests/game/support/CombatWorldTestSupport.h"

namespace {

class AimingConsoleFunctionsTest : public CombatWorldTest {
 protected:
  void SetUp() override {
    Con::registerGameAiEntries();
    Con::registerGameMatchConsoleEntries();
    CombatWorldTest::SetUp();
  }
};

TEST_F(AimingConsoleFunctionsTest, TheSelectedMoveAimOrderGetsThePlannersAimBesideIt) {
  Player* unit = addUnit(100, 100, 1);
  auto plan = std::make_unique<Plan>();
  plan->addWaypoint(100, 100, 0.0f, Waypoint::kNormal, false);
  PlanSelection at;
  at.setPlan(plan.get());
  at.setEdge(plan->edges[0]);
  at.time = -1.0f;
  plan->addOrder(new MoveAimOrder2(100, -400, false), at, false);
  OrderStack* stack = plan->edges[0]->stacks[0];

  PlanEditor* editor = VorskManager::getPlanEditor();
  ASSERT_NE(editor, nullptr);
  // Nothing selected: nothing added.
  Con::executef("testGetGoodMoveAimTarget");
  EXPECT_EQ(stack->orders.Count(), 1);

  editor->select({unit, plan.get(), nullptr, nullptr});
  // The order is picked by its stack as well as itself, and the new order lands in that stack.
  editor->selectOrder(stack, stack->orders[0]);
  Con::executef("testGetGoodMoveAimTarget");
  ASSERT_EQ(stack->orders.Count(), 2);
  ASSERT_EQ(stack->orders[1]->typeCode, MoveAimOrder2::kTypeCode);
  // No wall in view: 1000 units from the unit toward the order's aim.
  const auto* added = static_cast<const MoveAimOrder2*>(stack->orders[1]);
  EXPECT_FLOAT_EQ(added->targetX, 100.0f);
  EXPECT_FLOAT_EQ(added->targetY, -900.0f);
  // The selection was given raw pointers into the plan, which dies with this test.
  editor->clearSelection();
}

}  // namespace
