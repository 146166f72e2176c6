/*
 * Takes the tutorials through their results page and menu, and checks the flags, trophy,
 * statistics and page that follow. Finish loads a tutorial and enters its results page, which
 * records it in the preference flags. Activating the action there either asks about the next
 * tutorial or leads on to a menu. Starting another tutorial waits for an idle transition, so those
 * tests switch the state by hand and run frames around it.
 */
#include "game/frontend/pages/TutorialPages.h"

#include "engine/online/TrophyManager.h"
#include "game/campaign/StatisticsManager.h"
#include "game/campaign/TutorialManager.h"
#include "game/ui/PageContexts.h"
#include "tests/game/ui/pages/PagesFixture.h"

namespace {

// Reports a trophy as unlocked only if this run unlocked it, which keeps the tests independent of
// stored trophies.
class RunTrophies_c : public qvl::TrophyManager_c {
 public:
  bool IsUnlocked(std::uint32_t, std::uint32_t trophy) override {
    return WasUnlockedThisRun(trophy);
  }
  std::int32_t CountUnlocked(std::uint32_t) override { return 0; }
};

constexpr std::uint32_t kMissionSelector = 0x57E180F8u;
constexpr std::uint32_t kMainMenu = 0x5040BCD7u;

// Needs no campaign data: statistics, trophies and the tutorial manager are created here and
// destroyed in the reverse order before PagesTest is torn down.
class TutorialPagesTest : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    Record("PlayQVLTutorial");
    Record("ExitQVLTutorial");
    statistics = qvl::StatisticsManager_c::Create();
    // Each statistic starts at 0.0, so the menu test can tell the one that is counted from the two
    // that are not.
    for (std::uint32_t id : {0x25624162u, 0x707D9081u, 0xE4794984u})
      statistics->AddStatistic(id, "", 0.0);
    trophies = new RunTrophies_c();
    tutorial = TutorialManager_c::Create();
  }
  void TearDown() override {
    TutorialManager_c::Destroy();
    delete static_cast<qvl::EngineSystem_c*>(trophies);
    delete static_cast<qvl::EngineSystem_c*>(statistics);
    Con::addScriptHandler(nullptr, "PlayQVLTutorial",
                          [](SimObject*, int, const char**) { return std::string(); });
    Con::addScriptHandler(nullptr, "ExitQVLTutorial",
                          [](SimObject*, int, const char**) { return std::string(); });
    PagesTest::TearDown();
  }
  // Tutorial number's match has ended: its results page is entered.
  void Finish(std::int32_t number, bool campaign = false) {
    // The tutorial and its campaign flag have to be in place before the page is entered, because
    // its results and its way on depend on them.
    tutorial->LoadTutorial(number, "Tutorials/none.xml");
    tutorial->SetFromCampaign(campaign);
    Goto(tutorial_page::kResults);
  }
  std::uint8_t& flags() { return QVLHJSaveGame_c::GetInstance()->Prefs().tutorialFlags; }
  std::uint32_t CurrentId() const { return frontEnd->GetCurrentPageHash(); }

  qvl::StatisticsManager_c* statistics = nullptr;
  RunTrophies_c* trophies = nullptr;
  TutorialManager_c* tutorial = nullptr;
};

TEST_F(TutorialPagesTest, FinishingBothTutorialsUnlocksTheTrophyOnce) {
  Finish(1);
  EXPECT_EQ(flags(), 0x01);
  EXPECT_EQ(trophies->GetQueuedCount(), 0);
  EXPECT_TRUE(manager->resultsShown);
  // Tutorial 1 set bit 0 and tutorial 2 adds bit 1, giving 0x03. Having both queues the trophy;
  // finishing again changes neither the flags nor the queue.
  Finish(2);
  EXPECT_EQ(flags(), 0x03);
  EXPECT_EQ(trophies->GetQueuedCount(), 1);
  EXPECT_TRUE(trophies->WasUnlockedThisRun(kTutorialsTrophy));
  Finish(2);
  EXPECT_EQ(flags(), 0x03);
  EXPECT_EQ(trophies->GetQueuedCount(), 1) << "once";
}

