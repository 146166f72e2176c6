// The tutorial's host in the program: the zone a step shows, the plan
// editor's selection it reads and sets, and the match state it hands on.
#include <gtest/gtest.h>

#include "app/GameTutorialHost.h"
#include "game/orders/PlanSelection.h"
#include "game/orders/Waypoint.h"
#include "tests/game/match/modes/ModeTestSupport.h"

namespace {

// The host takes no arguments and is not handed the fixture's editor or manager, so it has to find
// both by itself.
class GameTutorialHostTest : public ModeTest {
 protected:
  GameTutorialHost host;
};

TEST_F(GameTutorialHostTest, TheFirstZoneOfTheExactNameShowsAsATutorialZoneAndGivesItsCorners) {
  // Both triggers carry the same name, so only their order decides which one is used. Position and
  // size become corners: 100 + 50 = 150 and 200 + 60 = 260.
  Trigger* first = addTrigger("tutMakeWPHere01", 100.0f, 200.0f, 50.0f, 60.0f);
  Trigger* second = addTrigger("tutMakeWPHere01", 400.0f, 400.0f, 10.0f, 10.0f);
  // Cleared first, so that the flag found set below must come from showTutorialZone.
  manager->zoneDisplayChanged = false;
  TutorialHost::ZoneRect_s rect;
  ASSERT_TRUE(host.showTutorialZone("tutMakeWPHere01", true, rect));
  EXPECT_FLOAT_EQ(rect.x0, 100.0f);
  EXPECT_FLOAT_EQ(rect.y0, 200.0f);
  EXPECT_FLOAT_EQ(rect.x1, 150.0f);
  EXPECT_FLOAT_EQ(rect.y1, 260.0f);
  EXPECT_TRUE(first->shown);
  EXPECT_TRUE(first->tutorialZone);
  EXPECT_FALSE(second->shown);
  EXPECT_TRUE(manager->zoneDisplayChanged);

  // Hidden again, it stays drawn as a tutorial zone when shown later.
  ASSERT_TRUE(host.showTutorialZone("tutMakeWPHere01", false, rect));
  EXPECT_FALSE(first->shown);
  EXPECT_TRUE(first->tutorialZone);

  EXPECT_FALSE(host.showTutorialZone("tutmakewphere01", true, rect)) << "names compare exactly";
  // The beginning of a zone's name is not enough either.
  EXPECT_FALSE(host.showTutorialZone("tutMakeWPHere", true, rect));
}

TEST_F(GameTutorialHostTest, TheSelectionIsReadFromThePlanEditorAndAUnitSelectedById) {
  float x = -1.0f, y = -1.0f;
  // With nothing selected the id is 0, not the -1 that GameInputHost gives for the same state.
  EXPECT_EQ(host.selectedUnitId(), 0);
  EXPECT_FALSE(host.selectedWaypoint(x, y));
  ASSERT_TRUE(editor->selectUnit(unit(0), false));
  // The new waypoint becomes the editor's selection, which is why the host reports its position
  // without a further select call.
  ASSERT_TRUE(editor->addWaypointHere(240.0f, 120.0f, Waypoint::kNormal));
  EXPECT_EQ(host.selectedUnitId(), unit(0)->getId());
  ASSERT_TRUE(host.selectedWaypoint(x, y));
  EXPECT_FLOAT_EQ(x, 240.0f);
  EXPECT_FLOAT_EQ(y, 120.0f);

  host.selectUnitAtItsProgress(unit(1)->getId());
  EXPECT_EQ(editor->getSelectedPlayer(), unit(1));
  host.selectUnitAtItsProgress(-5);  // no such unit: the selection stays
  EXPECT_EQ(editor->getSelectedPlayer(), unit(1));
}

TEST_F(GameTutorialHostTest, TheMatchTakesTheTurnLimitAndVisibilityAndTellsItsPauseAndLoading) {
  host.setTurnLimit(4);
  EXPECT_EQ(manager->getGameTurnLimit(), 4);
  host.setVisibilityMode(2);
  EXPECT_EQ(manager->visMode, 2);
  manager->inGamePause = true;
  EXPECT_TRUE(host.isPauseMenuOpen());
  manager->inGamePause = false;
  EXPECT_FALSE(host.isPauseMenuOpen());
  // Of the two transition states tried, 5 counts as still loading and 16 as idle.
  manager->setTransitionState(5);
  EXPECT_FALSE(host.isLoadingIdle());
  manager->setTransitionState(16);
  EXPECT_TRUE(host.isLoadingIdle());
}

}  // namespace
