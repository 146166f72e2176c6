// The match manager's editing functions and small queries: bid zones nobody
// activated deleted, the planner's grid rebuilt, stored box values read, the
// active side's turn-start view applied, a world object deleted after the
// seek to the beginning, one command run for each own unit, and new plans.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ai/Charon.h"
#include "game/ai/ConsoleRegistration.h"
#include "game/encounter/AIOccupancyGrid.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/HackPanel.h"
#include "game/encounter/ScriptEncounter.h"
#include "game/encounter/Trigger.h"
#include "game/input/InputController.h"
#include "game/match/console/ConsoleRegistration.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/Waypoint.h"
#include "platform/script/Console.h"
#include "tests/game/support/CombatWorldTestSupport.h"

namespace {

// Calls the match manager's editing functions, by console name or directly, on a live world and
// compares what is left. The console entries are registered first, then the base fixture builds
// the manager and world that the tests share. The helpers turn triggers and world objects into
// plain lists of names and ids in list order, so one comparison shows both what was deleted and
// what kept its place. A test that creates the input controller destroys it again, because the
// unit command is also checked without one.
class MatchEditingRowsTest : public CombatWorldTest {
 protected:
  void SetUp() override {
    Con::registerGameAiEntries();
    Con::registerGameMatchConsoleEntries();
    CombatWorldTest::SetUp();
  }
  static std::vector<std::string> names(const Encounter& encounter) {
    std::vector<std::string> out;
    for (const Trigger* trigger : encounter.getTriggers()) out.emplace_back(trigger->name);
    return out;
  }
  // Bid zones east and west (the west one activated) around another zone.
  static void addBidZones(Encounter& encounter) {
    // The zone without the BidZone prefix stands between the others, so a deletion that goes by
    // position instead of by name and flag would show in the list that is left.
    for (const char* name : {"BidZone west", "gameZone", "BidZone east", "BidZone north"}) {
      auto* trigger = new Trigger(StringTable::insert(name));
      trigger->setRect({0.0f, 0.0f, 100.0f, 100.0f});
      encounter.addTrigger(trigger);
    }
    // Index 0 is the west zone only while the encounter had no triggers before the loop, so call
    // this on an encounter without zones.
    encounter.getTriggers()[0]->bidActivated = true;
  }
  HackPanel* addPanel(std::int32_t id, float x, float y) {
    auto* panel = new HackPanel;
    panel->setId(id);
    panel->setPosition(x, y);
    // From here the panel is held by the world's object list; the returned pointer is for the
    // caller to look at, not to delete.
    world().getObjects().push_back(panel);
    return panel;
  }
  static std::vector<std::int32_t> ids(const WorldState& state) {
    std::vector<std::int32_t> out;
    for (const WorldObject* object : state.getObjects()) out.push_back(object->getId());
    return out;
  }
};

TEST_F(MatchEditingRowsTest, BidZonesNobodyActivatedAreDeletedFromTheMatchOrTheHeldEncounter) {
  addBidZones(*manager->getEncounter());
  // Called without an object, the command works on the match's encounter.
  Con::executef("deleteUnactivatedBidZones");
  EXPECT_EQ(names(*manager->getEncounter()),
            (std::vector<std::string>{"BidZone west", "gameZone"}));

  auto* held = new ScriptEncounter;
  ASSERT_TRUE(held->registerObject("Bidding"));
  // Gives the script object an encounter to hold, which addBidZones needs on the next line.
  held->newEncounter();
  addBidZones(*held->getEncounter());
  // Called on a script encounter, the same command works on the encounter that object holds.
  Con::executef(held, "deleteUnactivatedBidZones");
  EXPECT_EQ(names(*held->getEncounter()),
            (std::vector<std::string>{"BidZone west", "gameZone"}));
  // The match's own zones were not touched again.
  EXPECT_EQ(manager->getEncounter()->getTriggers().size(), 2u);
  held->deleteObject();
}

TEST_F(MatchEditingRowsTest, TheGridTestBuildsThePlannersGridAgainOverTheGameZone) {
  Charon* planner = manager->getCharon();
  ASSERT_NE(planner, nullptr);
  Con::executef("testGrid");
  ASSERT_NE(planner->getGrid(), nullptr);
  EXPECT_EQ(planner->getGrid()->columns(), 0);  // no game zone yet
  // The counts below fit one point every 20 units with both ends included: 200 / 20 + 1 = 11
  // columns and 100 / 20 + 1 = 6 rows.
  manager->setGameZone(addTrigger("gameZone", 0.0f, 0.0f, 200.0f, 100.0f));
  addWall(40.0f, 0.0f, 20.0f, 100.0f);
  Con::executef("testGrid");
  // Read again after the rebuild, since the pointer from before may no longer be the planner's
  // grid.
  const AIOccupancyGrid* grid = planner->getGrid();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->columns(), 11);
  EXPECT_EQ(grid->rows(), 6);
  EXPECT_TRUE(grid->isFree(0, 0));
  EXPECT_FALSE(grid->isFree(2, 2));  // under the wall
}

