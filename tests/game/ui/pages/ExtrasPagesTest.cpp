/*
 * Exercises the pages behind the extras menu: the menu itself, the statistics, the manual and the
 * team colours. Each test opens a page through the front end, acts on it directly and then reads
 * its rows, the saved preferences or the page and context queued next. The fixture adds a
 * statistics manager to the common page fixture, since the statistics page takes its numbers from
 * there.
 */
#include "game/frontend/pages/ExtrasPages.h"

#include <string>

#include "game/campaign/StatisticsManager.h"
#include "game/frontend/pages/TeamColoursPage.h"
#include "game/ui/LocalisedTextRef.h"
#include "game/ui/PageContexts.h"
#include "tests/game/ui/pages/PagesFixture.h"

namespace {

class ExtrasPagesTest : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    statistics = qvl::StatisticsManager_c::Create();
  }
  void TearDown() override {
    // Removed before the base fixture tears down, the reverse of the order in SetUp.
    delete static_cast<qvl::EngineSystem_c*>(statistics);
    PagesTest::TearDown();
  }
  void Set(std::uint32_t id, double value) {
    // The statistic is added with a start value of 0 first, so that there is an entry for the
    // value to go into.
    statistics->AddStatistic(id, "", 0.0);
    statistics->SetStatistic(id, value);
  }
  // The value row that follows the row whose label is the text.
  std::string ValueAfter(std::int32_t labelInstance) {
    const FrontEndPageItem* item = Page()->FindItem(extras_item::kValue, labelInstance + 1, true);
    return item ? std::string(item->label.Data()) : "<none>";
  }

  qvl::StatisticsManager_c* statistics = nullptr;
};

TEST_F(ExtrasPagesTest, TheExtrasOfferTheAgreementOnlyOnceItWasAccepted) {
  for (const std::int32_t accepted : {0, 1234}) {
    // Zero stands for not accepted, and another value adds the fourth row. The last pass leaves
    // 1234 behind, which the withdrawal below needs.
    QVLHJSaveGame_c::GetInstance()->Prefs().eulaAcceptedHash = accepted;
    Goto(extras_page::kMenu);
    EXPECT_EQ(Page()->GetItems().size(), accepted ? 4u : 3u) << accepted;
  }
  ASSERT_TRUE(Page()->ActivateItem(extras_item::kEula, 0));
  Frame();
  Answer(kStrYes);
  EXPECT_EQ(QVLHJSaveGame_c::GetInstance()->Prefs().eulaAcceptedHash, 0);
  EXPECT_EQ(Page()->FindItem(extras_item::kEula, 0, true), nullptr);
  EXPECT_EQ(frontEnd->GetEulaState(), FrontEndManager_c::kEulaDeclined);
}

TEST_F(ExtrasPagesTest, StatisticsShowWholeNumbersAndTheLeadingClass) {
  Set(0xFE7932ACu, 12.9);  // the first row of the third section
  // Classes 1 and 3 lead with 5 each: the first of them is named.
  Set(0x20CA151Bu, 5.0);   // the second of class 1
  Set(0xD1F36058u, 5.0);   // the first of class 4
  Set(0x6154D64Cu, 9.0);   // a name index outside the list
  Goto(extras_page::kStatistics);
  // Rows: 1 + 3 x 6 + 1 before the third section's first row.
  const std::int32_t thirdSection = 2 * (1 + 18 + 1);
  // The fraction is cut off: 12.9 becomes 12, not 13.
  EXPECT_EQ(ValueAfter(thirdSection), "12");
  EXPECT_EQ(ValueAfter(thirdSection - 2), "");
  const std::int32_t classes = thirdSection + 2 * 3;
  EXPECT_EQ(ValueAfter(classes), "10");
  EXPECT_EQ(ValueAfter(classes + 2), "5 : 5 : 0");
  const FrontEndPageItem* leader = Page()->FindItem(extras_item::kValue, classes + 5, true);
  ASSERT_NE(leader, nullptr);
  const LocalisedTextRef secondClass{0x2D5A269Du, {}};
  EXPECT_EQ(std::string(leader->label.Data()), secondClass.Resolve());
}

TEST_F(ExtrasPagesTest, TheManualStepsRoundItsSixSectionsAndReturns) {
  auto context = std::make_unique<ManualSectionContext_c>();
  // Sections run from 0 to 5, so one step forward from 5 wraps to 0 and one step back from 0
  // returns to 5.
  context->section = 5;
  context->returnPage = 0xAF0E8942u;
  context->settings.options.cycles = 15;
  frontEnd->GotoPageWithContext(extras_page::kManualSection, std::move(context));
  Frame();
  auto* page = dynamic_cast<ManualSectionPage_c*>(Page());
  ASSERT_NE(page, nullptr);
  page->StepSection(1);
  EXPECT_EQ(page->GetSection(), 0);
  page->StepSection(-1);
  EXPECT_EQ(page->GetSection(), 5);
  page->OnBack();
  // Going back only queues the page, so its context is read before another frame can use it up.
  // The 15 cycles show that the match settings survived the detour.
  auto* back = dynamic_cast<MatchSettingsContext_c*>(frontEnd->GetPendingContext());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->settings.options.cycles, 15);
}

TEST_F(ExtrasPagesTest, TeamColoursClampRevertAndResetToTheDefaults) {
  frontEnd->GotoPageWithContext(
      TeamColoursPage_c::kPage,
      std::make_unique<TaggedValueContext_c>(context_tag::kReturnPage, 0x8E5527F1));
  Frame();
  auto* page = dynamic_cast<TeamColoursPage_c*>(Page());
  ASSERT_NE(page, nullptr);
  page->ResetToDefaults();
  EXPECT_EQ(page->GetColoursARGB(), (std::array<std::uint32_t, 2>{0xFF56FFFFu, 0xFFFF0000u}));
  // Channels 0 to 2 are team 1's red, green and blue, and 3 to 5 are team 2's.
  page->AdjustChannel(3, 10);  // team 2's red at 1 stays 1
  page->AdjustChannel(4, -1);  // its green at 0 stays 0
  EXPECT_EQ(page->GetColoursARGB()[1], 0xFFFF0000u);
  page->AdjustChannel(4, 255);
  EXPECT_EQ(page->GetColoursARGB()[1], 0xFFFFFF00u);
  // Reverting restores the saved colours in the page without writing the preferences to the store.
  page->Revert();
  const auto& saved = QVLHJSaveGame_c::GetInstance()->Prefs().team2Colour;
  EXPECT_EQ(page->GetTeam2Colour()[1], saved[1]);
  EXPECT_FALSE(store->Exists(QVLHJSaveGame_c::GetInstance()->PrefsDescriptor()));
  // A step of -255 reaches 0 from any start value, so the saved colour does not matter. Accepting
  // then changes both the preferences and the colours the running game uses.
  page->AdjustChannel(0, -255);
  page->Accept();
  EXPECT_EQ(QVLHJSaveGame_c::GetInstance()->Prefs().team1Colour[0], 0.0f);
  EXPECT_EQ(manager->getTeam1Colour().r, 0.0f);
  EXPECT_EQ(frontEnd->GetPendingPage(), 0x8E5527F1u);
}

}  // namespace
