// The wait mode: the wait split it makes or finds on entry, the slots' bar
// times, adding, removing and applying slots, undo, and leaving; and the
// HUD's wait bar showing and editing the mode's slots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ScaleformSystem.h"
#include "game/match/modes/ActionModeInstaller.h"
#include "game/match/modes/WaitMode.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanProgress.h"
#include "game/orders/Waypoint.h"
#include "game/orders/WaypointEdge.h"
#include "game/ui/HUDManager.h"
#include "game/ui/InterfaceLayerManager.h"
#include "game/ui/hud/WaitBarInterface.h"
#include "game/ui/movies/ScreenMovies.h"
#include "platform/uikit/Event.h"
#include "platform/uikit/Kit.h"
#include "platform/uikit/Movie.h"
#include "tests/game/match/modes/ModeTestSupport.h"

namespace {

class WaitModeTest : public ModeTest {
 protected:
  void SetUp() override {
    ModeTest::SetUp();
    InputController_c::Destroy();
    InputController_c::Create()->Init(&installActionModes);
    ASSERT_TRUE(editor->selectUnit(unit(0), false));
    // Waypoint edges 0, 2 and 4.
    ASSERT_TRUE(planOf(0).addWaypoint(200.0f, 100.0f, 0.0f, Waypoint::kNormal, false));
    ASSERT_TRUE(planOf(0).addWaypoint(300.0f, 100.0f, 0.0f, Waypoint::kNormal, false));
    input().SetMode(ActionModeBase::kPathMode, 0.0f);
  }
  WaypointEdge& stop(std::int32_t index) { return *asWaypointEdge(planOf(0).edges[index]); }
  WaitMode& enterAt(std::int32_t index, int from = ActionModeBase::kPathMode) {
    PlanEdge* edge = planOf(0).edges[index];
    editor->selectWaypoint(&edge->getStartWaypoint(), &planOf(0), edge);
    if (from != ActionModeBase::kPathMode) input().SetMode(from, 0.0f);
    input().SetMode(ActionModeBase::kWaitMode, 0.0f);
    auto* wait = dynamic_cast<WaitMode*>(input().GetCurrentMode());
    EXPECT_NE(wait, nullptr);
    return *wait;
  }
  static std::vector<std::int32_t> times(const std::vector<WaitSlot>& slots) {
    std::vector<std::int32_t> out;
    for (const WaitSlot& slot : slots) out.push_back(slot.time);
    return out;
  }
  using Times = std::vector<std::int32_t>;
  void checkNewSplit(float waited, float ownerWait, std::int32_t timeBase);
};

// A new split waits one second more than already waited, rounded down to
// a tenth, and the bar shows its slots at 0 and 1000 ms.
void WaitModeTest::checkNewSplit(float waited, float ownerWait, std::int32_t timeBase) {
  stop(2).timeHereBase = waited;
  WaitMode& wait = enterAt(2);
  EXPECT_EQ(planOf(0).edges.Count(), 7);  // the split is inserted after the owner
  EXPECT_FLOAT_EQ(stop(2).timeHere, ownerWait);
  EXPECT_EQ(stop(4).waypoint.state, Waypoint::kLocked);
  EXPECT_EQ(wait.getTimeBase(), timeBase);
  EXPECT_EQ(times(wait.getShownSlots()), (Times{0, 1000}));
  EXPECT_EQ(wait.getBarTime(), 10);
  EXPECT_EQ(wait.getSelectedSlot(), 1);
}

TEST_F(WaitModeTest, ANewSplitAtAFreshWaypoint) {
  checkNewSplit(0.0f, 1000.0f, 0);
}

TEST_F(WaitModeTest, ANewSplitWhereTheUnitHasWaited) {
  checkNewSplit(2350.0f, 3300.0f, 2300);
}

TEST_F(WaitModeTest, OnThePlansLastWaypointTheLockedWaypointIsAppended) {
  enterAt(4);
  ASSERT_EQ(planOf(0).edges.Count(), 7);
  EXPECT_EQ(stop(6).waypoint.state, Waypoint::kLocked);
  EXPECT_FLOAT_EQ(stop(6).waypoint.x, 300.0f);
}

TEST_F(WaitModeTest, EnteringOnALockedWaypointListsTheWholeSplitFromItsOwner) {
  WaitMode& wait = enterAt(2);
  wait.addSlot(7, 500);
  EXPECT_EQ(times(wait.getShownSlots()), (Times{0, 500, 1000}));
  input().SetMode(ActionModeBase::kPathMode, 0.0f);
  WaitMode& again = enterAt(6);
  EXPECT_EQ(again.getWaitSlots().size(), 3u);
  EXPECT_EQ(times(again.getShownSlots()), (Times{0, 500, 1000}));
}

TEST_F(WaitModeTest, SlotsTheUnitHasPassedAreNotListedButTheirWaitsCount) {
  WaitMode& wait = enterAt(2);
  wait.addSlot(7, 500);
  input().SetMode(ActionModeBase::kPathMode, 0.0f);
  unit(0)->getFirstPlanProgress()->edgeIndex = 4;
  WaitMode& again = enterAt(6);
  ASSERT_EQ(again.getWaitSlots().size(), 2u);
  EXPECT_EQ(again.getWaitSlots()[0].time, 500);
  EXPECT_EQ(times(again.getShownSlots()), (Times{0, 500}));
}

TEST_F(WaitModeTest, UndoCollapsesTheWaitAndLeavingThenRemovesTheSplit) {
  stop(2).timeHereBase = 2350.0f;
  WaitMode& wait = enterAt(2);
  wait.undoSlot();
  EXPECT_FLOAT_EQ(stop(2).timeHere, 2300.0f);  // only the time already waited
  EXPECT_EQ(input().GetMode(), ActionModeBase::kWaitMode);
  wait.leaveWait();
  EXPECT_EQ(input().GetMode(), ActionModeBase::kPathMode);
  EXPECT_EQ(planOf(0).edges.Count(), 5);
  EXPECT_FLOAT_EQ(stop(2).timeHere, 2350.0f);
  EXPECT_EQ(editor->getCurrent().getEdge(), planOf(0).edges[2]);
}

TEST_F(WaitModeTest, ASlotNotAfterTheFirstIsNotAddedButStillSounds) {
  WaitMode& wait = enterAt(2);
  const std::int32_t edges = planOf(0).edges.Count();
  wait.addSlot(7, -200);
  EXPECT_EQ(planOf(0).edges.Count(), edges);
  EXPECT_EQ(lastSound(), sound("Apply"));
  wait.addSlot(8, 400);
  EXPECT_EQ(planOf(0).edges.Count(), edges + 2);
  EXPECT_FLOAT_EQ(stop(2).timeHere, 400.0f);
  EXPECT_FLOAT_EQ(stop(4).timeHere, 600.0f);
  wait.removeSlot(8);
  EXPECT_EQ(planOf(0).edges.Count(), edges);
  EXPECT_EQ(times(wait.getShownSlots()), (Times{0, 1000}));
}

TEST_F(WaitModeTest, ABarListOfOneEntryLeavesTheOwnerWithoutAWait) {
  WaitMode& wait = enterAt(2);
  const std::vector<WaitSlot> before = wait.getShownSlots();
  wait.applyBarList({WaitSlot{0, 0, 0}}, false);
  EXPECT_FLOAT_EQ(stop(2).timeHere, 0.0f);
  EXPECT_EQ(planOf(0).edges.Count(), 5);
  EXPECT_TRUE(wait.getWaitSlots().empty());
  EXPECT_EQ(wait.getShownSlots(), before);
}

TEST_F(WaitModeTest, ABarListMovesAndAddsSlotsAndAnEmptyOneChangesNothing) {
  WaitMode& wait = enterAt(2);
  wait.applyBarList({}, false);
  EXPECT_EQ(planOf(0).edges.Count(), 7);
  wait.applyBarList({WaitSlot{0, 0, 0}, WaitSlot{5, 300, 0}, WaitSlot{1, 1500, 0}}, false);
  ASSERT_EQ(planOf(0).edges.Count(), 9);
  EXPECT_FLOAT_EQ(stop(2).timeHere, 300.0f);
  EXPECT_FLOAT_EQ(stop(4).timeHere, 1200.0f);
  EXPECT_EQ(stop(6).waitSlotIndex, 1);  // the kept slot moved behind the new one
  EXPECT_EQ(times(wait.getWaitSlots()), (Times{0, 300, 1500}));
}

TEST_F(WaitModeTest, ComingBackFromTheWheelReselectsTheSlotLeft) {
  WaitMode& wait = enterAt(2);
  wait.addSlot(7, 500);             // slots at 0, 500 and 1000
  ASSERT_TRUE(wait.selectSlot(1));  // the last
  const PlanEdge* left = editor->getCurrent().getEdge();
  wait.openWheel();
  EXPECT_EQ(input().GetMode(), ActionModeBase::kCommandWheelMode);
  input().SetMode(ActionModeBase::kWaitMode, 0.0f);
  EXPECT_EQ(editor->getCurrent().getEdge(), left);
  input().SetMode(ActionModeBase::kPathMode, 0.0f);
  input().SetMode(ActionModeBase::kWaitMode, 0.0f);
  EXPECT_EQ(editor->getCurrent().getEdge(), planOf(0).edges[4]);  // the second slot
}

TEST_F(WaitModeTest, AnUnknownSlotIsNotSelectedAndNotRemoved) {
  WaitMode& wait = enterAt(2);
  EXPECT_FALSE(wait.selectSlot(42));
  EXPECT_EQ(wait.getSelectedSlot(), 1);
  wait.removeSlot(42);
  wait.removeSlot(0);  // the owner is the waypoint itself
  EXPECT_EQ(planOf(0).edges.Count(), 7);
}

TEST_F(WaitModeTest, WithoutASelectedWaypointTheModeShowsNothing) {
  editor->clearSelection();
  input().SetMode(ActionModeBase::kWaitMode, 0.0f);
  auto* wait = dynamic_cast<WaitMode*>(input().GetCurrentMode());
  ASSERT_NE(wait, nullptr);
  EXPECT_TRUE(wait->getWaitSlots().empty());
  EXPECT_EQ(planOf(0).edges.Count(), 5);
}

// The same with the HUD's screens behind our movies: the mode hands the
// bar its slots, and the player's presses on the bar's track edit them.
class WaitModeOnTheBarTest : public WaitModeTest {
 protected:
  void SetUp() override {
    WaitModeTest::SetUp();
    registerScreenMovies(m_registry);
    m_ui = qvl::ScaleformSystem_c::Create(new uikit::Kit(m_registry));
    getHUDManager()->CreateInterfaces();
    m_ui->Update(0.016f);
  }
  void TearDown() override {
    destroyHUDManager();
    destroyInterfaceLayerManager();
    delete m_ui;
    WaitModeTest::TearDown();
  }
  uikit::Movie& barMovie() const { return *getHUDManager()->GetWaitBar()->GetMovie(); }
  // The number of markers the bar draws.
  std::size_t markers() const {
    uikit::Value value;
    EXPECT_TRUE(barMovie().GetVariable("i_WaitBarContainer.i_WaitBar.markers", value));
    auto* node = dynamic_cast<uikit::DisplayNode*>(value.GetObject().get());
    return node != nullptr ? node->GetChildren().size() : 0;
  }
  // A press and release on the bar's track at the time (tenths) on a track
  // of the given span.
  void pressTrack(std::int32_t tenths, std::int32_t span, bool drag = false,
                  std::int32_t to = 0) {
    const float left = 130.0f + 20.0f, y = 380.0f + 33.0f;
    auto at = [&](std::int32_t t) { return left + 660.0f * static_cast<float>(t) / span; };
    barMovie().HandleEvent(uikit::Event::Mouse(uikit::Event::kMouseDown, at(tenths), y));
    if (drag) barMovie().HandleEvent(uikit::Event::Mouse(uikit::Event::kMouseMove, at(to), y));
    barMovie().HandleEvent(uikit::Event::Mouse(uikit::Event::kMouseUp, at(drag ? to : tenths), y));
  }

