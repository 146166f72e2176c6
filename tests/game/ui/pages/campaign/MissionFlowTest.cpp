// A campaign mission through the front end: the in-simulation page starts
// it from its context, the results page offers its ways on, and the front
// end goes on to the next mission, the selector or the replay list.
#include <memory>
#include <string>
#include <vector>

#include "engine/online/TrophyManager.h"
#include "engine/system/Localisation.h"
#include "game/campaign/StatisticIds.h"
#include "game/frontend/pages/CampaignPages.h"
#include "game/frontend/pages/CampaignResultsPage.h"
#include "game/frontend/pages/ExtrasPages.h"
#include "game/frontend/pages/MainPages.h"
#include "game/frontend/pages/TutorialPages.h"
#include "tests/game/ui/pages/campaign/CampaignPagesFixture.h"

namespace {

// Answers trophy queries from the unlocks of this run alone, so a test's outcome does not depend
// on what an account already holds.
class RunTrophies_c : public qvl::TrophyManager_c {
 public:
  bool IsUnlocked(std::uint32_t, std::uint32_t trophy) override { return WasUnlockedThisRun(trophy); }
  std::int32_t CountUnlocked(std::uint32_t) override { return 0; }
};

// Adds the script call that starts a mission, the trophies and the started hook to the campaign
// fixture. Tests usually call Finish to reach the results page, activate one of its actions and
// then run frames until the next page or script call appears.
class MissionFlowTest : public CampaignPagesTest {
 protected:
  void SetUp() override {
    // Has to come first: the lines below use the statistics and the mission manager it creates.
    CampaignPagesTest::SetUp();
    Record("missions_playMission");
    statistics->AddStatistic(statid::kCreditsFromHub, "", 0.0);
    trophies = new RunTrophies_c();
    // Ties mission starts to the front end, which the tests on turn limits and start counts depend
    // on.
    missions->SetMissionStartedHook(&FrontEndManager_c::OnMissionStarted);
  }
  void TearDown() override {
    delete static_cast<qvl::EngineSystem_c*>(trophies);
    Con::addScriptHandler(nullptr, "missions_playMission",
                          [](SimObject*, int, const char**) { return std::string(); });
    CampaignPagesTest::TearDown();
  }
  std::uint32_t Current() const { return frontEnd->GetCurrentPageHash(); }
  // The mission's match has ended with the result and medal: its results
  // page is up.
  void Finish(const char* id, std::int32_t result, std::int32_t medal) {
    // The steps before Goto prepare what the results page reads when it is entered, so the page
    // switch must stay last.
    missions->SetCurrentMission(&mission(id));
    // The two scales differ: a victory, 1, becomes mission result 2, while a defeat, -1, and a
    // draw, 0, both become 1.
    missions->SetMissionResult(result == 1 ? 2 : 1);
    // Only a victory completes the mission. The replay flag is read here, so a test that needs it
    // must set it before calling Finish.
    if (result == 1) missions->SetMissionComplete(mission(id), true, medal, manager->missionReplay);
    manager->setDataField("m_GameResult", std::to_string(result).c_str());
    manager->setDataField("m_MedalScore", std::to_string(medal).c_str());
    manager->inMatch = true;
    Goto(main_page::kCampaignResults);
  }
  std::vector<std::string> Actions() {
    std::vector<std::string> labels;
    // Collects the labels in instance order and skips absent instances. An index in the returned
    // list is therefore not necessarily the instance to activate.
    for (std::int32_t instance = 0; instance < 4; ++instance) {
      const std::string label = Label(campaign_results_item::kAction, instance);
      if (label != "<none>") labels.push_back(label);
    }
    return labels;
  }

