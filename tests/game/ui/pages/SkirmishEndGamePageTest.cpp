/*
 * Ends skirmishes and checks what the end page shows and where its buttons lead. EndMatch() goes
 * through the script function that scripts call, then runs a frame so that the end page becomes
 * current; Press() activates one of its buttons and runs another. The match manager carries the
 * inputs, such as the result, the special skirmish number and the transition state, while the
 * recorded script calls show what the page started or stopped.
 */
#include "game/frontend/pages/SkirmishEndGamePage.h"

#include <string>
#include <vector>

#include "game/campaign/SpecialSkirmishList.h"
#include "game/frontend/pages/MainPages.h"
#include "game/frontend/pages/SkirmishPages.h"
#include "game/frontend/pages/SkirmishSettingsPages.h"
#include "game/ui/PageContexts.h"
#include "tests/game/ui/pages/PagesFixture.h"

namespace {

class SkirmishEndGamePageTest : public PagesTest {
 protected:
  // The base SetUp() comes first: it makes the manager and the recorders' list used here. The list
  // of special skirmishes is reached through a global function, so it is emptied before filling
  // and again in TearDown().
  void SetUp() override {
    PagesTest::SetUp();
    for (const char* function : {"UpdateSkirmishEndGame", "UpdateMultiplayerEndGame", "matchStop"})
      Record(function);
    getSpecialSkirmishList()->GetEntries().clear();
    ASSERT_TRUE(getSpecialSkirmishList()->Parse(
        "<SpecialSkirmishes>"
        "<Entry Encountername=\"one.enc\"><Settings Turns=\"5\" Visibility=\"1\" Bases=\"0\"/></Entry>"
        "<Entry Encountername=\"two.enc\"><Settings Turns=\"7\" Visibility=\"0\" Bases=\"0\"/></Entry>"
        "</SpecialSkirmishes>",
        "specials"));
    manager->setMatchType(0);
    manager->inMatch = true;
  }
  void TearDown() override {
    getSpecialSkirmishList()->GetEntries().clear();
    PagesTest::TearDown();
  }
  // The match ends as the scripts end it.
  void EndMatch() {
    Con::executef("ShowContinueHide");
    Frame();
  }
  std::string Label(std::uint32_t id, std::int32_t instance) const {
    const FrontEndPageItem* item = Page()->FindItem(id, instance, true);
    return item ? std::string(item->label.Data()) : "<none>";
  }
  void Press(std::int32_t button) {
    // The button is the item's instance number; the buttons share one item id.
    ASSERT_TRUE(Page()->ActivateItem(end_game_item::kButton, button));
    Frame();
  }
};

TEST_F(SkirmishEndGamePageTest, TheMatchsEndShowsItsResultAskingTheScriptsOncePerMatch) {
  const struct {
    std::int32_t result;
    const char* title;
  } cases[] = {{1, "STR_VICTORY_UC"}, {0, "STR_DRAW_UC"}, {-1, "STR_DEFEAT_UC"}, {5, "<none>"}};
  for (const auto& c : cases) {
    // The field is set as text, the way scripts set it. 1, 0 and -1 are victory, draw and defeat;
    // 5 is none of them and gets no title.
    manager->setDataField("m_GameResult", std::to_string(c.result).c_str());
    EndMatch();
    EXPECT_EQ(frontEnd->GetCurrentPageHash(), skirmish_page::kEndGame);
    EXPECT_EQ(Label(end_game_item::kTitle, 0), c.title) << c.result;
    EXPECT_EQ(Label(end_game_item::kMode, 1), "SkirmishMode");
    EXPECT_TRUE(manager->resultsShown);
    Goto(main_page::kNull);
    // Leaving the page takes the flag back, so the next case has to set it anew.
    EXPECT_FALSE(manager->resultsShown);
  }
  // The match ended four times above but was never cleared, so the scripts were asked once.
  // clearMatch() below begins a new match, and the next end asks again.
  EXPECT_EQ(CallsOf("UpdateSkirmishEndGame").size(), 1u);
  manager->clearMatch(0);
  EndMatch();
  EXPECT_EQ(CallsOf("UpdateSkirmishEndGame").size(), 2u);
}

TEST_F(SkirmishEndGamePageTest, TheScoreLineShowsTheEndValue) {
  manager->endValue = 300;
  EndMatch();
  EXPECT_EQ(Label(end_game_item::kScore, 0), "300");
  for (std::uint32_t line = 0; line < 3; ++line)
    EXPECT_EQ(Label(end_game_item::kResultLine + line, 0), "") << "no text for the tag";
}

TEST_F(SkirmishEndGamePageTest, ExitLeavesTheMatchForTheMenuOrTheSpecialSkirmish) {
  // special counts from 1, and 0 means an ordinary skirmish. The special case stays last, because
  // the checks after the loop look at the page it leaves open.
  const struct {
    std::int32_t special;
    std::uint32_t page;
  } cases[] = {{0, main_page::kMain}, {2, skirmish_page::kSpecialCreate}};
  for (const auto& c : cases) {
    // Cleared so that the single matchStop below belongs to this case; the exit also ended the
    // match, so inMatch is set again.
    calls.clear();
    manager->inMatch = true;
    manager->specialSkirmish = c.special;
    EndMatch();
    EXPECT_EQ(Label(end_game_item::kButton, end_game_item::kNewMap),
              c.special ? "" : "STR_RESTART_NEW_MAP_UC");
    Press(end_game_item::kExit);
    EXPECT_EQ(frontEnd->GetCurrentPageHash(), c.page) << c.special;
    EXPECT_FALSE(manager->inMatch);
    EXPECT_EQ(CallsOf("matchStop").size(), 1u) << "the match's turns stop";
  }
  // The special create page was handed the entry's 0-based index.
  auto* create = dynamic_cast<SkirmishCreatePage_c*>(Page());
  ASSERT_NE(create, nullptr);
  // Special skirmish 2 is the entry at index 1.
  EXPECT_EQ(create->GetSpecialIndex(), 1);
}

TEST_F(SkirmishEndGamePageTest, RestartPlaysTheSameSkirmishThroughTheInSimulationPage) {
  manager->randomSkirmish = true;
  EndMatch();
  Press(end_game_item::kRestart);
  // Press() has run one frame already; this second one brings the simulation page up and lets it
  // start the match.
  Frame();
  EXPECT_EQ(frontEnd->GetCurrentPageHash(), main_page::kInSimulation);
  // The restart passes 1 and 0, where a new map passes 0 and -1, so the arguments tell the two
  // launches apart.
  EXPECT_EQ(CallsOf("playRandomSPMatch"), (std::vector<std::vector<std::string>>{
                                              {"playRandomSPMatch", "1", "0"}}));
  EXPECT_TRUE(manager->inMatch);
}

TEST_F(SkirmishEndGamePageTest, ANewMapInASpecialSkirmishDoesNothing) {
  manager->specialSkirmish = 1;
  EndMatch();
  Press(end_game_item::kNewMap);
  Frame();
  // The refusal comes before the question: no message box is even queued.
  EXPECT_EQ(dialogs->GetQueuedCount(), 0u);
  EXPECT_EQ(frontEnd->GetCurrentPageHash(), skirmish_page::kEndGame);
}

TEST_F(SkirmishEndGamePageTest, ANewMapIsPlayedOnceTheMatchIsIdle) {
  manager->randomSkirmish = true;
  EndMatch();
  Press(end_game_item::kNewMap);
  // Set before the answer, so that the confirmation finds the match busy. The new map is then held
  // as pending instead of being played.
  manager->setTransitionState(5);
  Answer(0x14055B16u);
  Frame();
  auto* page = dynamic_cast<SkirmishEndGamePage_c*>(Page());
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->IsNewMapPending());
  EXPECT_TRUE(CallsOf("playRandomSPMatch").empty());
  // In this state the match counts as idle, and the pending map is played without another press.
  manager->setTransitionState(16);
  Frame();
  Frame();
  EXPECT_EQ(CallsOf("playRandomSPMatch"), (std::vector<std::vector<std::string>>{
                                              {"playRandomSPMatch", "0", "-1"}}));
  EXPECT_EQ(frontEnd->GetCurrentPageHash(), main_page::kInSimulation);
}

}  // namespace
