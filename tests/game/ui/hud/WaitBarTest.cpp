// The wait bar behind the HUD with our movie: the Wait mode's list goes to
// the movie in tenths and comes back in ms, the hover and hint reports fill
// the mode's hints, the stick steps the selection at most every 50 ms, and
// without a Wait mode nothing reaches one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/system/Engine.h"
#include "engine/ui/ScaleformSystem.h"
#include "game/sound/SoundManager.h"
#include "game/ui/HUDManager.h"
#include "game/ui/InterfaceLayerManager.h"
#include "game/ui/hud/WaitBarInterface.h"
#include "game/ui/movies/CallNames.h"
#include "game/ui/movies/ScreenMovies.h"
#include "platform/uikit/Kit.h"
#include "platform/uikit/Movie.h"

namespace {

using uikit::Value;

// A Wait mode that records what the bar asks of it.
class FakeWaitMode : public WaitBarTarget_c {
 public:
  // Hands out the list itself, so a test changes what the bar is given by editing shown first.
  const std::vector<WaitSlot>& getShownSlots() const override { return shown; }
  // The two vectors grow together: leaves[i] is the flag that came with applied[i].
  void applyBarList(const std::vector<WaitSlot>& list, bool leave) override {
    applied.push_back(list);
    leaves.push_back(leave);
  }
  void openWheel() override { ++wheels; }
  bool selectSlot(std::int32_t slotId) override {
    selected.push_back(slotId);
    return true;
  }
  void pickSlot(std::int32_t slotId) override { picked.push_back(slotId); }
  void setBarTime(std::int32_t tenths) override { barTime = tenths; }
  // Stored as a slot with its time in milliseconds and a zero third value, so that it compares
  // directly with a WaitSlot.
  void addSlot(std::int32_t slotId, std::int32_t barTimeMs) override {
    added.push_back({slotId, barTimeMs, 0});
  }
  void removeSlot(std::int32_t slotId) override { removed.push_back(slotId); }
  // Starts from an empty list, so the hints read afterwards are only those the bar has added since
  // this call.
  void restartHintTimer() override {
    hints = HintStringList();
    ++hintRestarts;
  }
  // The bar writes its hints straight into the fake through this reference.
  HintStringList& barHints() override { return hints; }
  void refreshHints() override { ++hintShows; }
  bool planFull() const override { return full; }

  // Only the first count entries are in use, so the rest of the array is left out.
  std::vector<std::uint32_t> HintIds() const {
    std::vector<std::uint32_t> ids;
    for (int i = 0; i < hints.count; ++i) ids.push_back(hints.entries[i].id);
    return ids;
  }

  std::vector<WaitSlot> shown;
  std::vector<std::vector<WaitSlot>> applied;
  std::vector<bool> leaves;
  std::vector<std::int32_t> selected, picked, removed;
  std::vector<WaitSlot> added;
  HintStringList hints;
  std::int32_t barTime = -1;
  int wheels = 0, hintRestarts = 0, hintShows = 0;
  bool full = false;
};

// An engine whose tick count the test sets.
class ClockedEngine : public qvl::Engine_c {
 public:
  std::uint32_t GetTickCountMs() override { return now; }
  std::uint32_t now = 1000;
};

// A bar that lets the test move the stick.
class StickBar : public WaitBarInterface_c {
 public:
  using WaitBarInterface_c::OnAnalogInput;
};

// Runs the bar with the game's own screen movies instead of recording ones, so a raised call
// passes through the movie's code as well as the bar's.
class WaitBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_sounds = SoundManager_c::Create();
    // The movies have to be registered before the HUD's screens are created, since the screens
    // load them from this registry.
    registerScreenMovies(m_registry);
    m_ui = qvl::ScaleformSystem_c::Create(new uikit::Kit(m_registry));
    getHUDManager()->CreateInterfaces();
    m_ui->Update(0.016f);
    // 1234 ms is not a whole number of tenths, which makes the rounding on the way through the
    // movie visible.
    m_mode.shown = {{0, 0, 0}, {1, 1234, 3}, {2, 3000, 0}};
  }
  void TearDown() override {
    // The screens go first, then the UI system they run on, and the sound manager last.
    destroyHUDManager();
    destroyInterfaceLayerManager();
    delete m_ui;
    SoundManager_c::Destroy();
  }
  WaitBarInterface_c& Bar() const { return *getHUDManager()->GetWaitBar(); }
  uikit::Movie& Movie() const { return *Bar().GetMovie(); }
  void Raise(const callnames::CallName_s& call, std::vector<Value> args = {}) {
    Movie().RaiseCall(call.name, args.data(), static_cast<unsigned>(args.size()));
  }

  uikit::MovieRegistry m_registry;
  qvl::ScaleformSystem_c* m_ui = nullptr;
  SoundManager_c* m_sounds = nullptr;
  FakeWaitMode m_mode;
};

