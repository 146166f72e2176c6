/*
 * Covers the pause page of a running match: which rows each kind of match gets, how the pause and
 * the input are held and given back, and what quitting, restarting and saving the map settings do.
 * The match manager's fields decide the kind of match, so a test sets them before it opens the
 * page. Questions are answered through the common fixture, and the effects are read from the
 * manager, the statistics, the front end and the recorded script calls. A restart leads through
 * the simulation page, which makes the actual start call.
 */
#include "game/frontend/pages/InGamePausePage.h"

#include <string>
#include <vector>

#include "game/campaign/SpecialSkirmishList.h"
#include "game/campaign/StatisticsManager.h"
#include "game/frontend/pages/MainPages.h"
#include "game/input/InputController.h"
#include "game/ui/PageContexts.h"
#include "tests/game/ui/pages/PagesFixture.h"

namespace {

constexpr std::uint32_t kOnlineQuits = 0x113A0621u;
constexpr std::uint32_t kExterminationQuits = 0x9EACF355u;

class InGamePausePageTest : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    for (const char* function : {"missions_playMission", "PlayQVLTutorial"}) Record(function);
    statistics = qvl::StatisticsManager_c::Create();
    for (std::uint32_t id : {kOnlineQuits, kExterminationQuits}) statistics->AddStatistic(id, "", 0.0);
    // The list is global and outlives a test, so it is emptied here and again in TearDown. With
    // its single entry, special skirmish 1 is arena.enc.
    getSpecialSkirmishList()->GetEntries().clear();
    ASSERT_TRUE(getSpecialSkirmishList()->Parse(
        "<SpecialSkirmishes><Entry Encountername=\"arena.enc\">"
        "<Settings Turns=\"6\" Visibility=\"0\" Bases=\"1\"/></Entry></SpecialSkirmishes>",
        "specials"));
    // With a match already running, passing through the simulation page starts nothing.
    manager->inMatch = true;
  }
  void TearDown() override {
    getSpecialSkirmishList()->GetEntries().clear();
    delete static_cast<qvl::EngineSystem_c*>(statistics);
    PagesTest::TearDown();
  }
  // Goes by way of the simulation page, which also makes the pause page open anew on every call
  // and build its rows from the manager's current state.
  void Pause() {
    Goto(main_page::kInSimulation);
    Goto(InGamePausePage_c::kPageHash);
  }
  std::vector<std::string> Labels() const {
    std::vector<std::string> labels;
    for (const auto& item : Page()->GetItems()) labels.emplace_back(item->label.Data());
    return labels;
  }
  // Chooses the row and answers its question.
  void Choose(std::uint32_t item, std::uint32_t answer) {
    // The first frame brings up the question and the second carries out what the answer set off. A
    // failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(Page()->ActivateItem(item, 0));
    Frame();
    Answer(answer);
    Frame();
  }

  qvl::StatisticsManager_c* statistics = nullptr;
};

TEST_F(InGamePausePageTest, EachKindOfMatchListsItsOwnWaysOut) {
  using Labels_t = std::vector<std::string>;
  // The special case also has the random flag set, yet it gets neither a new map nor a way back to
  // the custom settings, so being special outweighs being random. A type without rows of its own,
  // such as 7, keeps just the first and the last row.
  const struct {
    const char* what;
    std::int32_t type;
    std::int32_t special;
    bool random;
    Labels_t labels;
  } cases[] = {
      {"custom skirmish", 0, 0, false,
       {"STR_CONTINUE", "STR_RESTART_MAP", "STR_RESTART_NEW_MAP", "STR_RETURN_TO_CUSTOM",
        "STR_RETURN_TO_MENU", "STR_IGP_OPTIONS"}},
      {"instant skirmish", 0, 0, true,
       {"STR_CONTINUE", "STR_RESTART_MAP", "STR_RESTART_NEW_MAP", "STR_RETURN_TO_MENU",
        "STR_IGP_OPTIONS"}},
      {"special skirmish", 0, 1, true,
       {"STR_CONTINUE", "STR_RESTART_MAP", "STR_RETURN_TO_MENU", "STR_IGP_OPTIONS"}},
      {"mission", 1, 0, false,
       {"STR_CONTINUE", "STR_RESTART_MISSION", "STR_QUIT_MISSION", "STR_RETURN_TO_MENU",
        "STR_IGP_OPTIONS"}},
      {"tutorial", 2, 0, false,
       {"STR_CONTINUE", "STR_RESTART_TUTORIAL", "STR_RETURN_TO_MENU", "STR_IGP_OPTIONS"}},
      {"online", 3, 0, false,
       {"STR_CONTINUE", "STR_PAUSE_EXIT_TO_MMENU", "STR_RETURN_TO_MENU", "STR_IGP_OPTIONS"}},
      {"another kind", 7, 0, false, {"STR_CONTINUE", "STR_IGP_OPTIONS"}},
  };
  for (const auto& c : cases) {
    manager->setMatchType(c.type);
    manager->specialSkirmish = c.special;
    manager->randomSkirmish = c.random;
    Pause();
    EXPECT_EQ(Labels(), c.labels) << c.what;
  }
}

