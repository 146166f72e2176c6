/*
 * Checks which calls the results screen makes on its movie for the items of a bound page. Each
 * test fills a ResultsPage, binds it through Calls() and compares the logged calls in order,
 * beginning with the layout chosen by the mode item. The way back is covered too: a button
 * callback fired by the movie must reach the page's item, which notes it in pressed.
 */
#include "game/ui/menus/InGameResults.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ScaleformSystem.h"
#include "game/ui/MenuPage.h"
#include "platform/uikit/Kit.h"
#include "platform/uikit/RecordingMovie.h"

namespace {

using uikit::Value;

// Item ids the screen looks for in a page. For the mode item the parameter decides the layout: 1
// gives SetupVs and 3 gives SetupReplay.
constexpr std::uint32_t kMode = 0x5742F8D4u;
constexpr std::uint32_t kTitle = 0x88772C8Du;
constexpr std::uint32_t kTotal = 0x5565B1DEu;
constexpr std::uint32_t kPlayer1Name = 0xE99C62C5u;

class ResultsPage : public MenuPage_c {
 public:
  ResultsPage() : MenuPage_c(nullptr) {}
  void OnEnter() override {}
  void OnLeave() override {}
  // Each activation is noted as "id value", both in decimal, so one string comparison covers which
  // item was chosen and with what index.
  void Add(std::uint32_t id, std::int32_t parameter, const char* label) {
    AddItem(id, parameter, label, [this](std::uint32_t item, double value) {
      pressed.push_back(std::to_string(item) + " " + std::to_string(static_cast<int>(value)));
    });
  }
  std::vector<std::string> pressed;
};

class InGameResultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    uikit::RecordingMovie::RegisterAt(m_registry, InGameResults::kMoviePath,
                                      [this](uikit::RecordingMovie& movie) { m_movie = &movie; });
    m_ui = qvl::ScaleformSystem_c::Create(new uikit::Kit(m_registry));
    m_handle = m_ui->CreateInterface(InGameResults::kInterfaceName, &m_screen);
    ASSERT_TRUE(m_screen->Load(nullptr));
  }
  void TearDown() override {
    m_ui->ReleaseHandle(m_handle);
    delete m_ui;
  }
  // Clearing the log first leaves out what loading or an earlier page caused, so one screen can be
  // bound to several pages in a row and each result stands alone.
  std::vector<std::string> Calls(ResultsPage& page) {
    m_movie->ClearLog();
    m_screen->BindPage(0x4B35A405u, &page);
    std::vector<std::string> lines;
    for (const std::string& line : m_movie->LogLines()) {
      // Keeps method calls on the root and cuts the 12 characters of "invoke root.", leaving the
      // name and its arguments.
      if (line.rfind("invoke root.", 0) == 0) lines.push_back(line.substr(12));
    }
    return lines;
  }

  uikit::MovieRegistry m_registry;
  uikit::RecordingMovie* m_movie = nullptr;
  qvl::ScaleformSystem_c* m_ui = nullptr;
  InGameResults* m_screen = nullptr;
  std::uint32_t m_handle = 0;
};

TEST_F(InGameResultsTest, WithoutAModeTheCareerLayoutShowsAndTwoButtonsLeaveTwoCaptionsEmpty) {
  ResultsPage page;
  page.Add(kTitle, 0, "STR_VICTORY_UC");
  page.Add(InGameResults::kButtonItem, 0, "Continue");
  page.Add(InGameResults::kButtonItem, 1, "Retry");
  EXPECT_EQ(Calls(page), (std::vector<std::string>{
                             "SetupCareer(string \"STR_VICTORY_UC\", string \"\", int 0)",
                             "SetButtons(int 2)",
                             "SetButtonText(int 0, string \"Continue\")",
                             "SetButtonText(int 1, string \"Retry\")",
                             "SetButtonText(int 2, string \"\")",
                             "SetButtonText(int 3, string \"\")"}));
  // A pressed button selects the page's button item with its index.
  m_movie->Fire("resultsButton_5fzaUt", {Value(1)});
  EXPECT_EQ(page.pressed, (std::vector<std::string>{std::to_string(InGameResults::kButtonItem) + " 1"}));
}

TEST_F(InGameResultsTest, TheModeChoosesTheLayoutAndAnUnknownModeOnlyTheButtons) {
  ResultsPage versus;
  versus.Add(kMode, 1, "SkirmishMode");
  versus.Add(kTotal, 0, "120");
  // Texts the page has no item for go out as empty strings, so the argument count stays the same;
  // only the total, "120", is filled here.
  EXPECT_EQ(Calls(versus)[0],
            "SetupVs(string \"\", string \"\", string \"120\", string \"\", string \"\", string \"\")");
  ResultsPage replay;
  replay.Add(kMode, 3, "ReplayMode");
  replay.Add(kPlayer1Name, 0, "Ada");
  EXPECT_EQ(Calls(replay)[0].rfind("SetupReplay(", 0), 0u);
  ResultsPage unknown;
  unknown.Add(kMode, 7, "");
  const std::vector<std::string> calls = Calls(unknown);
  // SetButtons and the four SetButtonText calls: the captions are sent even when there are no
  // buttons, and no layout call comes before them.
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0], "SetButtons(int 0)");
}

}  // namespace
