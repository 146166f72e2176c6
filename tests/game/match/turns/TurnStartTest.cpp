// The start of a turn: the units placed in their start and deploy zones, and
// the gate every plan edit passes.
#include <gtest/gtest.h>

#include <vector>

#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/match/VorskManager.h"
#include "game/orders/OrderStack.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/PlanProgress.h"
#include "game/orders/UnitStateOrders.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "tests/game/match/clock/ClockTestSupport.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

class TurnStartTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    type = new PlayerData;
    type->name = StringTable::insert("Sniper");
    ASSERT_TRUE(type->registerObject());
  }
  void TearDown() override {
    manager->deleteObject();
    type->deleteObject();
    Sim::shutdown();
  }

  void addZone(Encounter& encounter, const char* name, RectF rect) {
    auto* zone = new Trigger(name);
    zone->setRect(rect);
    encounter.addTrigger(zone);
  }
  std::vector<Player*> units() {
    std::vector<Player*> out;
    for (WorldObject* object : world().getUnits()) out.push_back(static_cast<Player*>(object));
    return out;
  }
  static Vec2 planStart(const Player& unit) {
    const Waypoint& w = unit.getFirstPlan()->edges[0]->getStartWaypoint();
    return {w.x, w.y};
  }

  PlayerData* type = nullptr;
};

TEST_F(TurnStartTest, UnitsSpreadOverTheirStartZonesFirstAndTheZonesLeaveTheEncounter) {
  auto* encounter = new Encounter;
  addZone(*encounter, "gameZone", {0.0f, 0.0f, 1000.0f, 1000.0f});
  addZone(*encounter, "start1", {0.0f, 0.0f, 200.0f, 200.0f});
  addZone(*encounter, "start2", {600.0f, 0.0f, 200.0f, 100.0f});
  for (int i = 0; i < 3; ++i) encounter->addUnit(400.0f + 20.0f * i, 500.0f, 1, type, "");
  encounter->addUnit(400.0f, 700.0f, 2, type, "");
  manager->useEncounter(encounter);
  manager->putUnitsInStartZones();

  const Vec2 expected[] = {{30.0f, 30.0f}, {170.0f, 30.0f}, {170.0f, 170.0f}, {630.0f, 30.0f}};
  const std::vector<Player*> placed = units();
  ASSERT_EQ(placed.size(), 4u);
  for (std::size_t i = 0; i < placed.size(); ++i) {
    EXPECT_EQ(placed[i]->getPosition().x, expected[i].x) << i;
    EXPECT_EQ(placed[i]->getPosition().y, expected[i].y) << i;
    EXPECT_EQ(planStart(*placed[i]).x, expected[i].x) << i;
    EXPECT_EQ(planStart(*placed[i]).y, expected[i].y) << i;
  }
  EXPECT_EQ(placed[0]->getPreviousPosition().x, 400.0f);
  EXPECT_EQ(encounter->findTriggerWithPrefix("start"), nullptr);
  EXPECT_NE(manager->getGameZone(), nullptr);
}

TEST_F(TurnStartTest, WithoutBothSidesStartZonesNobodyMoves) {
  auto* encounter = new Encounter;
  addZone(*encounter, "start1", {0.0f, 0.0f, 200.0f, 200.0f});
  encounter->addUnit(400.0f, 500.0f, 1, type, "");
  manager->useEncounter(encounter);
  manager->putUnitsInStartZones();
  EXPECT_EQ(units()[0]->getPosition().x, 400.0f);
}