TEST_F(InGamePausePageTest, ThePauseHoldsTheMatchUntilItIsLeft) {
  Pause();
  EXPECT_TRUE(manager->inGamePause);
  // The counter goes from 0 to 1 and back to 0; a pause that was not taken back would leave the
  // match held after the page is gone.
  EXPECT_EQ(manager->pauseCounter, 1);
  ASSERT_TRUE(Page()->ActivateItem(pause_item::kContinue, 0));
  Frame();
  EXPECT_EQ(frontEnd->GetCurrentPageHash(), main_page::kInSimulation);
  EXPECT_FALSE(manager->inGamePause);
  EXPECT_EQ(manager->pauseCounter, 0);
}

// Going to a page gives the input to the menus; continuing the match gives
// all of it back to the match, or its keys and HUD answer only once.
TEST_F(InGamePausePageTest, ContinuingGivesTheInputBackToTheMatch) {
  InputController_c* controller = InputController_c::Create();
  // The match level is set first, so that there is something for the pause to take away.
  controller->SetAcceptanceLevel(InputController_c::kMatchLevel);
  Pause();
  // Without this check the final comparison would also pass if the pause had never touched the
  // level.
  EXPECT_NE(input->activeLevel, InputController_c::kMatchLevel);
  ASSERT_TRUE(Page()->ActivateItem(pause_item::kContinue, 0));
  Frame();
  EXPECT_EQ(frontEnd->GetCurrentPageHash(), main_page::kInSimulation);
  EXPECT_EQ(input->activeLevel, InputController_c::kMatchLevel);
  InputController_c::Destroy();
}

TEST_F(InGamePausePageTest, OnlyAConfirmedReturnToTheMenuCountsAsAQuit) {
  manager->setMatchType(3);
  Pause();
  // Declining must leave everything as it was: no quit counted, the same page and the match still
  // running. The same row is then chosen again and confirmed.
  Choose(pause_item::kReturnToMenu, kStrNo);
  EXPECT_EQ(statistics->GetStatistic(kOnlineQuits), 0.0);
  EXPECT_EQ(frontEnd->GetCurrentPageHash(), InGamePausePage_c::kPageHash);
  EXPECT_TRUE(manager->inMatch);
  Choose(pause_item::kReturnToMenu, kStrYes);
  EXPECT_EQ(statistics->GetStatistic(kOnlineQuits), 1.0);
  // One quit raises two statistics, the one for online matches and this one.
  EXPECT_EQ(statistics->GetStatistic(kExterminationQuits), 1.0);
  EXPECT_EQ(frontEnd->GetCurrentPageHash(), main_page::kMain);
  EXPECT_FALSE(manager->inMatch);
}

