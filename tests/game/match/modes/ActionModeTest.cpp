// The modes' shared behaviour: cycling units and waypoints, and the presses
// on a waypoint with locked followers that lead to the wait mode.
#include <gtest/gtest.h>

#include "game/match/modes/ActionModeInstaller.h"
#include "game/match/modes/PathMode.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/Waypoint.h"
#include "tests/game/match/modes/ModeTestSupport.h"

namespace {

class ActionModeTest : public ModeTest {
 protected:
  void SetUp() override {
    ModeTest::SetUp();
    path.setModeNumber(ActionModeBase::kPathMode);
    editor->clearSelection();
  }
  PathMode path;
};

TEST_F(ActionModeTest, CyclingStartsAtTheGreatestXAndTiesKeepTheEarlierUnit) {
  // Units 0 and 1 share x = 100; the first cycle takes unit 0, and in the
  // cycling order unit 1 (placed before the first unit of equal x) precedes it.
  path.cycleUnitBy(1);
  EXPECT_EQ(editor->getSelectedPlayer(), unit(0));
  EXPECT_EQ(lastSound(), sound("UnitCycle"));
  path.cycleUnitBy(1);
  EXPECT_EQ(editor->getSelectedPlayer(), unit(1));
  path.cycleUnitBy(1);
  EXPECT_EQ(editor->getSelectedPlayer(), unit(0));
  path.cycleUnitBy(-1);
  EXPECT_EQ(editor->getSelectedPlayer(), unit(1));
}

TEST_F(ActionModeTest, WithOneOwnAndOneOtherUnitCyclingTakesTheOther) {
  unit(1)->alive = 0;
  ASSERT_TRUE(editor->selectUnit(unit(0), false));
  path.cycleUnitBy(1);
  EXPECT_EQ(editor->getSelectedPlayer(), unit(2));
}

TEST_F(ActionModeTest, CyclingIsRefusedOutsidePlanningAndAfterTheMatch) {
  manager->setInPlanningPhase(false);
  path.cycleUnitBy(1);
  EXPECT_EQ(editor->getSelectedPlayer(), nullptr);
  manager->setInPlanningPhase(true);
  manager->setGameOver(true);
  path.cycleUnitBy(1);
  EXPECT_EQ(editor->getSelectedPlayer(), nullptr);
}

TEST_F(ActionModeTest, CyclingWaypointsOnTheLastEdgePlaysLockedAndSelectsNothing) {
  ASSERT_TRUE(editor->selectUnit(unit(0), false));
  PlanEdge* before = editor->getCurrent().getEdge();
  path.cycleWaypointBy(1);
  EXPECT_EQ(lastSound(), sound("Locked"));
  EXPECT_EQ(editor->getCurrent().getEdge(), before);
}

TEST_F(ActionModeTest, CyclingWaypointsWrapsWithinThePlan) {
  ASSERT_TRUE(editor->selectUnit(unit(0), false));
  ASSERT_TRUE(editor->addWaypointHere(200.0f, 100.0f, Waypoint::kNormal));
  ASSERT_TRUE(editor->addWaypointHere(300.0f, 100.0f, Waypoint::kNormal));
  Plan& plan = planOf(0);
  ASSERT_EQ(plan.edges.Count(), 5);
  editor->selectWaypoint(&plan.edges[2]->getStartWaypoint(), &plan, plan.edges[2]);
  path.cycleWaypointBy(1);
  EXPECT_EQ(editor->getCurrent().getEdgeIndex(), 4);
  EXPECT_EQ(lastSound(), sound("WayCycle"));
  path.cycleWaypointBy(1);  // past the end: back to the first edge of the range
  EXPECT_EQ(editor->getCurrent().getEdgeIndex(), 0);
  path.cycleWaypointBy(-1);  // below the range: the last edge
  EXPECT_EQ(editor->getCurrent().getEdgeIndex(), 4);
}

// A waypoint at (200, 100), with a locked one at the same place when asked.
class GroupedWaypointTest : public ModeTest {
 protected:
  void addWaypoint(PathMode& path, bool withLockedFollower) {
    ASSERT_TRUE(editor->selectUnit(unit(0), false));
    ASSERT_TRUE(editor->addWaypointHere(200.0f, 100.0f, Waypoint::kNormal));
    if (withLockedFollower) {
      // A locked follower a hair away (the editor refuses a repeat of the
      // last place); the pick still finds the group's head.
      ASSERT_TRUE(editor->addWaypointHere(200.5f, 100.0f, Waypoint::kLocked));
    }
    input().SetMode(ActionModeBase::kPathMode, 0.0f);
    path.hoverAt({200.0f, 100.0f});
  }
};

TEST_F(GroupedWaypointTest, ADoublePressOrAClickOnAGroupedWaypointEntersTheWaitMode) {
  const struct {
    const char* what;
    bool locked, doublePress, release;
    int mode;
  } cases[] = {
      {"double press, group", true, true, false, ActionModeBase::kWaitMode},
      {"click, group", true, false, true, ActionModeBase::kWaitMode},
      {"double press, alone", false, true, false, ActionModeBase::kPathMode},
      {"click, alone", false, false, true, ActionModeBase::kPathMode},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    PathMode path;
    path.setModeNumber(ActionModeBase::kPathMode);
    addWaypoint(path, c.locked);
    path.pressAt({200.0f, 100.0f}, true, c.doublePress, false);
    if (c.release) path.releaseAt({200.0f, 100.0f}, true);
    EXPECT_EQ(input().GetMode(), c.mode);
  }
}

TEST_F(ModeTest, TheInstallerFillsThePlanningAndFreeViewSlots) {
  InputController_c::Destroy();
  InputController_c* controller = InputController_c::Create();
  controller->Init(&installActionModes);
  for (int number : {ActionModeBase::kPathMode, ActionModeBase::kFreeViewMode}) {
    auto* mode = dynamic_cast<ActionModeBase*>(controller->GetModeAt(number));
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->getModeNumber(), number);
  }
  EXPECT_EQ(controller->GetModeAt(5), nullptr);
  // The controller starts in free view, entered with no mode before it.
  auto* freeView = dynamic_cast<ActionModeBase*>(controller->GetCurrentMode());
  ASSERT_NE(freeView, nullptr);
  EXPECT_TRUE(freeView->isActive());
  EXPECT_EQ(freeView->getPreviousMode(), ActionModeBase::kNoMode);
}

}  // namespace