TEST_F(MatchEditingRowsTest, TheStoredValueOfABoxIsReadTruncated) {
  // The fractions tell truncation from its neighbours: rounding down would turn -11.1 into -12,
  // and rounding to nearest would turn 2496.9 into 2497. Box 6 is left unset and answers 0, as do
  // the indexes 900 and -3.
  world().setBoxUnlockTime(5, -11.1f);
  world().setBoxUnlockTime(7, 2496.9f);
  const struct {
    const char* index;
    const char* value;
  } cases[] = {{"5", "-11"}, {"7", "2496"}, {"6", "0"}, {"900", "0"}, {"-3", "0"}};
  for (const auto& c : cases)
    EXPECT_STREQ(Con::executef("getStoredEscapedScoreFor", c.index), c.value) << c.index;
  // An index that is no number gives an empty answer, which a caller can tell from the 0 of an
  // unset box and the -1 of a missing world.
  EXPECT_STREQ(Con::executef("getStoredEscapedScoreFor", "five"), "");
  manager->setCurrentWorld(nullptr);
  EXPECT_STREQ(Con::executef("getStoredEscapedScoreFor", "5"), "-1");
  // Puts a world back so that the fixture does not end without one.
  manager->setCurrentWorld(new WorldState);
}

TEST_F(MatchEditingRowsTest, TheTurnVisibilityParksTheEnemiesTheActiveSideHasNotSeen) {
  manager->visMode = 2;
  manager->turnStartTime = manager->playbackTime = 3200.0f;
  manager->setGameZone(addTrigger("gameZone", 0.0f, 0.0f, 400.0f, 400.0f));
  InputController_c::Create()->SetMode(15, 0.0f);
  // The wall covers x 195 to 205 over the full height of the game zone, so no straight line inside
  // the zone joins the unit at x 20 to the one at x 300.
  addWall(195.0f, 0.0f, 10.0f, 400.0f);
  for (Player* unit : {addUnit(20.0f, 20.0f, 1), addUnit(300.0f, 200.0f, 2)})
    unit->pushPlan(PlanEditor::newPlanAt(unit->getPosition().x, unit->getPosition().y));
  // Units stand in the world's list in the order they were added, so index 1 is the unit of side
  // 2.
  Player* enemy = static_cast<Player*>(world().getUnits()[1]);
  manager->activeTeam = 1;
  Con::executef("doTurnVis");
  EXPECT_TRUE(world().turnStartVisibilityApplied);
  EXPECT_EQ(enemy->parked, 1);
  EXPECT_EQ(static_cast<Player*>(world().getUnits()[0])->parked, 0);
  InputController_c::Destroy();
}

TEST_F(MatchEditingRowsTest, TheLoadingScreenFrameNeedsNoRenderView) {
  Con::executef("UpdateLoadingScreen");
  EXPECT_STREQ(Con::executef("UpdateLoadingScreen", "extra"), "");
}