  uikit::MovieRegistry m_registry;
  qvl::ScaleformSystem_c* m_ui = nullptr;
};

TEST_F(WaitModeOnTheBarTest, TheBarShowsTheSlotsAndItsPressesAddMoveAndUndoThem) {
  WaitMode& wait = enterAt(2);
  EXPECT_EQ(getHUDManager()->GetWaypointListSource(), &wait);
  EXPECT_EQ(getHUDManager()->GetWaitBar()->GetBaseWaypointId(), 0);
  EXPECT_EQ(markers(), 2u);

  // The markers lie at 0 and 10 on a track of 50 tenths: a press at 5
  // inserts a slot between them.
  pressTrack(5, 50);
  EXPECT_EQ(planOf(0).edges.Count(), 9);
  EXPECT_EQ(times(wait.getWaitSlots()), (Times{0, 500, 1000}));
  EXPECT_FLOAT_EQ(stop(2).timeHere, 500.0f);
  EXPECT_EQ(markers(), 3u);

  // Dragging the last marker from 10 to 20 lengthens the wait before it and
  // keeps the mode.
  pressTrack(10, 50, true, 20);
  EXPECT_EQ(times(wait.getWaitSlots()), (Times{0, 500, 2000}));
  EXPECT_FLOAT_EQ(stop(4).timeHere, 1500.0f);
  EXPECT_EQ(input().GetMode(), ActionModeBase::kWaitMode);

  // Undo with the middle slot selected has the bar delete it.
  ASSERT_TRUE(wait.selectSlot(wait.getWaitSlots()[1].slotId));
  barMovie().HandleEvent(uikit::Event::Mouse(uikit::Event::kMouseDown, 150.0f + 660.0f * 5 / 50, 413.0f));
  barMovie().HandleEvent(uikit::Event::Mouse(uikit::Event::kMouseUp, 150.0f + 660.0f * 5 / 50, 413.0f));
  wait.undoSlot();
  EXPECT_EQ(planOf(0).edges.Count(), 7);
  EXPECT_EQ(times(wait.getWaitSlots()), (Times{0, 2000}));
  EXPECT_EQ(markers(), 2u);
}

TEST_F(WaitModeOnTheBarTest, WhileTheWheelEditsASlotTheBarsMarkersStayPut) {
  WaitMode& wait = enterAt(2);
  wait.pickSlot(1);
  ASSERT_EQ(input().GetMode(), ActionModeBase::kCommandWheelMode);
  pressTrack(5, 50);
  EXPECT_EQ(planOf(0).edges.Count(), 7);
  EXPECT_EQ(markers(), 2u);
}

TEST_F(WaitModeOnTheBarTest, TheBarForgetsTheModesWhenTheyGoAway) {
  enterAt(2);
  InputController_c::Destroy();
  EXPECT_EQ(getHUDManager()->GetWaypointListSource(), nullptr);
  pressTrack(5, 50);  // reaches no mode
  InputController_c::Create();
}

}  // namespace