  RunTrophies_c* trophies = nullptr;
};

TEST_F(MissionFlowTest, AMissionContextStartsItsMissionOnceTheTransitionIsIdle) {
  const struct {
    const char* name;
    std::uint32_t idHash;
    bool fromSaved;
    bool replay;
    std::vector<std::vector<std::string>> calls;
  } cases[] = {
      {"from its start", mission("M01").GetMissionIdHash(), false, false,
       {{"missions_playMission", "M01", "0", "0"}}},
      {"from its saved turn", mission("M02").GetMissionIdHash(), true, false,
       {{"missions_playMission", "M02", "1", "0"}}},
      {"a replay", mission("M03").GetMissionIdHash(), false, true,
       {{"missions_playMission", "M03", "0", "0"}}},
      {"no such mission", 0x12345678u, false, false, {}},
  };
  for (const auto& c : cases) {
    // Drops the calls of the previous row. These are the fixture's records, not the expected calls
    // held in c.
    calls.clear();
    manager->inMatch = false;
    // State 5 holds the start back and state 16 lets it through. The frame run in between proves
    // that the page waits and does not lose its context.
    manager->setTransitionState(5);
    frontEnd->GotoPageWithContext(main_page::kInSimulation,
                                  std::make_unique<MissionStartContext_c>(c.idHash, c.fromSaved, c.replay));
    Frame();
    EXPECT_TRUE(CallsOf("missions_playMission").empty()) << c.name;
    manager->setTransitionState(16);
    Frame();
    Frame();
    // A replay passes the same script arguments as a normal start from the beginning. What sets it
    // apart is the manager's flag, checked below.
    EXPECT_EQ(CallsOf("missions_playMission"), c.calls) << c.name;
    EXPECT_EQ(manager->getMatchType(), 1) << c.name;
    EXPECT_EQ(manager->missionReplay, c.replay) << c.name;
    // The unknown id expects no script call, and so no match either, though the match type is set
    // to 1 all the same.
    EXPECT_EQ(manager->inMatch, !c.calls.empty()) << c.name;
    // Leaves the simulation page, so the next row enters it afresh with its own context.
    Goto(main_page::kNull);
  }
}

TEST_F(MissionFlowTest, ADefeatOffersThreeActionsAndAVictoryTwo) {
  // Results are -1 for a defeat, 0 for a draw and 1 for a victory. Only the defeat adds a retry,
  // which sits between the replay and continue actions.
  Finish("M01", -1, 0);
  EXPECT_EQ(Label(campaign_results_item::kTitle, 0), "STR_DEFEAT_UC");
  EXPECT_EQ(Actions(), (std::vector<std::string>{"STR_VIEW_REPLAY", "STR_MP_QUICK_RETRY", "STR_CONTINUE_UC"}));
  EXPECT_TRUE(manager->resultsShown);
  Finish("M01", 1, 2);
  EXPECT_EQ(Label(campaign_results_item::kTitle, 0), "STR_VICTORY_UC");
  // The medal item is looked up by the medal as its instance, here the 2 given to Finish.
  EXPECT_EQ(Label(campaign_results_item::kMedal, 2), "MedalVal");
  EXPECT_EQ(Actions(), (std::vector<std::string>{"STR_VIEW_REPLAY", "STR_CONTINUE_UC"}));
  Finish("M01", 0, 0);
  EXPECT_EQ(Label(campaign_results_item::kTitle, 0), "STR_DRAW_UC");
  EXPECT_EQ(Actions().size(), 2u);
}

TEST_F(MissionFlowTest, TheResultLineShowsTheMissionsResultTextInsideItsOwnText) {
  // Loads the table with the result texts, so the line can be compared as finished wording and not
  // as text keys.
  qvl::Localisation_c::GetInstance()->AddTable("ui");
  const struct {
    const char* text;
    const char* argument;
    const char* line;
  } cases[] = {
      {"STR_MISSION_WON_IN_TURNS", "4", "Debrief: Mission accomplished in 4 turns"},
      {"STR_MISSION_LOST_IN_TURN", "6", "Debrief: Mission failed in turn 6"},
      {"", "", " "},
      {"STR_NO_SUCH_RESULT_TEXT", "1", " "},
  };
  for (const auto& c : cases) {
    // Set before Finish, because the page takes the text when it is entered. Every row finishes
    // with a victory, even the one with the lost text, so the line follows the text key and not
    // the result. An empty or unknown key leaves a single space.
    manager->resultText = c.text;
    manager->resultTextArg = c.argument;
    Finish("M01", 1, 2);
    EXPECT_EQ(Label(campaign_results_item::kResultLine, 0), c.line) << c.text;
  }
}

TEST_F(MissionFlowTest, ASilverMedalUnlocksItsTrophyAndAGoldOneBoth) {
  // Unlocks add up within the test, so the medals have to rise: 1 gives no silver trophy, 2 gives
  // silver but not gold, and 3 gives gold. The checks for absence come before the step that would
  // unlock.
  Finish("M01", 1, 1);
  EXPECT_FALSE(trophies->WasUnlockedThisRun(kSilverMedalTrophy));
  Finish("M01", 1, 2);
  EXPECT_TRUE(trophies->WasUnlockedThisRun(kSilverMedalTrophy));
  EXPECT_FALSE(trophies->WasUnlockedThisRun(kGoldMedalTrophy));
  Finish("M02", 1, 3);
  EXPECT_TRUE(trophies->WasUnlockedThisRun(kGoldMedalTrophy));
}

TEST_F(MissionFlowTest, ARetryPlaysTheMissionAgainOnceTheMatchIsCleared) {
  Finish("M02", -1, 0);
  // Taken after Finish, which itself makes M02 the current mission, so that only the retry counts
  // towards the difference.
  const double started = statistics->GetStatistic(statid::kM02Started);
  manager->setTransitionState(5);
  // Instance 1 is the retry here because the mission was lost; after a victory the same instance
  // is the continue action.
  ASSERT_TRUE(Page()->ActivateItem(campaign_results_item::kAction, 1));
  Frame();
  EXPECT_TRUE(CallsOf("missions_playMission").empty());
  manager->setTransitionState(16);
  Frame();
  Frame();
  // A retry passes "0" in place of the mission id and sets the last argument to "1", unlike a
  // start from a mission context.
  EXPECT_EQ(CallsOf("missions_playMission"),
            (std::vector<std::vector<std::string>>{{"missions_playMission", "0", "0", "1"}}));
  EXPECT_EQ(Current(), main_page::kInSimulation);
  EXPECT_EQ(statistics->GetStatistic(statid::kM02Started), started + 1.0);
  // Finish left the result at 1 for the defeat; starting again clears it.
  EXPECT_EQ(missions->GetMissionResult(), 0);
}

TEST_F(MissionFlowTest, GoingOnAfterAWonMissionPlaysTheNextOneWithoutAnOutro) {
  QVLHJSaveGame_c::GetInstance()->Prefs().saveTurn = 2;
  Finish("M01", 1, 2);
  ASSERT_TRUE(Page()->ActivateItem(campaign_results_item::kAction, 1));
  EXPECT_EQ(QVLHJSaveGame_c::GetInstance()->Prefs().saveTurn, 0) << "the saved turn is dropped";
  EXPECT_EQ(statistics->GetStatistic(statid::kCampaignCompletion), missions->GetCompletionPercent());
  // Guards the comparison above, which two zeros would also satisfy.
  EXPECT_GT(missions->GetCompletionPercent(), 0.0f);
  // The context is examined before the frames below, in which the simulation page takes it and
  // makes the script call.
  ASSERT_NE(MissionContext(), nullptr);
  EXPECT_EQ(MissionContext()->missionIdHash, mission("M02").GetMissionIdHash());
  EXPECT_FALSE(MissionContext()->startFromSaved);
  EXPECT_FALSE(manager->inMatch);
  Frame();
  Frame();
  EXPECT_EQ(CallsOf("missions_playMission"),
            (std::vector<std::vector<std::string>>{{"missions_playMission", "M02", "0", "0"}}));

  // M02 ends on its outro: the selector follows.
  Finish("M02", 1, 1);
  // Going on from M02 opens the selector, where M01 led directly to the next mission.
  ASSERT_TRUE(Page()->ActivateItem(campaign_results_item::kAction, 1));
  Frame();
  EXPECT_EQ(Current(), campaign_page::kMissionSelector);
}

TEST_F(MissionFlowTest, GoingOnLeadsALostMissionToTheSelectorAndAReplayToTheReplayList) {
  const struct {
    const char* name;
    std::int32_t result;
    bool replay;
    std::uint32_t page;
  } cases[] = {
      {"lost", -1, false, campaign_page::kMissionSelector},
      {"lost replay", -1, true, campaign_page::kReplayList},
      {"won replay", 1, true, campaign_page::kReplayList},
  };
  for (const auto& c : cases) {
    // Comes before Finish, which passes the flag on when it completes the mission.
    manager->missionReplay = c.replay;
    Finish("M01", c.result, 1);
    // Continue is instance 1 after a victory and instance 2 after a defeat, where the retry comes
    // before it.
    ASSERT_TRUE(Page()->ActivateItem(campaign_results_item::kAction, c.result == 1 ? 1 : 2)) << c.name;
    Frame();
    EXPECT_EQ(Current(), c.page) << c.name;
    EXPECT_FALSE(manager->inMatch) << c.name;
  }
}

TEST_F(MissionFlowTest, QuittingAMissionLeavesItForTheSelectorOrTheReplayList) {
  for (const bool replay : {false, true}) {
    missions->SetCurrentMission(&mission("M01"));
    manager->missionReplay = replay;
    manager->inMatch = true;
    frontEnd->QuitMission();
    Frame();
    // The page depends on the replay flag, yet the flag is false afterwards: quitting has to
    // choose the page before it resets the state.
    EXPECT_EQ(Current(), replay ? campaign_page::kReplayList : campaign_page::kMissionSelector);
    EXPECT_EQ(missions->GetCurrentMission(), nullptr);
    EXPECT_FALSE(manager->inMatch);
    EXPECT_FALSE(manager->missionReplay);
  }
}

TEST_F(MissionFlowTest, AStartedMissionGivesTheMatchItsTurnLimitAndCountsItsStart) {
  // Zeroed first, so that the limit found below must have come from the mission.
  manager->setGameTurnLimit(0);
  const double started = statistics->GetStatistic(statid::kMissionsStarted);
  // Making the mission current is enough to count as a start; no page or script call is involved.
  missions->SetCurrentMission(&mission("M01"));
  EXPECT_EQ(manager->getGameTurnLimit(), mission("M01").getTurnLimit());
  EXPECT_EQ(statistics->GetStatistic(statid::kMissionsStarted), started + 1.0);
  EXPECT_EQ(statistics->GetStatistic(statid::kM01Started), 1.0);
}

TEST_F(MissionFlowTest, TheCreditsFromTheHubCountAndLeadBackToTheMainMenu) {
  frontEnd->OpenCreditsFromHub();
  EXPECT_EQ(statistics->GetStatistic(statid::kCreditsFromHub), 1.0);
  // Both the page and its context are read while still pending, so no frame may run before these
  // checks.
  EXPECT_EQ(frontEnd->GetPendingPage(), extras_page::kCredits);
  const auto* back = dynamic_cast<ReturnPageContext_c*>(frontEnd->GetPendingContext());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->returnPage, main_page::kMain);
}