TEST_F(TurnStartTest, DeployCandidatesGoCornerByCornerAndExtraUnitsKeepTheirPlaces) {
  auto* encounter = new Encounter;
  addZone(*encounter, "deploy1", {0.0f, 0.0f, 100.0f, 100.0f});
  addZone(*encounter, "deploy2", {500.0f, 0.0f, 100.0f, 100.0f});
  for (int i = 0; i < 6; ++i) encounter->addUnit(300.0f + 20.0f * i, 300.0f, 1, type, "");
  encounter->addUnit(700.0f, 300.0f, 2, type, "");
  manager->useEncounter(encounter);
  manager->putUnitsInDeployZones(1, false);

  const Vec2 expected[] = {{20.0f, 20.0f}, {80.0f, 80.0f},   {80.0f, 20.0f},  {20.0f, 80.0f},
                           {40.0f, 40.0f}, {400.0f, 300.0f}, {700.0f, 300.0f}};
  const std::vector<Player*> placed = units();
  ASSERT_EQ(placed.size(), 7u);
  for (std::size_t i = 0; i < placed.size(); ++i) {
    EXPECT_EQ(placed[i]->getPosition().x, expected[i].x) << i;
    EXPECT_EQ(placed[i]->getPosition().y, expected[i].y) << i;
    EXPECT_EQ(planStart(*placed[i]).x, expected[i].x) << i;
  }
}

TEST_F(TurnStartTest, AnOccupiedDeployPointIsPassedOver) {
  auto* encounter = new Encounter;
  addZone(*encounter, "deploy2", {0.0f, 0.0f, 100.0f, 100.0f});
  encounter->addUnit(20.0f, 20.0f, 1, type, "");  // stands on the first point
  encounter->addUnit(300.0f, 300.0f, 2, type, "");
  manager->useEncounter(encounter);
  manager->putUnitsInDeployZones(2, false);
  EXPECT_EQ(units()[1]->getPosition().x, 80.0f);
  EXPECT_EQ(units()[1]->getPosition().y, 80.0f);
}

TEST_F(TurnStartTest, AnEditAwayFromTheTurnStartSeeksThereAndIsRefused) {
  auto* encounter = new Encounter;
  encounter->addUnit(100.0f, 100.0f, 1, type, "");
  manager->useEncounter(encounter);
  Player* unit = units()[0];
  unit->getFirstPlan()->addWaypoint(200.0f, 100.0f, 0.0f, Waypoint::kNormal, false);
  manager->getOwnPlanEditor()->select({unit, unit->getFirstPlan(), nullptr, nullptr});
  manager->step(3, false);
  ASSERT_EQ(manager->playbackTime, 96.0f);

  const std::int32_t id = unit->getId();
  EXPECT_FALSE(manager->checkPlanEditAllowed());
  EXPECT_EQ(manager->playbackTime, 0.0f);
  EXPECT_FALSE(manager->playing);
  // The editor holds the same unit of the world the seek made.
  ASSERT_NE(manager->getOwnPlanEditor()->getSelectedUnit(), nullptr);
  EXPECT_EQ(manager->getOwnPlanEditor()->getSelectedUnit(), manager->getUnitById(id));
  EXPECT_TRUE(manager->checkPlanEditAllowed());
}

TEST_F(TurnStartTest, TheGateRefusesDisabledOrdersOpenPlansAndEarlierSplits) {
  ScriptCallRecorder recorder;
  recorder.listen("EdgesError");
  recorder.listen("MessageBoxOK");
  ScriptCallRecorder::clear();
  auto* encounter = new Encounter;
  encounter->addUnit(100.0f, 100.0f, 1, type, "");
  manager->useEncounter(encounter);
  Player* unit = units()[0];
  Plan* plan = unit->getFirstPlan();
  manager->getOwnPlanEditor()->select({unit, plan, nullptr, nullptr});
  ASSERT_TRUE(manager->checkPlanEditAllowed());

  manager->setDisableOrders(true);
  EXPECT_FALSE(manager->checkPlanEditAllowed());
  manager->setDisableOrders(false);

  plan->turnCreated = 4992.0f;  // a split of an earlier turn
  EXPECT_FALSE(manager->checkPlanEditAllowed());
  EXPECT_EQ(ScriptCallRecorder::count("MessageBoxOK"), 1u);
  plan->turnCreated = 0.0f;  // made in this turn
  EXPECT_TRUE(manager->checkPlanEditAllowed());

  // A plan that does not end at a waypoint.
  plan->addWaypoint(200.0f, 100.0f, 0.0f, Waypoint::kNormal, false);
  delete plan->edges.Back();
  plan->edges.SetCount(plan->edges.Count() - 1);
  EXPECT_FALSE(manager->checkPlanEditAllowed());
  EXPECT_EQ(ScriptCallRecorder::count("EdgesError"), 1u);
}

