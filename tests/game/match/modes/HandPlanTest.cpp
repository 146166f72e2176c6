// A plan made by hand, through the Path mode's presses and releases, and the
// same edits made by the script functions give the same side-1 turn file.
#include <gtest/gtest.h>

#include <string>

#include "game/match/modes/ActionModeInstaller.h"
#include "game/match/modes/PathMode.h"
#include "game/match/diagnostics/ConsoleRegistration.h"
#include "game/match/diagnostics/EncounterFileHash.h"
#include "platform/script/Console.h"
#include "tests/game/match/modes/ModeTestSupport.h"

namespace {

// Builds the same plan twice, by pointer and by script, and compares hashes of the two saved
// turns. A difference in any saved detail then shows, not just in the waypoints' places.
class HandPlanTest : public ModeTest {
 protected:
  void SetUp() override {
    // The script half calls its functions by name through Con::executef, so the entries are
    // registered before anything else.
    Con::registerGameMatchDiagnosticsEntries();
    ModeTest::SetUp();
    // Without a starting selection both halves have to choose their unit themselves.
    editor->clearSelection();
  }
  std::string savedTurnHash(const char* path) {
    EXPECT_TRUE(manager->saveCurrentTurn(path, ""));
    return encounterFileHash(path);
  }
  // The hover comes first because the press works on what lies under the pointer. The clock stands
  // still between press and release, making a short click, and moves on a second afterwards to
  // separate it from the next.
  void click(PathMode& mode, GroundPoint at, bool doublePress, bool shift) {
    mode.hoverAt(at);
    mode.pressAt(at, true, doublePress, shift);
    mode.releaseAt(at, true);
    s_now += 1000;
  }
};

TEST_F(HandPlanTest, HandEditsAndScriptEditsGiveTheSameTurnFile) {
  std::string byHand;
  {
    // The scope ends the mode's life before TearDown removes the match it worked on.
    PathMode path;
    path.setModeNumber(ActionModeBase::kPathMode);
    click(path, {100.0f, 300.0f}, false, false);  // selects the second unit
    ASSERT_EQ(editor->getSelectedPlayer(), unit(1));
    click(path, {250.0f, 300.0f}, false, true);
    click(path, {300.0f, 250.0f}, false, true);
    click(path, {420.0f, 320.0f}, true, false);  // a route
    click(path, {100.0f, 100.0f}, false, false);  // the first unit
    ASSERT_EQ(editor->getSelectedPlayer(), unit(0));
    click(path, {200.0f, 50.0f}, false, true);
    // Four for the second unit are its own place, the two Shift-clicks and the route's end. The
    // first unit has its own place and one click.
    EXPECT_EQ(planOf(1).countWaypointEdges(), 4);
    EXPECT_EQ(planOf(0).countWaypointEdges(), 2);
    byHand = savedTurnHash("memory:hand/by_hand.enc");
  }
  // A fresh match puts the units, plans and clock back to the same start; otherwise the script's
  // edits would come on top of those made by hand.
  TearDown();
  SetUp();
  // Scripts count units from 1, so "2" is unit(1).
  Con::executef("selectUnitByNumber", "2");
  EXPECT_STREQ(Con::executef("editorWaypointAt", "250", "300"), "1");
  EXPECT_STREQ(Con::executef("editorWaypointAt", "300", "250"), "1");
  EXPECT_STREQ(Con::executef("editorRouteTo", "420", "320"), "1");
  Con::executef("selectUnitByNumber", "1");
  EXPECT_STREQ(Con::executef("editorWaypointAt", "200", "50"), "1");
  const std::string byScript = savedTurnHash("memory:hand/by_script.enc");
  // Two empty hashes would also compare equal, so this keeps a double failure from passing.
  EXPECT_FALSE(byHand.empty());
  EXPECT_EQ(byHand, byScript);
}

TEST_F(HandPlanTest, AnAimPlacedByHandEqualsTheScriptsAim) {
  std::string byHand;
  {
    // The aim is placed by switching modes through the controller, which needs its slots filled;
    // the base SetUp leaves them empty.
    InputController_c::Destroy();
    InputController_c::Create()->Init(&installActionModes);
    unit(1)->unitClass = 1;
    input().SetMode(ActionModeBase::kPathMode, 0.0f);
    ActionMode* path = input().GetCurrentMode();
    path->pressAt({100.0f, 300.0f}, true, false, false);  // the second unit
    path->releaseAt({100.0f, 300.0f}, true);
    ASSERT_EQ(editor->getSelectedPlayer(), unit(1));
    input().SetMode(ActionModeBase::kAimMode, 0.0f);
    ActionMode* aim = input().GetCurrentMode();
    aim->pressAt({250.0f, 340.0f}, true, false, false);
    aim->releaseAt({250.0f, 340.0f}, true);
    // Placing the aim ends the aim mode and returns to the Path mode, without a further press.
    ASSERT_EQ(input().GetMode(), ActionModeBase::kPathMode);
    byHand = savedTurnHash("memory:hand/aim_by_hand.enc");
  }
  TearDown();
  SetUp();
  // SetUp made new units, so the class given to the unit in the first half has to be set again.
  unit(1)->unitClass = 1;
  Con::executef("selectUnitByNumber", "2");
  EXPECT_STREQ(Con::executef("addMoveAimDirectionOrder", "250", "340"), "1");
  const std::string byScript = savedTurnHash("memory:hand/aim_by_script.enc");
  EXPECT_FALSE(byHand.empty());
  EXPECT_EQ(byHand, byScript);
}

}  // namespace