TEST_F(WaitBarTest, TimesGoToTheMovieInTenthsAndComeBackInMilliseconds) {
  getHUDManager()->SetWaypointListSource(&m_mode, 1, 12);
  EXPECT_EQ(Bar().GetBaseWaypointId(), 0);
  Bar().ForceDumpWaypoints();
  ASSERT_EQ(m_mode.applied.size(), 1u);
  // 1234 ms reaches the movie as 12 tenths and returns as 1200 ms; the third value, 3, survives
  // the trip unchanged.
  EXPECT_EQ(m_mode.applied[0], (std::vector<WaitSlot>{{0, 0, 0}, {1, 1200, 3}, {2, 3000, 0}}));
  EXPECT_FALSE(m_mode.leaves[0]);

  // The reset applies the first waypoint alone and ends the edit.
  Raise(callnames::kWaitBarReset);
  EXPECT_EQ(m_mode.applied.back(), (std::vector<WaitSlot>{{0, 0, 0}}));
  EXPECT_TRUE(m_mode.leaves.back());

  // The chosen waypoint's time, while it is neither the first nor the last.
  Raise(callnames::kWaitBarChoose, {Value(1)});
  EXPECT_EQ(m_mode.picked, std::vector<std::int32_t>{1});
  // The time in seconds keeps its full precision, 1.234, and not the 1.2 that the movie works
  // with.
  EXPECT_FLOAT_EQ(getHUDManager()->GetSelectedWaypointTime(), 1.234f);
  Raise(callnames::kWaitBarChoose, {Value(2)});
  EXPECT_FLOAT_EQ(getHUDManager()->GetSelectedWaypointTime(), -1.0f);
}

TEST_F(WaitBarTest, AnEmptyListSendsAnEmptyArrayAndALongOneIsCutToThePlansLimit) {
  m_mode.shown.clear();
  getHUDManager()->SetWaypointListSource(&m_mode, -1, 0);
  EXPECT_EQ(Bar().GetBaseWaypointId(), -1);
  Bar().ForceDumpWaypoints();
  ASSERT_EQ(m_mode.applied.size(), 1u);
  EXPECT_TRUE(m_mode.applied[0].empty());

  Value array;
  ASSERT_TRUE(Bar().CreateArray(array));
  // Builds the list as the movie would send it, with more entries than the plan allows. Each
  // position is in tenths and equals the index.
  for (unsigned i = 0; i < 80; ++i) {
    Value info;
    Bar().CreateObject(info, "WaypointInfo", nullptr, 0);
    info.SetMember("m_WayPointID", Value(static_cast<std::int32_t>(i)));
    info.SetMember("m_WayPointPos", Value(static_cast<std::int32_t>(i)));
    array.SetElement(i, info);
  }
  Raise(callnames::kWaitBarListDone, {array});
  EXPECT_EQ(m_mode.applied.back().size(), WaitBarInterface_c::kMaxWaypoints);
  // The last entry kept has 49 tenths, or 4900 ms, so it is index 49 and the limit is 50
  // waypoints.
  EXPECT_EQ(m_mode.applied.back().back().time, 4900);
  EXPECT_TRUE(m_mode.leaves.back());
}