TEST_F(MissionFlowTest, ResumingGoesOnFromTheSavedTurnOfTheCurrentMissionOrToTheSelector) {
  // The preferences saved while M02 plays, with a turn saved in the middle;
  // resuming reads them back.
  missions->SetMissionComplete(mission("M01"), true, 2, false);
  missions->SetCurrentMission(&mission("M02"));
  QVLHJSaveGame_c::GetInstance()->Prefs().saveTurn = 3;
  QVLHJSaveGame_c::GetInstance()->SavePrefsFile(false);
  // Clears the mission and the saved turn in memory only. Whatever resuming finds must then come
  // from the file just written.
  missions->ClearCurrentMission();
  QVLHJSaveGame_c::GetInstance()->Prefs().saveTurn = 0;
  Goto(campaign_page::kMenu);
  ASSERT_TRUE(Page()->ActivateItem(campaign_item::kResume, 0));
  ASSERT_NE(MissionContext(), nullptr);
  EXPECT_EQ(MissionContext()->missionIdHash, mission("M02").GetMissionIdHash());
  EXPECT_TRUE(MissionContext()->startFromSaved);
  EXPECT_FALSE(MissionContext()->replay);
  // Lets the page switch take the pending context before the second half of the test opens the
  // menu again.
  Frame();

  // Without the saved turn.
  QVLHJSaveGame_c::GetInstance()->Prefs().saveTurn = 0;
  // The file has to be written again, since resuming would otherwise read the saved turn 3 back.
  QVLHJSaveGame_c::GetInstance()->SavePrefsFile(false);
  Goto(campaign_page::kMenu);
  ASSERT_TRUE(Page()->ActivateItem(campaign_item::kResume, 0));
  Frame();
  EXPECT_EQ(Current(), campaign_page::kMissionSelector);
}

}  // namespace
