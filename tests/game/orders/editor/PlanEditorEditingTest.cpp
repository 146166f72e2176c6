// The plan editor's unit selection rules, route laying and new splits over
// an adopted encounter.
#include <gtest/gtest.h>

#include <vector>

#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WallBlock.h"
#include "game/encounter/WallSet.h"
#include "game/orders/PathEdge.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/Waypoint.h"
#include "game/sim/Pather.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/script/StringTable.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

// Sets up one unit for each side, the own one at (50, 200) and an enemy at (550, 200), and asks
// the side's plan editor what may be selected and edited. Three things decide the answers: the
// unit's flags, the playback time compared with the turn start, and whether a plan is selected.
// Selecting a unit selects its first plan, which routes then extend, while creating a split
// replaces that selection. Tests move the clock by writing turnStartTime and playbackTime
// directly.
class PlanEditorEditingTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    data = new PlayerData;
    data->name = StringTable::insert("Sniper");
    ASSERT_TRUE(data->registerObject());
    encounter = new Encounter;
    auto* zone = new Trigger("gameZone");
    zone->setRect({0.0f, 0.0f, 600.0f, 400.0f});
    encounter->addTrigger(zone);
    encounter->addUnit(50.0f, 200.0f, 1, data, "");
    encounter->addUnit(550.0f, 200.0f, 2, data, "");
    manager->useEncounter(encounter);
    editor = manager->getOwnPlanEditor();
    ASSERT_NE(editor, nullptr);
  }
  void TearDown() override {
    manager->deleteObject();
    data->deleteObject();
    Sim::shutdown();
  }
  Player* unit(std::size_t index) { return static_cast<Player*>(world().getUnits()[index]); }
  // Adds a block and rebuilds the grid, so the wall tests see it. The route nodes are not rebuilt
  // here; a test that lays routes does that itself.
  void wall(const RectF& r) {
    auto* w = new WallBlock;
    w->setRect(r);
    world().getWalls()->addWall(w);
    world().getWalls()->buildGrid(0, 0, 600, 400, world());
  }

  PlayerData* data = nullptr;
  Encounter* encounter = nullptr;
  PlanEditor* editor = nullptr;
};

TEST_F(PlanEditorEditingTest, OwnUnitsAreSelectableAndEnemiesOnlyFromTheTurnStart) {
  Player* own = unit(0);
  Player* enemy = unit(1);
  EXPECT_TRUE(PlanEditor::canSelectUnit(*own));
  EXPECT_TRUE(PlanEditor::canSelectUnit(*enemy));  // the playback is at the turn start
  // Each row sets the flags and the clock for one unit. Side units turn the rule round: an own one
  // cannot be selected, an enemy one can unless it is untargetable. The clock matters for enemies:
  // with the turn start at 4992 and the playback at 0 the enemy is refused, while an own unit is
  // still accepted.
  const struct {
    const char* what;
    bool ownUnit;
    std::uint8_t alive, hidden, untargetable;
    std::int32_t sideUnit;
    float turnStart, playback;
    bool selectable;
  } cases[] = {
      {"own, dead", true, 0, 0, 0, 0, 0, 0, false},
      {"own, hidden", true, 1, 1, 0, 0, 0, 0, false},
      {"own side unit", true, 1, 0, 0, 1, 0, 0, false},
      {"own, before the turn start", true, 1, 0, 0, 0, 4992, 0, true},
      {"enemy, before the turn start", false, 1, 0, 0, 0, 4992, 0, false},
      {"enemy, after the turn start", false, 1, 0, 0, 0, 0, 1024, true},
      {"enemy side unit", false, 1, 0, 0, 1, 0, 0, true},
      {"untargetable enemy side unit", false, 1, 0, 1, 1, 0, 0, false},
  };
  for (const auto& c : cases) {
    Player* u = c.ownUnit ? own : enemy;
    u->alive = c.alive;
    u->hidden = c.hidden;
    u->untargetable = c.untargetable;
    u->sideUnit = c.sideUnit;
    manager->turnStartTime = c.turnStart;
    manager->playbackTime = c.playback;
    EXPECT_EQ(PlanEditor::canSelectUnit(*u), c.selectable) << c.what;
    // Both units are used by several rows, so their flags go back to normal. The clock needs no
    // reset because every row sets it.
    u->alive = 1;
    u->hidden = u->untargetable = 0;
    u->sideUnit = 0;
  }
}

TEST_F(PlanEditorEditingTest, AHostageThatMayNotMoveYetIsNotSelected) {
  data->isHostage = true;
  manager->turnStartTime = 0.0f;
  EXPECT_EQ(PlanEditor::getHostageMoveState(unit(0)), 1);
  EXPECT_TRUE(editor->selectUnit(unit(0), false));
  // Without this the first selection would remain, and the null check after the refusal would
  // prove nothing.
  editor->clearSelection();
  manager->turnStartTime = manager->playbackTime = 4992.0f;
  manager->setDataField("hostageCanMoveTime", "9984");
  // The turn starts at 4992, before the allowed time of 9984, so the state is 2 and selection is
  // refused. State 1 is a hostage that may move, and 0 is no hostage or no unit.
  EXPECT_EQ(PlanEditor::getHostageMoveState(unit(0)), 2);
  EXPECT_FALSE(editor->selectUnit(unit(0), false));
  EXPECT_EQ(editor->getSelectedUnit(), nullptr);
  data->isHostage = false;
  EXPECT_EQ(PlanEditor::getHostageMoveState(unit(0)), 0);
  EXPECT_EQ(PlanEditor::getHostageMoveState(nullptr), 0);
}

