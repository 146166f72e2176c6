/*
 * Follows a match from the context given to the simulation page to the script call that starts it.
 * The kind of context selects the script function and its arguments, and the start waits until no
 * match is running and the turn transition is idle. Script functions are replaced by recorders, so
 * no real match is played, and the tests compare the recorded calls with the manager's state.
 * Contexts also leave their settings behind, in the manager or in the list of special skirmishes.
 */
#include "game/frontend/pages/InSimulationPage.h"

#include <memory>
#include <string>
#include <vector>

#include "game/campaign/SpecialSkirmishList.h"
#include "game/frontend/pages/MainPages.h"
#include "game/frontend/pages/OnlinePageContexts.h"
#include "game/ui/PageContexts.h"
#include "platform/script/Sim.h"
#include "tests/game/ui/pages/PagesFixture.h"

namespace {

using Calls = std::vector<std::vector<std::string>>;

// The entries differ in file and turns, so picking a neighbour by mistake shows up. Contexts count
// them from 1 and the list from 0: special 3 is third.enc, found by GetEntry(2).
constexpr const char* kSpecials =
    "<SpecialSkirmishes>"
    "<Entry Encountername=\"first.enc\"><Settings Turns=\"5\" Visibility=\"1\" Bases=\"0\"/></Entry>"
    "<Entry Encountername=\"second.enc\"><Settings Turns=\"7\" Visibility=\"1\" Bases=\"1\"/></Entry>"
    "<Entry Encountername=\"third.enc\"><Settings Turns=\"9\" Visibility=\"0\" Bases=\"0\"/></Entry>"
    "</SpecialSkirmishes>";

class InSimulationPageTest : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    Record("PlayQVLTutorial");
    Record("loadMTOffline");
    Record("commandToServer");
    getSpecialSkirmishList()->GetEntries().clear();
    ASSERT_TRUE(getSpecialSkirmishList()->Parse(kSpecials, "specials"));
  }
  void TearDown() override {
    // Handlers are registered by name outside the fixture, so the recorders are replaced by ones
    // that do nothing before the fixture goes away.
    for (const char* name : {"PlayQVLTutorial", "loadMTOffline", "commandToServer"})
      Con::addScriptHandler(nullptr, name, [](SimObject*, int, const char**) { return std::string(); });
    getSpecialSkirmishList()->GetEntries().clear();
    PagesTest::TearDown();
  }
  // Enters the in-simulation page with the context and plays two frames.
  void Enter(std::unique_ptr<PageContext_c> context) {
    frontEnd->GotoPageWithContext(main_page::kInSimulation, std::move(context));
    // The first frame lets the front end take up the queued page, and the second gives that page
    // time to act.
    Frame();
    Frame();
  }
  // The calls are grouped by function, not by time, which is enough while at most one start is
  // expected.
  Calls StartCalls() const {
    Calls found;
    for (const char* name :
         {"PlayCustomSPMatch", "playRandomSPMatch", "startSinglePlayerSpecial", "PlayQVLTutorial",
          "loadMTOffline"})
      for (const auto& call : CallsOf(name)) found.push_back(call);
    return found;
  }
};

std::unique_ptr<MatchSettingsContext_c> settingsContext(std::int32_t special) {
  auto context = std::make_unique<MatchSettingsContext_c>();
  // 0 means a custom match; other values are places in the special list, counted from 1.
  context->specialIndex = special;
  context->settings.options.aiDifficulty = 2;
  context->settings.options.cycles = 12;
  context->settings.options.aiStyle = 3;
  context->settings.options.darkMode = true;
  context->settings.theme = 4;
  context->settings.randomFlags = 0;
  return context;
}

TEST_F(InSimulationPageTest, EachContextStartsItsMatchOnceWithItsArguments) {
  // Entering a page uses up its context, so the table holds functions that build one. Each lambda
  // returns the base pointer type explicitly, since it must match the function pointer's return
  // type.
  const struct {
    const char* name;
    std::unique_ptr<PageContext_c> (*context)();
    Calls calls;
  } cases[] = {
      {"random, again",
       [] { return std::unique_ptr<PageContext_c>(new InstantSkirmishContext_c(true)); },
       {{"playRandomSPMatch", "1", "0"}}},
      {"random, new",
       [] { return std::unique_ptr<PageContext_c>(new InstantSkirmishContext_c(false)); },
       {{"playRandomSPMatch", "0", "0"}}},
      {"custom",
       [] { return std::unique_ptr<PageContext_c>(settingsContext(0)); },
       {{"PlayCustomSPMatch", InSimulationPage::kSettingsObjectName}}},
      {"special 3",
       [] { return std::unique_ptr<PageContext_c>(settingsContext(3)); },
       {{"startSinglePlayerSpecial", "third.enc", "12", "0", "0", "2", "3"}}},
      {"special outside the list", [] { return std::unique_ptr<PageContext_c>(settingsContext(4)); },
       {}},
      {"tutorial 2", [] { return std::unique_ptr<PageContext_c>(new TutorialContext_c(2)); },
       {{"PlayQVLTutorial", "2"}}},
      {"online game",
       [] {
         // The file goes to the loading call, while the id and 17 go to the server command checked
         // after the loop. This case has to stay last, because the calls are cleared at the start
         // of every round.
         return std::unique_ptr<PageContext_c>(
             new LoadMTGameContext_c(kLocalMatchFile, "00000000000000bb", "bo", 17));
       },
       {{"loadMTOffline", kLocalMatchFile, "0"}}},
  };
  for (const auto& c : cases) {
    calls.clear();
    // A started match sets this flag, and entering the page during a match starts nothing, so
    // without the reset the later cases would record no start.
    manager->inMatch = false;
    Enter(c.context());
    // One more frame would reveal a match that is started twice.
    Frame();
    EXPECT_EQ(StartCalls(), c.calls) << c.name;
    // The progress bar comes on even for the special index outside the list, where no match is
    // started.
    EXPECT_EQ(CallsOf("triggerEncProgressBarOn").size(), 1u) << c.name;
    // Leaves the page so that the next round enters it afresh.
    Goto(main_page::kNull);
  }
  // The server hears which game the player is in.
  EXPECT_EQ(CallsOf("commandToServer"),
            Calls({{"commandToServer", "setClientInGameStatus", "00000000000000bb", "17"}}));
}