TEST_F(MatchEditingRowsTest, AnObjectDeletedAfterTheSeekIsTheOneChosenNotTheOneAtItsIndex) {
  addPanel(10, 100.0f, 100.0f);
  addPanel(11, 200.0f, 100.0f);
  manager->storeCurrentAsBase();
  // Later in the turn an object made since stands first in the list.
  manager->playbackTime = 640.0f;
  world().getObjects().insert(world().getObjects().begin(), new HackPanel);
  world().getObjects().front()->setId(20);
  ASSERT_EQ(ids(world()), (std::vector<std::int32_t>{20, 10, 11}));

  // Index 1 means panel 10 in the present list {20, 10, 11} but panel 11 in the stored beginning
  // {10, 11}. The object must therefore be identified before the seek and found again by its id
  // afterwards.
  manager->deleteWorldObjectAt(1);  // panel 10
  EXPECT_EQ(manager->playbackTime, 0.0f);
  EXPECT_EQ(ids(world()), (std::vector<std::int32_t>{11}));
  // The stored beginning loses the panel too; otherwise going back to it would bring the panel
  // back.
  EXPECT_EQ(ids(*manager->getBaseWorld()), (std::vector<std::int32_t>{11}));

  // Nothing at that index, or an object the beginning does not have: nothing goes.
  manager->deleteWorldObjectAt(4);
  manager->playbackTime = 640.0f;
  world().getObjects().push_back(new HackPanel);
  world().getObjects().back()->setId(21);
  // Index 1 is now object 21, which the stored beginning lacks. The seek alone drops it, and panel
  // 11 must not be deleted in its place.
  manager->deleteWorldObjectAt(1);
  EXPECT_EQ(ids(world()), (std::vector<std::int32_t>{11}));
}

TEST_F(MatchEditingRowsTest, EachOwnUnitIsSelectedInTurnForTheUnitCommand) {
  manager->activeTeam = 1;
  Player* own = addUnit(20.0f, 20.0f, 1);
  Player* side = addUnit(40.0f, 20.0f, 1);
  side->sideUnit = 1;
  Player* friendly = addUnit(60.0f, 20.0f, 1);
  friendly->friendlyAI = 1;
  Player* enemy = addUnit(300.0f, 20.0f, 2);
  Player* second = addUnit(80.0f, 20.0f, 1);
  // Side units and friendly computer units belong to side 1 as well but are passed over, which
  // leaves own and second.
  for (Player* unit : {own, side, friendly, enemy, second})
    unit->pushPlan(PlanEditor::newPlanAt(unit->getPosition().x, unit->getPosition().y));

  // Without an input controller only the selections happen.
  manager->runCommandForOwnUnits();
  PlanEditor* editor = manager->getOwnPlanEditor();
  // The units are taken in list order and the last one stays selected.
  EXPECT_EQ(editor->getSelectedUnit(), second);
  EXPECT_EQ(editor->getSelection().plan, second->getFirstPlan());
  EXPECT_FALSE(manager->runningOwnUnitCommand);

  InputController_c* input = InputController_c::Create();
  manager->runCommandForOwnUnits();
  // One request for own and one for second; the run before the controller existed is not counted.
  EXPECT_EQ(input->GetUnitCommandRequests(), 2);
  InputController_c::Destroy();
}

TEST_F(MatchEditingRowsTest, ANewPlanIsEmptyAndAUnitAddedWithoutOneGetsItsStartWaypoint) {
  Plan* plan = PlanEditor::newPlan();
  EXPECT_TRUE(plan->edges.IsEmpty());
  EXPECT_EQ(plan->isSplit, 0);
  // A plan from newPlan belongs to the caller until it is given to a unit.
  delete plan;
  Player* unit = manager->addPlayerUnit(120.0f, 80.0f, 1, data->name, false, nullptr,
                                        StringTable::empty());
  ASSERT_NE(unit, nullptr);
  ASSERT_EQ(unit->getFirstPlan()->edges.Count(), 1);
  const Waypoint& start = unit->getFirstPlan()->edges[0]->getStartWaypoint();
  EXPECT_FLOAT_EQ(start.x, 120.0f);
  EXPECT_FLOAT_EQ(start.y, 80.0f);
}

}  // namespace