// The gate's cannot-select test reads when the order runs along the plan: one
// placed in an earlier turn lies before the plan's turn boundary and leaves
// the edit open, whatever the wall clock said when it was made; one placed
// in this turn lies after it and refuses.
TEST_F(TurnStartTest, ACannotSelectOrderOfAnEarlierTurnLeavesTheEditOpen) {
  auto* encounter = new Encounter;
  encounter->addUnit(100.0f, 100.0f, 1, type, "");
  manager->useEncounter(encounter);
  Player* unit = units()[0];
  Plan* plan = unit->getFirstPlan();
  // A cannot-select order with the value 0 (the unit stays selectable) on
  // the unit's first waypoint, made a minute into the run.
  auto cannotSelectAt = [](PlanEdge& edge) {
    auto* order = new CannotSelectOrder(0);
    order->creationTime = 60000;
    auto* stack = new OrderStack;
    stack->waitTime = 0.0f;
    stack->push(order);
    edge.stacks.InsertRange(edge.stacks.begin(), &stack, &stack + 1);
  };
  cannotSelectAt(*plan->edges[0]);
  manager->getOwnPlanEditor()->select({unit, plan, nullptr, nullptr});
  EXPECT_FALSE(manager->checkPlanEditAllowed()) << "placed in this turn";

  manager->turnEndTime = 3200.0f;
  manager->step(100, false);
  ASSERT_EQ(manager->playbackTime, 3200.0f);
  manager->turnStartTime = 3200.0f;
  manager->turnEndTime = 6400.0f;
  manager->turnBoundaryStuff(false);
  ASSERT_NE(plan->turnBoundary.getOrder(), nullptr);
  manager->getOwnPlanEditor()->select({unit, plan, nullptr, nullptr});
  EXPECT_TRUE(manager->checkPlanEditAllowed()) << "placed in the turn before";

  plan->addWaypoint(300.0f, 100.0f, 0.0f, Waypoint::kNormal, false);
  cannotSelectAt(*plan->edges.Back());
  EXPECT_FALSE(manager->checkPlanEditAllowed()) << "placed in this turn";
}

// A cannot-select order with a value that has run locks its unit: the next
// turn's edits of its plans are refused, though the order lies before the
// turn boundary; a unit without one stays open.
TEST_F(TurnStartTest, AUnitLockedByACannotSelectOrderRefusesEveryEdit) {
  auto* encounter = new Encounter;
  encounter->addUnit(100.0f, 100.0f, 1, type, "");
  encounter->addUnit(100.0f, 300.0f, 1, type, "");
  manager->useEncounter(encounter);
  Player* locked = units()[0];
  auto* stack = new OrderStack;
  stack->waitTime = 0.0f;
  stack->push(new CannotSelectOrder(1));
  PlanEdge& first = *locked->getFirstPlan()->edges[0];
  first.stacks.InsertRange(first.stacks.begin(), &stack, &stack + 1);

  manager->turnEndTime = 3200.0f;
  manager->step(100, false);
  manager->turnStartTime = 3200.0f;
  manager->turnEndTime = 6400.0f;
  manager->turnBoundaryStuff(false);
  locked = units()[0];
  Player* open = units()[1];
  ASSERT_FALSE(locked->isPlannable());
  manager->getOwnPlanEditor()->select({locked, locked->getFirstPlan(), nullptr, nullptr});
  EXPECT_FALSE(manager->checkPlanEditAllowed());
  manager->getOwnPlanEditor()->select({open, open->getFirstPlan(), nullptr, nullptr});
  EXPECT_TRUE(manager->checkPlanEditAllowed());
}

