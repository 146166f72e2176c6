// Loading a turn file for the active side: the commands that came with it,
// the arena and theme they name, the seek and the turn boundary; a file that
// cannot be read changes nothing. And the turn transition running through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/campaign/SpecialSkirmishList.h"
#include "game/encounter/Encounter.h"
#include "game/input/InputController.h"
#include "game/match/VorskManager.h"
#include "game/orders/Plan.h"
#include "game/orders/PlanEdge.h"
#include "game/orders/PlanFlowOrders.h"
#include "game/presentation/scene/GameRenderView.h"
#include "tests/game/ui/hud/RecordedHUD.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/os/DebugLog.h"
#include "tests/game/match/clock/ClockTestSupport.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

// The debug log reads VORSK_LOG once, at its first use: set before any test runs.
const bool kDebugLogOn = ::setenv("VORSK_LOG", "1", 1) == 0;

class ActiveTeamLoadTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    type = new PlayerData;
    type->name = StringTable::insert("Sniper");
    ASSERT_TRUE(type->registerObject());
    recorder.listen("execMPCommand");
    ScriptCallRecorder::clear();
    getSpecialSkirmishList()->GetEntries().assign(3, SpecialSkirmishEntry{});
  }
  void TearDown() override {
    getSpecialSkirmishList()->GetEntries().clear();
    manager->deleteObject();
    type->deleteObject();
    Sim::shutdown();
  }

  // A one-unit turn file at the second turn's start, with the commands.
  void saveTurn(const char* path, const std::vector<std::string>& commands) {
    auto* encounter = new Encounter;
    encounter->addUnit(100.0f, 100.0f, 1, type, "");
    manager->useEncounter(encounter);
    Player* unit = static_cast<Player*>(world().getUnits()[0]);
    unit->getFirstPlan()->addWaypoint(400.0f, 100.0f, 0.0f, Waypoint::kNormal, false);
    manager->turnStartTime = 3200.0f;
    manager->turnEndTime = 6400.0f;
    manager->setCommands(commands);
    ASSERT_TRUE(manager->saveCurrentTurn(path, ""));
    manager->setCommands({});
  }

  PlayerData* type = nullptr;
  ScriptCallRecorder recorder;
};

TEST_F(ActiveTeamLoadTest, TheTurnFileIsLoadedAtItsStartWithItsCommandsAndTurnBoundary) {
  saveTurn("memory:turns/t1.enc", {"$gameMode 2", "$arena 2", "$theme 7"});
  manager->turnStartTime = 0.0f;
  ASSERT_TRUE(manager->loadEncounterForActiveTeam("memory:turns/t1.enc", true));

  EXPECT_EQ(manager->turnStartTime, 3200.0f);
  EXPECT_EQ(manager->playbackTime, 3200.0f);
  const auto& calls = ScriptCallRecorder::calls("execMPCommand");
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[1][0], "$arena 2");
  EXPECT_EQ(manager->arenaNumber, 2);
  EXPECT_EQ(getSpecialSkirmishList()->GetEntries()[1].theme, 7);

  // The unit's plan now waits at its place until the turn start.
  const Player* unit = static_cast<Player*>(world().getUnits()[0]);
  const Order* boundary = unit->getFirstPlan()->turnBoundary.getOrder();
  ASSERT_NE(boundary, nullptr);
  EXPECT_EQ(static_cast<const TurnWaitOrder*>(boundary)->time, 3200.0f);
}

