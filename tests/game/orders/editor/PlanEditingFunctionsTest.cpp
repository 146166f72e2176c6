// The plan editor's edits of a selected plan: deleting waypoints with the
// route points that lead to them, the time at a waypoint, the order of a
// stack, the individual sections, the start drag and the kept selections.
#include <gtest/gtest.h>

#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/orders/Order.h"
#include "game/orders/OrderStack.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanEditor.h"
#include "game/orders/Waypoint.h"
#include "game/orders/WaypointEdge.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/script/Console.h"
#include "platform/script/StringTable.h"
#include "tests/game/match/clock/ClockTestSupport.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

// Runs each edit on a real match: SetUp adopts an encounter with one unit at (50, 200), takes the
// side's plan editor and selects the unit, so a test starts with a plan of one edge. Edits go in
// through editor methods or through script functions called by name, and both act on the same
// selection. The results are read back from the plan's edge list, the editor's current place and
// the recorded script calls. A laid waypoint adds two edges, a path edge and a waypoint edge, so
// waypoints sit at the even indices.
class PlanEditingFunctionsTest : public MatchTest {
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
    auto* start = new Trigger("move1");
    // The start zone spans x from 0 to 200 inside the 600 wide game zone. A unit can therefore be
    // outside its start zone and still inside the level, which the drag tests rely on.
    start->setRect({0.0f, 0.0f, 200.0f, 400.0f});
    encounter->addTrigger(start);
    encounter->addUnit(50.0f, 200.0f, 1, data, "");
    manager->useEncounter(encounter);
    editor = manager->getOwnPlanEditor();
    ASSERT_TRUE(editor->selectUnit(unit(), true));
    recorder.listen("scriptPlayerSelected");
    recorder.listen("MessageBoxOK");
    // The call records are read through static functions, so they are emptied here to let each
    // test count from zero.
    ScriptCallRecorder::clear();
  }
  void TearDown() override {
    // The unit was added with a pointer to data, so the match goes while data still exists. Sim
    // shuts down last, after both objects are deleted. The encounter was handed over with
    // useEncounter and is not deleted here.
    manager->deleteObject();
    data->deleteObject();
    Sim::shutdown();
  }
  Player* unit() { return static_cast<Player*>(world().getUnits()[0]); }
  Plan& plan() { return *unit()->getFirstPlan(); }
  // Makes the start waypoint of edge i the selected place, as a click on it would. The index must
  // exist in the plan; an even one names a waypoint edge, an odd one the path leading to the next
  // waypoint.
  void selectEdge(std::int32_t i) {
    PlanEdge* edge = plan().edges[i];
    editor->selectWaypoint(&edge->getStartWaypoint(), &plan(), edge);
  }

  PlayerData* data = nullptr;
  Encounter* encounter = nullptr;
  PlanEditor* editor = nullptr;
  ScriptCallRecorder recorder;
};

TEST_F(PlanEditingFunctionsTest, DeletingARouteEndRemovesItsInnerPoints) {
  ASSERT_TRUE(editor->addWaypointHere(150, 200, Waypoint::kIntermediate));
  ASSERT_TRUE(editor->addWaypointHere(250, 200, Waypoint::kIntermediate));
  ASSERT_TRUE(editor->addWaypointHere(350, 200, Waypoint::kNormal));
  ASSERT_TRUE(editor->addWaypointHere(450, 200, Waypoint::kNormal));
  // One starting edge plus four waypoints of two edges each gives 9. The waypoints at x 150, 250,
  // 350 and 450 are edges 2, 4, 6 and 8.
  ASSERT_EQ(plan().edges.Count(), 9);
  // A normal waypoint in the middle goes alone; the path closes over it.
  selectEdge(6);
  editor->deleteSelectedWaypoint(0);
  ASSERT_EQ(plan().edges.Count(), 7);
  EXPECT_FLOAT_EQ(plan().edges.Back()->getStartWaypoint().x, 450.0f);
  // The path edge that led to 350 now starts at 250 and leads on to 450, so the route has no gap.
  EXPECT_FLOAT_EQ(plan().edges[5]->getStartWaypoint().x, 250.0f);
  // The end goes with the two route points before it.
  selectEdge(6);
  editor->deleteSelectedWaypoint(0);
  // Both remaining points before 450 are intermediate, so three waypoints go with their six edges:
  // 7 - 6 = 1, the unit's start.
  EXPECT_EQ(plan().edges.Count(), 1);
}