// Where an edit lands after a turn: a place on the part of the first plan
// the unit has already walked moves to where the unit stands, and a place
// ahead of it (the waypoint just added, say) stays.
TEST_F(TurnStartTest, TheGateMovesAPlaceTheUnitHasWalkedToItsProgressPoint) {
  auto* encounter = new Encounter;
  encounter->addUnit(100.0f, 100.0f, 1, type, "");
  manager->useEncounter(encounter);
  units()[0]->getFirstPlan()->addWaypoint(1000.0f, 100.0f, 0.0f, Waypoint::kNormal, false);
  manager->turnEndTime = 3200.0f;
  manager->step(100, false);
  manager->turnStartTime = 3200.0f;
  manager->turnEndTime = 6400.0f;
  manager->turnBoundaryStuff(false);

  Player* unit = units()[0];
  Plan* plan = unit->getFirstPlan();
  const PlanProgress* progress = unit->getFirstPlanProgress();
  ASSERT_GE(progress->edgeIndex, 1) << "the unit is on its way";
  PlanEditor* editor = manager->getOwnPlanEditor();
  editor->select({unit, plan, nullptr, nullptr});
  editor->selectWaypoint(&plan->edges[0]->getStartWaypoint(), plan, plan->edges[0]);
  ASSERT_TRUE(manager->checkPlanEditAllowed());
  PlanSelection atProgress;
  atProgress.setPlan(plan);
  plan->selectEdgeAtProgress(*progress, atProgress);
  EXPECT_EQ(editor->getCurrent().getEdge(), atProgress.getEdge());
  EXPECT_EQ(editor->getCurrent().fraction, atProgress.fraction);

  PlanEdge* last = plan->edges.Back();
  editor->selectWaypoint(&last->getStartWaypoint(), plan, last);
  ASSERT_TRUE(manager->checkPlanEditAllowed());
  EXPECT_EQ(editor->getCurrent().getEdge(), last);
  EXPECT_EQ(editor->getCurrent().kind, PlanSelection::kWaypoint);
}

// A pause that stops playback moves the selection to where the playback left
// the selected unit; a pause while nothing plays (as every edit makes) moves
// nothing.
TEST_F(TurnStartTest, APauseMovesTheSelectionToWhereThePlaybackLeftTheUnit) {
  auto* encounter = new Encounter;
  encounter->addUnit(100.0f, 100.0f, 1, type, "");
  manager->useEncounter(encounter);
  Player* unit = units()[0];
  Plan* plan = unit->getFirstPlan();
  plan->addWaypoint(1000.0f, 100.0f, 0.0f, Waypoint::kNormal, false);
  PlanEditor* editor = manager->getOwnPlanEditor();
  editor->select({unit, plan, nullptr, nullptr});
  editor->selectWaypoint(&plan->edges[0]->getStartWaypoint(), plan, plan->edges[0]);

  manager->pause();
  EXPECT_EQ(editor->getCurrent().kind, PlanSelection::kWaypoint);
  EXPECT_EQ(editor->getCurrent().getEdgeIndex(), 0);

  manager->turnEndTime = 3200.0f;
  manager->play();
  for (int i = 0; i < 10; ++i) manager->tick();
  manager->pause();
  const PlanProgress* progress = unit->getFirstPlanProgress();
  ASSERT_EQ(progress->edgeIndex, 1) << "the unit walks its first leg";
  EXPECT_EQ(editor->getCurrent().getEdgeIndex(), 1);
  EXPECT_EQ(editor->getCurrent().fraction, progress->fraction);
  EXPECT_EQ(editor->getCurrent().kind, PlanSelection::kEdge);
}

}  // namespace