TEST_F(TutorialPagesTest, BothBitsWithoutTheTrophyCountAgainFromTheTutorialJustFinished) {
  // Bits 0, 1 and 2 are set but the trophy is not unlocked. Clearing the two tutorial bits leaves
  // 0x04, and finishing tutorial 2 makes it 0x06.
  flags() = 0x07;
  Finish(2);
  EXPECT_EQ(flags(), 0x06) << "bit 2 stays, bit 0 goes, bit 1 is set again";
  EXPECT_EQ(trophies->GetQueuedCount(), 0);
}

TEST_F(TutorialPagesTest, TheNextTutorialQuestionStartsTutorialTwoOnceTheTransitionIsIdle) {
  Finish(1, true);
  const FrontEndPageItem* go = Page()->FindItem(tutorial_item::kAction, 0, true);
  ASSERT_NE(go, nullptr);
  EXPECT_STREQ(go->label.Data(), "STR_CONTINUE_UC");
  ASSERT_TRUE(Page()->ActivateItem(tutorial_item::kAction, 0));
  Frame();
  // Set before the answer, so that the start is held back while the match is cleared. State 16
  // below releases it.
  manager->setTransitionState(5);
  Answer(kStrYes);
  Frame();
  Frame();
  EXPECT_TRUE(CallsOf("PlayQVLTutorial").empty()) << "the match is still being cleared";
  EXPECT_TRUE(tutorial->IsInTutorial()) << "the match was cleared keeping the tutorial";
  manager->setTransitionState(16);
  Frame();
  Frame();
  ASSERT_EQ(CallsOf("PlayQVLTutorial").size(), 1u);
  // Index 0 of a recorded call is the function's name, so index 1 is its first argument, the
  // tutorial number.
  EXPECT_EQ(CallsOf("PlayQVLTutorial")[0][1], "2");
  EXPECT_EQ(CurrentId(), 0xBD18F608u);
}

TEST_F(TutorialPagesTest, GoingOnLeadsToTheMenuOrTheMissionSelectorAndEndsTheTutorial) {
  struct Case {
    std::int32_t number;
    bool campaign;
    std::uint8_t flags;
    std::uint32_t target;
  } cases[] = {
      {1, false, 0x00, kMainMenu},
      {2, true, 0x01, kMissionSelector},
      {1, true, 0x02, kMissionSelector},
  };
  for (const Case& c : cases) {
    // Set before Finish, which updates them. In the last row 0x02 becomes 0x03 with tutorial 1, so
    // nothing is left to ask and the selector follows directly.
    flags() = c.flags;
    Finish(c.number, c.campaign);
    ASSERT_TRUE(Page()->ActivateItem(tutorial_item::kAction, 0));
    Frame();
    EXPECT_EQ(CurrentId(), c.target) << c.number;
    EXPECT_FALSE(tutorial->IsInTutorial());
    EXPECT_FALSE(manager->resultsShown);
  }
}

TEST_F(TutorialPagesTest, ChoosingTheSecondTutorialCountsOnlyItsStartAndLeavesTheCampaign) {
  // Set to true first, so the final check shows that choosing from this menu clears it.
  tutorial->SetFromCampaign(true);
  Goto(tutorial_page::kMenu);
  ASSERT_TRUE(Page()->ActivateItem(tutorial_item::kTutorial2, 0));
  const auto* context = dynamic_cast<TutorialContext_c*>(frontEnd->GetPendingContext());
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(context->tutorialNumber, 2);
  EXPECT_EQ(statistics->GetStatistic(0x707D9081u), 1.0);
  EXPECT_EQ(statistics->GetStatistic(0x25624162u), 0.0);
  EXPECT_EQ(statistics->GetStatistic(0xE4794984u), 0.0);
  EXPECT_FALSE(tutorial->IsFromCampaign());
}

}  // namespace