TEST_F(PlanEditingFunctionsTest, TheLastWaypointOrTheSelectedOrderIsDeleted) {
  ASSERT_TRUE(editor->addWaypointHere(150, 200, 0));
  selectEdge(2);
  ASSERT_STREQ(Con::executef("addDuckOrder"), "1");
  // Adding the duck order has left it selected, so the first call takes the order and keeps all
  // three edges. The same call then finds no order and removes the waypoint with its path.
  Con::executef("deleteLastWaypoint");
  EXPECT_EQ(plan().edges[2]->stacks.Count(), 0);
  EXPECT_EQ(plan().edges.Count(), 3);
  Con::executef("deleteLastWaypoint");
  EXPECT_EQ(plan().edges.Count(), 1);
  // The selection must not stay on a deleted edge; it falls back to the start edge.
  EXPECT_EQ(editor->getCurrent().getEdge(), plan().edges[0]);
  // Clearing a plan keeps the start edge, because the plan still needs a place for the unit to
  // stand.
  Con::executef("cClearThisPlan");
  EXPECT_EQ(plan().edges.Count(), 1);
}

TEST_F(PlanEditingFunctionsTest, TheTimeAtAWaypointMovesInSteps) {
  Con::executef("increaseTimeHere");
  auto* stop = asWaypointEdge(plan().edges[0]);
  EXPECT_FLOAT_EQ(stop->timeHere, 256.0f);
  EXPECT_FLOAT_EQ(editor->getCurrent().time, 256.0f);
  ASSERT_STREQ(Con::executef("addDuckOrder"), "1");  // at 256 ms
  selectEdge(0);
  // A value below one step of 256 shows the clamp: 100 - 256 would be negative, so the time
  // becomes 0. The order placed at 256 then lies beyond the end of the stop, and its stack is
  // removed.
  stop->timeHere = 100.0f;
  Con::executef("decreaseTimeHere");
  EXPECT_FLOAT_EQ(stop->timeHere, 0.0f);
  EXPECT_EQ(stop->stacks.Count(), 0);
}

TEST_F(PlanEditingFunctionsTest, AnOrderMovesWithinItsStackButNotPastItsEnds) {
  ASSERT_STREQ(Con::executef("addDuckOrder"), "1");
  ASSERT_STREQ(Con::executef("addStandOrder"), "1");
  const OrderStack* stack = editor->getCurrent().getStack();
  ASSERT_NE(stack, nullptr);
  // The order added last is the selected one. False asks for a move down, true for a move up, and
  // a move beyond either end is refused.
  EXPECT_FALSE(editor->moveSelectedOrder(false));  // already last
  Con::executef("moveSelectedOrderInStackUp");
  // Type code 6 is the stand order, which was second and is now in front of the duck order.
  EXPECT_EQ(stack->orders[0]->typeCode, 6);
  EXPECT_FALSE(editor->moveSelectedOrder(true));  // now first
}

TEST_F(PlanEditingFunctionsTest, IndividualSectionsStopAtTheLastTurnBoundary) {
  ASSERT_TRUE(editor->addWaypointHere(150, 200, 0));
  ASSERT_TRUE(editor->addWaypointHere(250, 200, 0));
  selectEdge(4);
  Con::executef("cToggleIndivMode");
  ASSERT_TRUE(manager->isIndivMode());
  // Two waypoints give edges 0 to 4, and the mode starts at the selected edge, here the last.
  EXPECT_EQ(manager->getIndivId(), 4);
  Con::executef("cNextIndivSection");
  EXPECT_EQ(manager->getIndivId(), 4);  // the last edge
  manager->turnStartTime = manager->playbackTime = 0.0f;
  plan().turnBoundary.setPlan(&plan());
  // The boundary is put on edge 2 by hand instead of playing a turn. Stepping back from 4 may then
  // reach 3 but not 2.
  plan().turnBoundary.setEdge(plan().edges[2]);
  manager->turnStartTime = 4992.0f;
  Con::executef("cPrevIndivSection");
  EXPECT_EQ(manager->getIndivId(), 3);
  Con::executef("cPrevIndivSection");
  EXPECT_EQ(manager->getIndivId(), 3);  // edge 2 is the boundary's
  EXPECT_EQ(editor->getCurrent().getEdge(), plan().edges[3]);
  Con::executef("cToggleIndivMode");
  EXPECT_FALSE(manager->isIndivMode());
}

