// The input controller's host in the program: the unit and edge the plan
// preview keeps, and selecting them again on the way out.
#include <gtest/gtest.h>

#include "app/GameInputHost.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanProgress.h"
#include "game/orders/PlanSelection.h"
#include "game/orders/Waypoint.h"
#include "tests/game/match/modes/ModeTestSupport.h"

namespace {

class GameInputHostTest : public ModeTest {
 protected:
  void SetUp() override {
    ModeTest::SetUp();
    ASSERT_TRUE(editor->selectUnit(unit(0), false));
    ASSERT_TRUE(editor->addWaypointHere(200.0f, 100.0f, Waypoint::kNormal));
    ASSERT_TRUE(editor->addWaypointHere(300.0f, 100.0f, Waypoint::kNormal));
    ASSERT_EQ(planOf(0).edges.Count(), 5);
  }
  void selectEdgeStart(int index) {
    Plan& plan = planOf(0);
    editor->selectWaypoint(&plan.edges[index]->getStartWaypoint(), &plan, plan.edges[index]);
  }
  GameInputHost host;
};

TEST_F(GameInputHostTest, ThePreviewKeepsTheEdgeStartingAtTheSelectedWaypointOrNone) {
  selectEdgeStart(2);
  int unitId = -1, edge = -1;
  host.selectedUnitAndEdge(unitId, edge);
  EXPECT_EQ(unitId, unit(0)->getId());
  EXPECT_EQ(edge, 2);

  // The search starts at the unit's progress: an edge behind it is not
  // found, and none is kept, not the one found before.
  unit(0)->getFirstPlanProgress()->edgeIndex = 3;
  host.selectedUnitAndEdge(unitId, edge);
  EXPECT_EQ(unitId, unit(0)->getId());
  EXPECT_EQ(edge, -1);

  editor->clearSelection();
  host.selectedUnitAndEdge(unitId, edge);
  EXPECT_EQ(unitId, -1);
  EXPECT_EQ(edge, -1);
}

TEST_F(GameInputHostTest, TheEjectSelectsTheKeptUnitAndItsEdgeWhileThePlanHasIt) {
  const int id = unit(0)->getId();
  editor->clearSelection();
  host.reselectUnit(id, 2);
  EXPECT_EQ(editor->getSelectedPlayer(), unit(0));
  EXPECT_EQ(editor->getCurrent().getEdgeIndex(), 2);
  EXPECT_EQ(editor->getCurrent().getWaypoint(), &planOf(0).edges[2]->getStartWaypoint());

  editor->clearSelection();
  host.reselectUnit(id, 9);
  EXPECT_EQ(editor->getSelectedPlayer(), unit(0)) << "the unit without the edge it lost";
  EXPECT_NE(editor->getCurrent().getEdgeIndex(), 9);

  editor->clearSelection();
  host.reselectUnit(-1, 2);
  EXPECT_EQ(editor->getSelectedPlayer(), nullptr);
}

}  // namespace