TEST_F(ActiveTeamLoadTest, AnArenaTheListDoesNotHoldIsNotTaken) {
  const struct {
    std::vector<std::string> commands;
    std::int32_t arena;
    std::vector<std::int32_t> themes;
  } cases[] = {
      {{"$arena 3 $theme 4"}, 3, {0, 0, 4}},
      {{"$theme 5", "$arena 1", "$theme 6"}, 1, {6, 0, 0}},  // a theme before any arena
      {{"$arena 0", "$theme 5"}, 0, {0, 0, 0}},
      {{"$arena 4", "$theme 5"}, 0, {0, 0, 0}},
      {{"$arena -1", "$theme 5"}, 0, {0, 0, 0}},
      {{"$arena 99999999999", "$theme 5"}, 0, {0, 0, 0}},
      {{"$arena 2", "$theme x"}, 2, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    manager->arenaNumber = 0;
    getSpecialSkirmishList()->GetEntries().assign(3, SpecialSkirmishEntry{});
    manager->setCommands(c.commands);
    manager->applyArenaThemeCommands();
    EXPECT_EQ(manager->arenaNumber, c.arena) << c.commands[0];
    for (std::size_t i = 0; i < 3; ++i)
      EXPECT_EQ(getSpecialSkirmishList()->GetEntries()[i].theme, c.themes[i]) << c.commands[0] << " " << i;
  }
}

TEST_F(ActiveTeamLoadTest, CommandsBeyondFiveHundredAreDropped) {
  std::vector<std::string> commands(600, "$gameMode 1");
  saveTurn("memory:turns/many.enc", commands);
  ASSERT_TRUE(manager->loadEncounterForActiveTeam("memory:turns/many.enc", false));
  EXPECT_EQ(manager->getCommandCount(), VorskManager::kCommandSlots);
  EXPECT_EQ(ScriptCallRecorder::count("execMPCommand"), 500u);
}

TEST_F(ActiveTeamLoadTest, AFileThatCannotBeReadChangesNothing) {
  saveTurn("memory:turns/ok.enc", {"$gameMode 2"});
  ASSERT_TRUE(manager->loadEncounterForActiveTeam("memory:turns/ok.enc", false));
  ScriptCallRecorder::clear();
  Encounter* encounter = manager->getEncounter();
  WorldState* current = manager->getCurrentWorld();

  std::string error;
  EXPECT_FALSE(manager->loadEncounterForActiveTeam("memory:turns/missing.enc", true, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(manager->getEncounter(), encounter);
  EXPECT_EQ(manager->getCurrentWorld(), current);
  EXPECT_EQ(manager->getCommandCount(), 1);
  EXPECT_EQ(manager->playbackTime, 3200.0f);
  EXPECT_EQ(ScriptCallRecorder::count("execMPCommand"), 0u);
}

TEST_F(ActiveTeamLoadTest, ATurnTransitionRunsThroughToIdleAndSeeksToTheTurnStart) {
  saveTurn("memory:turns/tr.enc", {});
  ASSERT_TRUE(manager->loadEncounterForActiveTeam("memory:turns/tr.enc", false));
  manager->getEncounter()->turnFlowFlag = 1;  // not waiting for the opponent
  manager->goToTime(0.0f);
  for (std::uint32_t start : {0u, 5u, 10u, 10u}) {
    manager->setTransitionState(start);
    int passes = 0;
    while (manager->getTransitionState() != 16 && passes < 20) {
      manager->updateTurnTransition();
      ++passes;
    }
    EXPECT_EQ(manager->getTransitionState(), 16u) << start;
    EXPECT_LE(passes, 7) << start;
  }
  EXPECT_EQ(manager->getLoadProgress(), 1.0f);
  EXPECT_EQ(manager->playbackTime, 3200.0f);
}

// With a HUD, a view and an input controller the transition holds them while
// the screen fades: the main HUD only in the turn sequence, which lets it go
// at its end; the fade sequences leave the processing screen up and the
// in-match input blocked for the level build, whose end takes all input again.
TEST_F(ActiveTeamLoadTest, ATurnTransitionHoldsTheInputWhileTheScreenFades) {
  saveTurn("memory:turns/lock.enc", {});
  ASSERT_TRUE(manager->loadEncounterForActiveTeam("memory:turns/lock.enc", false));
  manager->getEncounter()->turnFlowFlag = 1;
  RecordedHUD hud;
  HUDInterface_c* mainHUD = getHUDManager()->GetMainHUD();
  ASSERT_NE(mainHUD, nullptr);
  // Whether the processing screen was last shown.
  const auto processingShown = [&hud] {
    const auto calls = hud.Calls(ProcessingScreenInterface_c::kMoviePath, "BarActive");
    return !calls.empty() && calls.back() == "bool true";
  };
  InputController_c* input = InputController_c::Create();
  GameRenderView_c view;
  const struct {
    std::uint32_t start;
    bool hudLockedOnTheWay;
    bool processingShownAfter;
    int acceptanceAfter;
  } cases[] = {{0, true, true, 0}, {5, false, true, 0}, {10, false, false, 2}};
  for (const auto& c : cases) {
    bool hudLocked = false;
    manager->setTransitionState(c.start);
    // Each pass is a frame: the screen fade runs a quarter of a second on.
    for (int pass = 0; pass < 40 && manager->getTransitionState() != 16; ++pass) {
      manager->updateTurnTransition();
      view.AdvanceFade(0.25f);
      hudLocked |= !mainHUD->AcceptsInput();
    }
    EXPECT_EQ(manager->getTransitionState(), 16u) << c.start;
    EXPECT_EQ(hudLocked, c.hudLockedOnTheWay) << c.start;
    EXPECT_TRUE(mainHUD->AcceptsInput()) << c.start;
    EXPECT_EQ(processingShown(), c.processingShownAfter) << c.start;
    EXPECT_EQ(input->GetAcceptanceLevel(), c.acceptanceAfter) << c.start;
    EXPECT_FALSE(view.IsCursorEnabled()) << c.start;
  }
  EXPECT_EQ(input->GetMode(), 15) << "planning from the turn start";
  InputController_c::Destroy();
}

}  // namespace

// A turn file comes from the opponent: its timed-event zones may call only the
// match's timed-event callbacks (named "onTimedEvent..."), never any other
// console function, and each refused call is one log line.
TEST_F(ActiveTeamLoadTest, AHostileTurnFileCallsOnlyTimedEventCallbacks) {
  ASSERT_TRUE(kDebugLogOn && os::debugLogEnabled());
  recorder.listen("onTimedEventSpawn");
  recorder.listen("deleteEverything");
  auto* encounter = new Encounter;
  encounter->addUnit(100.0f, 100.0f, 1, type, "");
  for (const char* name : {"timedEvent*64*onTimedEventSpawn", "timedEvent*96*deleteEverything"}) {
    auto* zone = new Trigger(StringTable::insert(name), true);
    zone->setRect({10, 20, 30, 40});
    encounter->addTrigger(zone);
  }
  manager->useEncounter(encounter);
  manager->turnStartTime = 3200.0f;
  manager->turnEndTime = 6400.0f;
  ASSERT_TRUE(manager->saveCurrentTurn("memory:turns/hostile.enc", ""));
  manager->turnStartTime = 0.0f;

  testing::internal::CaptureStderr();
  ASSERT_TRUE(manager->loadEncounterForActiveTeam("memory:turns/hostile.enc", false));
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(manager->playbackTime, 3200.0f);
  ASSERT_EQ(ScriptCallRecorder::count("onTimedEventSpawn"), 1u);
  EXPECT_EQ(ScriptCallRecorder::calls("onTimedEventSpawn")[0],
            (std::vector<std::string>{"10", "20", "30", "40", "1"}));
  EXPECT_EQ(ScriptCallRecorder::count("deleteEverything"), 0u);
  EXPECT_EQ(log,
            "timed event: \"deleteEverything\" is not a timed-event callback (\"onTimedEvent...\"); "
            "it is not called\n");
}