TEST_F(PlanEditingFunctionsTest, AUnitDroppedOutsideItsStartZoneJumpsBack) {
  ASSERT_TRUE(PlanEditor::canPlaceUnit(*unit()));
  ASSERT_TRUE(editor->canDragSelectedUnit());
  editor->dragStartX = 50.0f;
  editor->dragStartY = 200.0f;
  editor->unitDragActive = true;
  // x 400 is inside the game zone but beyond the start zone's right side at 200, so the drop is
  // refused and both the unit and its first waypoint return to the stored drag start.
  unit()->setPosition(400.0f, 200.0f);
  editor->endUnitDrag();
  EXPECT_FLOAT_EQ(unit()->getPosition().x, 50.0f);
  EXPECT_FLOAT_EQ(plan().edges[0]->getStartWaypoint().x, 50.0f);
  EXPECT_FALSE(editor->unitDragActive);
  ASSERT_TRUE(editor->addWaypointHere(150, 200, 0));
  // A unit can be placed while its plan is just the start edge; one waypoint is enough to end
  // that.
  EXPECT_FALSE(PlanEditor::canPlaceUnit(*unit()));
}

// A new waypoint, alone or at the end of a route, becomes the selected place,
// where the next order goes.
TEST_F(PlanEditingFunctionsTest, TheNewWaypointIsSelectedAndTakesTheNextOrder) {
  struct Addition {
    const char* what;
    bool (*add)(PlanEditor&);
  };
  const Addition additions[] = {
      {"a waypoint", [](PlanEditor& e) { return e.addWaypointHere(150, 200, 0); }},
      {"a route", [](PlanEditor& e) { return e.addRouteTo(180, 300); }},
  };
  // Both additions work on the same plan, so the route continues from the waypoint at (150, 200)
  // instead of from the unit.
  for (const Addition& addition : additions) {
    ASSERT_TRUE(addition.add(*editor)) << addition.what;
    PlanEdge* last = plan().edges.Back();
    EXPECT_EQ(editor->getCurrent().getEdge(), last) << addition.what;
    EXPECT_EQ(editor->getCurrent().kind, PlanSelection::kWaypoint) << addition.what;
    EXPECT_EQ(editor->getCurrent().getWaypoint(), &last->getStartWaypoint()) << addition.what;
    // The std::string makes this a comparison of text; two char pointers would be compared by
    // address.
    ASSERT_EQ(Con::executef("addStandOrder"), std::string("1")) << addition.what;
    ASSERT_EQ(last->stacks.Count(), 1) << addition.what;
  }
}

// The drop point is tested against the world without the dragged unit, which
// already stands there.
TEST_F(PlanEditingFunctionsTest, AUnitDroppedOnAFreePointOfItsStartZoneStaysThere) {
  ASSERT_TRUE(editor->canDragSelectedUnit());
  editor->dragStartX = 50.0f;
  editor->dragStartY = 200.0f;
  editor->unitDragActive = true;
  unit()->setPosition(120.0f, 150.0f);
  // No real drag runs here, so the plan's start is moved along with the unit by hand. Ending the
  // drag must then leave both at the new point.
  plan().edges[0]->getStartWaypoint().x = 120.0f;
  plan().edges[0]->getStartWaypoint().y = 150.0f;
  editor->endUnitDrag();
  EXPECT_FLOAT_EQ(unit()->getPosition().x, 120.0f);
  EXPECT_FLOAT_EQ(unit()->getPosition().y, 150.0f);
  EXPECT_FLOAT_EQ(plan().edges[0]->getStartWaypoint().x, 120.0f);
  EXPECT_FALSE(editor->unitDragActive);
}

TEST_F(PlanEditingFunctionsTest, AKeptSelectionComesBackWithTheUnitAnnounced) {
  Con::executef("storeCurrentSelection");
  editor->clearSelection();
  Con::executef("revertCurrentSelection");
  EXPECT_EQ(editor->getSelectedUnit(), unit());
  EXPECT_EQ(editor->getSelection().plan, &plan());
  ASSERT_EQ(ScriptCallRecorder::count("scriptPlayerSelected"), 1u);
  EXPECT_EQ(ScriptCallRecorder::calls("scriptPlayerSelected")[0][3], "-1");
}

TEST_F(PlanEditingFunctionsTest, ATriggerOfAnEarlierTurnIsNotDeleted) {
  Con::executef("addTrigger", "10", "10", "50", "50", "scripted");
  Con::executef("doCreateTrigger", "mine", "300", "100", "400", "200");
  const std::size_t count = encounter->getTriggers().size();
  // The start time lies one turn of 4992 before the current turn start of 0, so the deletion is
  // refused with a message. Set back to 0, the same trigger can be deleted.
  encounter->getTriggers().back()->startTime = -4992.0f;
  Con::executef("cDeleteTrigger", "mine");
  EXPECT_EQ(encounter->getTriggers().size(), count);
  EXPECT_EQ(ScriptCallRecorder::count("MessageBoxOK"), 1u);
  encounter->getTriggers().back()->startTime = 0.0f;
  Con::executef("cDeleteTrigger", "mine");
  EXPECT_EQ(encounter->getTriggers().size(), count - 1);
}

}  // namespace