TEST_F(InSimulationPageTest, ADownloadedReplayPlaysItsFileAsAnOnlineMatchWatchedFromItsStart) {
  manager->inMatch = false;
  Enter(std::make_unique<ReplayContext_c>("vorsk/replay.enc", "bob", 23));
  Frame();
  EXPECT_EQ(StartCalls(), Calls({{"loadMTOffline", "vorsk/replay.enc", "0"}}));
  // A replay has the same match type as an online match; the two flags below set it apart, and
  // clearing the match drops the view flag again.
  EXPECT_EQ(manager->getMatchType(), 3);
  EXPECT_TRUE(manager->playingReplay);
  EXPECT_TRUE(manager->replayView);
  manager->clearMatch(0);
  EXPECT_FALSE(manager->replayView);
}

TEST_F(InSimulationPageTest, ASpecialContextWritesItsEntryOfTheList) {
  Enter(settingsContext(3));
  const SpecialSkirmishEntry* entry = getSpecialSkirmishList()->GetEntry(2);
  // The context's 12 cycles replace the 9 turns read from the list, while the second entry keeps
  // its 7.
  EXPECT_EQ(entry->turns, 12);
  EXPECT_EQ(entry->aiStyle, 3);
  EXPECT_EQ(entry->theme, 4);
  EXPECT_FALSE(entry->visibility);
  EXPECT_EQ(getSpecialSkirmishList()->GetEntry(1)->turns, 7);
  EXPECT_TRUE(manager->randomSkirmish);
}

TEST_F(InSimulationPageTest, TheCustomSettingsReachTheScriptByNameOnlyDuringTheCall) {
  std::int32_t difficultySeen = -1;
  Con::addScriptHandler(nullptr, "PlayCustomSPMatch", [&](SimObject*, int argc, const char** argv) {
    // argv[0] is the function's own name, so the settings object's name is argv[1]. If the lookup
    // fails, the difficulty stays at -1 and the test fails.
    auto* settings = argc > 1 ? dynamic_cast<MatchSettings*>(Sim::findObject(std::string_view(argv[1]))) : nullptr;
    if (settings) difficultySeen = settings->options.aiDifficulty;
    return std::string();
  });
  Enter(settingsContext(0));
  EXPECT_EQ(difficultySeen, 2);
  EXPECT_EQ(Sim::findObject(std::string_view(InSimulationPage::kSettingsObjectName)), nullptr);
  // The named object is gone after the call, but its values stay in the manager's settings.
  EXPECT_EQ(manager->getMatchSettings()->options.cycles, 12);
}

TEST_F(InSimulationPageTest, AMatchStartsOnlyOnceTheTurnTransitionIsIdle) {
  manager->setTransitionState(5);
  Enter(std::make_unique<InstantSkirmishContext_c>(true));
  Frame();
  EXPECT_TRUE(StartCalls().empty());
  // The waiting context is not lost: once the state is idle, it starts its match exactly once.
  manager->setTransitionState(InSimulationPage::kTransitionIdle);
  Frame();
  Frame();
  EXPECT_EQ(StartCalls().size(), 1u);
  EXPECT_TRUE(manager->inMatch);
}

TEST_F(InSimulationPageTest, EnteringDuringAMatchChangesNothingAndStartsNothing) {
  // The match is already under way, so the context is ignored: type 2 and the random flag stay,
  // and not even the progress bar comes on.
  manager->inMatch = true;
  manager->setMatchType(2);
  manager->randomSkirmish = true;
  Enter(std::make_unique<InstantSkirmishContext_c>(false));
  Frame();
  EXPECT_TRUE(StartCalls().empty());
  EXPECT_TRUE(CallsOf("triggerEncProgressBarOn").empty());
  EXPECT_EQ(manager->getMatchType(), 2);
  EXPECT_TRUE(manager->randomSkirmish);
}

}  // namespace