TEST_F(PlanEditorEditingTest, SelectingAUnitNamesItAndItsFirstPlan) {
  ASSERT_TRUE(editor->selectUnit(unit(0), false));
  EXPECT_EQ(editor->getSelectedUnit(), unit(0));
  EXPECT_EQ(editor->getSelection().plan, unit(0)->getFirstPlan());
}

TEST_F(PlanEditorEditingTest, TheNearestUnitAndTheNearestEnemyWithinAHundred) {
  EXPECT_EQ(editor->findUnitNear(60, 200, false, 50, false), unit(0));
  EXPECT_EQ(editor->findUnitNear(300, 200, false, 50, false), nullptr);
  // Both units are exactly 250 away from x 300. The tie goes to the first one in the list.
  EXPECT_EQ(editor->findUnitNear(300, 200, false, 1000, false), unit(0));
  EXPECT_EQ(editor->findEnemyAt(500, 200), unit(1));
  EXPECT_EQ(editor->findEnemyAt(450, 200), nullptr);  // exactly 100 away
  EXPECT_EQ(editor->findEnemyAt(60, 200), nullptr);   // an own unit is no enemy
  unit(1)->alive = 0;
  // The point is 10 from the enemy, well within reach, so it is the unit's death that excludes it.
  EXPECT_EQ(editor->findEnemyAt(540, 200), nullptr);
}

TEST_F(PlanEditorEditingTest, ARouteAroundAWallAddsInnerPointsWithState2AndTheEndWithState0) {
  wall({250, 100, 20, 200});
  // The nodes must be built after the wall is added, or the route would be searched without the
  // wall's corners. The wall spans x 250 to 270 and y 100 to 300, across the straight line to the
  // target.
  VorskManager::getPather()->buildNodes();
  ASSERT_TRUE(editor->selectUnit(unit(0), false));
  Plan* plan = unit(0)->getFirstPlan();
  ASSERT_EQ(plan->edges.Count(), 1);
  ASSERT_TRUE(editor->addRouteTo(450, 200));
  ASSERT_GE(plan->edges.Count(), 5);  // at least two corners on the way
  const std::int32_t last = plan->edges.Count() - 1;
  for (std::int32_t e = 1; e <= last; ++e) {
    const PathEdge* path = asPathEdge(plan->edges[e]);
    if (path == nullptr) continue;
    // The edges alternate between path and waypoint, and the plan ends with a waypoint edge. The
    // final path is therefore at last - 1, and its end is the normal waypoint; earlier paths end
    // in inner points.
    EXPECT_EQ(path->end.state, e + 1 == last ? Waypoint::kNormal : 2) << e;
    EXPECT_TRUE(PlanEditor::isCorridorClear(path->start.x, path->start.y, path->end.x, path->end.y))
        << e;
  }
  EXPECT_FLOAT_EQ(plan->edges[last]->getEndWaypoint().x, 450.0f);
}

TEST_F(PlanEditorEditingTest, RoutesAreRefusedWithoutAPlanOrAwayFromTheTurnStart) {
  // Nothing is selected yet, so there is no plan to extend.
  EXPECT_FALSE(editor->addRouteTo(300, 200));
  ASSERT_TRUE(editor->selectUnit(unit(0), false));
  manager->playbackTime = 1024.0f;
  EXPECT_FALSE(editor->addRouteTo(300, 200));
  // A refused route must leave the plan untouched. Back at the turn start, the free straight way
  // adds one path and one waypoint: 1 + 2 = 3.
  EXPECT_EQ(unit(0)->getFirstPlan()->edges.Count(), 1);
  manager->playbackTime = 0.0f;
  EXPECT_TRUE(editor->addRouteTo(300, 200));
  EXPECT_EQ(unit(0)->getFirstPlan()->edges.Count(), 3);
}

TEST_F(PlanEditorEditingTest, ANewSplitBelongsToTheActiveSideAndIsSelected) {
  // A split is made while planning a unit: the edit gate needs a plan.
  EXPECT_FALSE(editor->createSplit("flank"));
  ASSERT_TRUE(editor->selectUnit(unit(1), false));
  manager->activeTeam = 2;
  ASSERT_TRUE(editor->createSplit("flank"));
  Plan* split = manager->findSplitByName("flank");
  ASSERT_NE(split, nullptr);
  EXPECT_EQ(split->isSplit, 1);
  EXPECT_EQ(split->team, 2);
  EXPECT_FLOAT_EQ(split->turnCreated, 0.0f);
  EXPECT_EQ(editor->getSelection().plan, split);
  // The split becomes the selected plan and no unit stays selected, although one was needed to
  // create it.
  EXPECT_EQ(editor->getSelectedUnit(), nullptr);
  EXPECT_EQ(encounter->getSplits().back(), split);
  // The split is still selected as a plan, so the clock is all that has changed: 32 past the turn
  // start is enough to refuse, and no plan is left under the new name.
  manager->playbackTime = 32.0f;
  EXPECT_FALSE(editor->createSplit("late"));
  EXPECT_EQ(manager->findSplitByName("late"), nullptr);
}

}  // namespace