TEST_F(InGamePausePageTest, AConfirmedRestartWaitsForTheIdleMatchThenPlaysTheSameSkirmish) {
  // In the special call, 6, 1 and 0 are the entry's Turns, Bases and Visibility.
  const struct {
    const char* what;
    std::int32_t special;
    bool random;
    std::vector<std::string> call;
  } cases[] = {
      {"instant", 0, true, {"playRandomSPMatch", "1", "0"}},
      {"special", 1, true, {"startSinglePlayerSpecial", "arena.enc", "6", "1", "0", "0", "0"}},
      {"custom", 0, false, {"PlayCustomSPMatch", "CustomMatchSettings"}},
  };
  for (const auto& c : cases) {
    calls.clear();
    manager->setMatchType(0);
    manager->specialSkirmish = c.special;
    manager->randomSkirmish = c.random;
    // State 5 is not idle, so the confirmed restart stays pending and the pause page is still
    // there to be inspected. If the state were idle already, the page could be left before the
    // checks.
    manager->setTransitionState(5);
    Pause();
    Choose(pause_item::kRestartMap, kStrYes);
    auto* page = dynamic_cast<InGamePausePage_c*>(Page());
    ASSERT_NE(page, nullptr) << c.what;
    EXPECT_TRUE(page->IsRestartPending()) << c.what;
    EXPECT_NE(page->FindItem(pause_item::kRestartFlag, 0, true), nullptr) << c.what;
    EXPECT_EQ(CallsOf("triggerEncProgressBarOn").size(), 1u) << c.what;
    // State 16 lets the restart go ahead; two frames are enough to leave the pause page and start
    // the match.
    manager->setTransitionState(16);
    Frame();
    Frame();
    // Gathers the calls of all three start functions, so the comparison also fails if a wrong one
    // was called as well or the right one was called twice.
    std::vector<std::vector<std::string>> starts;
    for (const char* name : {"playRandomSPMatch", "startSinglePlayerSpecial", "PlayCustomSPMatch"})
      for (const auto& call : CallsOf(name)) starts.push_back(call);
    EXPECT_EQ(starts, std::vector<std::vector<std::string>>{c.call}) << c.what;
    EXPECT_EQ(frontEnd->GetCurrentPageHash(), main_page::kInSimulation) << c.what;
  }
}

TEST_F(InGamePausePageTest, ACancelledRestartOnlyRedrawsThePage) {
  manager->setMatchType(0);
  Pause();
  ASSERT_TRUE(Page()->ActivateItem(pause_item::kRestartMap, 0));
  Frame();
  // Cleared just before the answer, and no frame runs before the check, so a dirty page can only
  // be the work of the cancelled question.
  Page()->SetDirty(false);
  Answer(kStrNo);
  auto* page = dynamic_cast<InGamePausePage_c*>(Page());
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->IsRestartPending());
  EXPECT_TRUE(page->IsDirty());
  EXPECT_TRUE(CallsOf("triggerEncProgressBarOn").empty());
}

}  // namespace

namespace {

TEST_F(InGamePausePageTest, SavingTheMapSettingsFillsOnlyThatSlotAndRefusesSlotsPastTheTenth) {
  manager->setMatchType(0);
  MatchSettings* settings = manager->getMatchSettings();
  ASSERT_NE(settings, nullptr);
  // The page saves the settings of the running match, so unusual values are put there to be
  // recognised in the slot.
  settings->levelGen.levelWidth = 1300;
  settings->levelGen.randomSeed = 77;
  Pause();
  auto* page = dynamic_cast<InGamePausePage_c*>(Page());
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->SaveMapSettings(3, "Wide"));
  EXPECT_FALSE(page->SaveMapSettings(12, "Past"));
  EXPECT_FALSE(page->SaveMapSettings(-1, "Before"));
  const MapPresetList& slots = QVLHJSaveGame_c::GetInstance()->Prefs().mapPresets;
  // Saving to slot 3 grows the list to four, with slots 0 to 2 present but empty. The refused
  // slots 12 and -1 must not have grown it further.
  ASSERT_EQ(slots.slots().size(), 4u);
  for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(slots.at(slot), nullptr) << slot;
  ASSERT_NE(slots.at(3), nullptr);
  EXPECT_EQ(slots.at(3)->name, "Wide");
  EXPECT_EQ(slots.at(3)->levelWidth, 1300u);
  EXPECT_EQ(slots.at(3)->randomSeed, 77u);
}

}  // namespace