TEST_F(WaitBarTest, TheHoverChoosesItsHintsAndMovesTheSelectionAndCursor) {
  getHUDManager()->SetWaypointListSource(&m_mode, 1, 12);
  // An id of -1 means that no waypoint is under the pointer. In that case a full plan and a spot
  // where nothing can be inserted both leave out the middle hint. Over a waypoint, overOther swaps
  // the last two hints for a single one, and overBlocked picks a different one.
  const struct {
    std::int32_t id;
    bool canInsert, overOther, overBlocked, full;
    std::vector<std::uint32_t> hints;
  } cases[] = {
      {-1, true, false, false, true, {0xD8A42EA2u, 0xACE03684u}},
      {-1, true, false, false, false, {0xD8A42EA2u, 0xE8212CD0u, 0xACE03684u}},
      {-1, false, false, false, false, {0xD8A42EA2u, 0xACE03684u}},
      {2, true, false, false, false, {0xD8A42EA2u, 0x6AA97651u, 0x8848DB15u}},
      {2, true, true, false, false, {0xD8A42EA2u, 0x3443913Fu}},
      {2, true, true, true, false, {0xD8A42EA2u, 0xA25DDC29u}},
  };
  for (const auto& c : cases) {
    m_mode.full = c.full;
    Raise(callnames::kWaitBarHover,
          {Value(c.id), Value(7), Value(c.canInsert), Value(c.overOther), Value(c.overBlocked)});
    EXPECT_EQ(m_mode.HintIds(), c.hints) << c.id << c.canInsert << c.overOther << c.full;
    EXPECT_FLOAT_EQ(m_mode.hints.displayTime, HintStringList::kUntilCleared);
    EXPECT_EQ(m_mode.selected.back(), c.id);
  }
  // The position under the pointer is passed on in tenths, without conversion.
  EXPECT_EQ(m_mode.barTime, 7);
  EXPECT_EQ(m_mode.hintShows, 6);

  Raise(callnames::kWaitBarHintA);
  EXPECT_EQ(m_mode.HintIds(), (std::vector<std::uint32_t>{0xD8A42EA2u, 0x436B1E99u}));
  EXPECT_FLOAT_EQ(m_mode.hints.displayTime, 3.0f);
  // 25 tenths are added as 2500 ms, and the hints become those of hovering over a waypoint.
  Raise(callnames::kWaitBarInsert, {Value(9), Value(25)});
  EXPECT_EQ(m_mode.added, (std::vector<WaitSlot>{{9, 2500, 0}}));
  EXPECT_EQ(m_mode.HintIds(), (std::vector<std::uint32_t>{0xD8A42EA2u, 0x6AA97651u, 0x8848DB15u}));
  Raise(callnames::kWaitBarDelete, {Value(9)});
  EXPECT_EQ(m_mode.removed, std::vector<std::int32_t>{9});
  Raise(callnames::kWaitBarLeave);
  EXPECT_EQ(m_mode.wheels, 1);
}

TEST_F(WaitBarTest, WithoutAWaitModeTheCallsReachNothing) {
  // No mode has been set yet, so these calls and the dump must simply do nothing.
  Raise(callnames::kWaitBarHover, {Value(-1), Value(3), Value(true), Value(false), Value(false)});
  Raise(callnames::kWaitBarReset);
  Raise(callnames::kWaitBarLeave);
  Bar().ForceDumpWaypoints();
  getHUDManager()->SetWaypointListSource(&m_mode, 1, 0);
  // Clearing the source has to detach the fake, so the leave that follows opens no wheel. Setting
  // it beforehand must not apply a list or restart the hints either.
  getHUDManager()->SetWaypointListSource(nullptr, 1, 0);
  Raise(callnames::kWaitBarLeave);
  EXPECT_EQ(m_mode.wheels, 0);
  EXPECT_EQ(m_mode.hintRestarts, 0);
  EXPECT_TRUE(m_mode.applied.empty());
}

TEST_F(WaitBarTest, TheStickStepsTheSelectionAtMostEveryFiftyMilliseconds) {
  ClockedEngine engine;
  StickBar* bar = nullptr;
  // This bar is created outside the HUD manager, so the test releases its handle itself, while the
  // clocked engine still exists.
  m_ui->CreateInterface("StickWaitBar", &bar);
  ASSERT_TRUE(bar->Load(nullptr));
  bar->SetWaitMode(&m_mode);
  bar->SetupWaypointList(m_mode.shown, 0, 0);
  // The movie's step reports the newly selected waypoint as a hover.
  bar->OnAnalogInput(0, 0.39f);
  bar->OnAnalogInput(0, -0.39f);
  EXPECT_TRUE(m_mode.selected.empty());
  bar->OnAnalogInput(1, 0.9f);
  EXPECT_TRUE(m_mode.selected.empty()) << "only the first axis steps";
  bar->OnAnalogInput(0, 0.4f);
  EXPECT_EQ(m_mode.selected, std::vector<std::int32_t>{1});
  // The first step came at 1000. At 1050 exactly 50 ms have passed, which is still too soon; at
  // 1051 the next step is taken and leads back from waypoint 1 to 0.
  engine.now += 50;
  bar->OnAnalogInput(0, 0.8f);
  EXPECT_EQ(m_mode.selected.size(), 1u) << "a second step within 50 ms";
  engine.now += 1;
  bar->OnAnalogInput(0, -0.5f);
  EXPECT_EQ(m_mode.selected, (std::vector<std::int32_t>{1, 0}));
  m_ui->ReleaseHandle(bar->GetHandle());
}

TEST(WaitBarTutorial, OnlyTheMoviesThreeStepsPostEvents) {
  // Steps 0, 1 and 2 each have their event; a number on either side of that range gives -1.
  const std::int32_t cases[][2] = {{0, 13}, {1, 23}, {2, 14}, {3, -1}, {-1, -1}};
  for (const auto& c : cases) EXPECT_EQ(WaitBarInterface_c::TutorialEventFor(c[0]), c[1]) << c[0];
}

}  // namespace
