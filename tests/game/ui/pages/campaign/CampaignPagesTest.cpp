/*
 * Walks the campaign menu, the replay list and the mission selector by activating their items,
 * then checks the items shown, the page reached and the mission context left pending. Progress is
 * set directly on the mission manager and the save game's preferences before a page is entered,
 * because the items depend on both. Questions are answered between frames. A pending context has
 * to be read before a further frame lets the page switch take it.
 */
#include "game/frontend/pages/CampaignPages.h"

#include <string>

#include "tests/game/ui/pages/campaign/CampaignPagesFixture.h"

namespace {

// Compared with the pending page after a mission is chosen to play.
constexpr std::uint32_t kInSimulation = 0xBD18F608u;

TEST_F(CampaignPagesTest, TheMenuOffersResumeOnlyWithProgressAndReplayOnlyAfterACompletedMission) {
  Goto(campaign_page::kMenu);
  EXPECT_FALSE(Has(campaign_item::kResume)) << "no progress";
  EXPECT_FALSE(Has(campaign_item::kReplay)) << "no completed mission";
  EXPECT_TRUE(Has(campaign_item::kNew));
  missions->SetMissionComplete(mission("M01"), true, 2, false);
  // The menu is entered again after each change of progress, so the checks see items built from
  // the new state.
  Goto(campaign_page::kMenu);
  EXPECT_TRUE(Has(campaign_item::kResume));
  // The selection text is found under the id of the item it belongs to, passed as its instance.
  EXPECT_TRUE(Has(campaign_item::kResumeSelected, static_cast<std::int32_t>(campaign_item::kResume)));
  EXPECT_TRUE(Has(campaign_item::kReplay));
  // Every mission done: fewer than two stay available.
  for (const char* id : {"M02", "M03", "M04"}) missions->SetMissionComplete(mission(id), true, 2, false);
  ASSERT_TRUE(missions->HasFewAvailableMissions());
  Goto(campaign_page::kMenu);
  // With M01 to M04 all complete, resuming is no longer offered, while replaying still is.
  EXPECT_FALSE(Has(campaign_item::kResume));
  EXPECT_TRUE(Has(campaign_item::kReplay));
}

TEST_F(CampaignPagesTest, DecliningANewCampaignRebuildsTheMenuWithoutTheSelectionText) {
  missions->SetMissionComplete(mission("M01"), true, 2, false);
  Goto(campaign_page::kMenu);
  ASSERT_TRUE(Page()->ActivateItem(campaign_item::kNew, 0));
  // The question needs a frame to come up before it can be answered, and the answer needs another
  // to take effect.
  Frame();
  Answer(kStrNo);
  Frame();
  EXPECT_EQ(frontEnd->GetCurrentPageHash(), campaign_page::kMenu);
  EXPECT_FALSE(Has(campaign_item::kResumeSelected, static_cast<std::int32_t>(campaign_item::kResume)));
  EXPECT_TRUE(Has(campaign_item::kNew));
  EXPECT_TRUE(CallsOf("saveRestartCampaign").empty());
}

TEST_F(CampaignPagesTest, ANewCampaignAsksForTheTutorialOnlyUntilOneWasPlayedOrDeclined) {
  // After a tutorial: straight to the mission selector.
  tutorialFlags() = 0x01;
  Goto(campaign_page::kMenu);
  ASSERT_TRUE(Page()->ActivateItem(campaign_item::kNew, 0));
  Frame();
  EXPECT_EQ(frontEnd->GetCurrentPageHash(), campaign_page::kMissionSelector);
  // The records are not cleared within this test, so the count runs on: 1 here, 2 after the
  // declined tutorial below.
  EXPECT_EQ(CallsOf("saveRestartCampaign").size(), 1u);

  // Never: the question; declining it is remembered and saved.
  tutorialFlags() = 0;
  Goto(campaign_page::kMenu);
  ASSERT_TRUE(Page()->ActivateItem(campaign_item::kNew, 0));
  Frame();
  Answer(kStrNo);
  Frame();
  // Declining leads to a second dialog, which has to be confirmed before the selector opens.
  Answer(kStrOk);
  Frame();
  // Declining sets bit 2 alone. Bit 0, used at the top of the test, stands for a finished first
  // tutorial, and either one suppresses the question.
  EXPECT_EQ(tutorialFlags(), 0x04);
  EXPECT_EQ(CallsOf("saveRestartCampaign").size(), 2u);
  EXPECT_EQ(frontEnd->GetCurrentPageHash(), campaign_page::kMissionSelector);

  // Accepting it starts tutorial 1 from the campaign.
  tutorialFlags() = 0;
  Goto(campaign_page::kMenu);
  ASSERT_TRUE(Page()->ActivateItem(campaign_item::kNew, 0));
  Frame();
  Answer(kStrYes);
  dialogs->Update(0.016f);  // the answer, before the page switch takes the context
  const auto* context = dynamic_cast<TutorialContext_c*>(frontEnd->GetPendingContext());
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(context->tutorialNumber, 1);
  EXPECT_TRUE(tutorial->IsFromCampaign());
  // The statistic began at 0.0 and three new campaigns were begun, yet it reads 1.0: only the
  // accepted tutorial is counted.
  EXPECT_EQ(statistics->GetStatistic(0x2488D4EFu), 1.0);
}

TEST_F(CampaignPagesTest, AReplayDiscardsTheMissionSavedInTheMiddle) {
  missions->SetMissionComplete(mission("M01"), true, 2, false);
  // A turn saved in the middle of a mission. Choosing the replay must bring it back to 0, since
  // the replay starts from the beginning.
  QVLHJSaveGame_c::GetInstance()->Prefs().saveTurn = 3;
  Goto(campaign_page::kReplayList);
  const std::uint32_t m01 = mission("M01").GetMissionIdHash();
  ASSERT_TRUE(Has(m01));
  EXPECT_FALSE(Has(mission("M02").GetMissionIdHash())) << "not completed";
  // The replay list identifies its items by the mission's id hash, whereas the selector uses fixed
  // item ids with the mission's index as instance.
  ASSERT_TRUE(Page()->ActivateItem(m01, 0));
  EXPECT_EQ(QVLHJSaveGame_c::GetInstance()->Prefs().saveTurn, 0);
  ASSERT_NE(MissionContext(), nullptr);
  EXPECT_EQ(MissionContext()->missionIdHash, m01);
  EXPECT_TRUE(MissionContext()->replay);
  EXPECT_FALSE(MissionContext()->startFromSaved);
  EXPECT_EQ(missions->GetCurrentMission(), &mission("M01"));
}

TEST_F(CampaignPagesTest, TheSelectorTogglesAMissionAndRelabelsBothItsItems) {
  Goto(campaign_page::kMissionSelector);
  const std::int32_t index =
      qvl::FlowSystem_c::GetInstance()->MissionIndex(mission("M01").GetMissionIdHash());
  const std::string before = Label(campaign_item::kPlay, index);
  // rfind with position 0 can match only at the very start, so this tests for a prefix.
  EXPECT_EQ(before.rfind("M01: ", 0), 0u) << before;
  EXPECT_EQ(before.find(" - Complete -"), std::string::npos);
  EXPECT_EQ(Label(campaign_item::kToggleComplete, index), "Set Complete");
  ASSERT_TRUE(Page()->ActivateItem(campaign_item::kToggleComplete, index));
  EXPECT_TRUE(missions->IsMissionComplete(mission("M01")));
  // No page change or frame lies between the toggle and this check: both labels must be updated in
  // place on the open page.
  EXPECT_NE(Label(campaign_item::kPlay, index).find(" - Complete -"), std::string::npos);
  EXPECT_EQ(Label(campaign_item::kToggleComplete, index), "Set Incomplete");
  ASSERT_TRUE(Page()->ActivateItem(campaign_item::kToggleComplete, index));
  EXPECT_FALSE(missions->IsMissionComplete(mission("M01")));
  EXPECT_EQ(Label(campaign_item::kToggleComplete, index), "Set Complete");

  ASSERT_TRUE(Page()->ActivateItem(campaign_item::kPlay, index));
  ASSERT_NE(MissionContext(), nullptr);
  EXPECT_EQ(MissionContext()->missionIdHash, mission("M01").GetMissionIdHash());
  EXPECT_FALSE(MissionContext()->replay);
  // No frame has run since the activation, so the simulation page is still pending and not yet
  // current.
  EXPECT_EQ(frontEnd->GetPendingPage(), kInSimulation);
}

}  // namespace
