/*
 * Drives the manual screen with a page that keeps a section number, and reads from the movie's log
 * what each build sent. A selected option reaches the page as a step or as going back; after a
 * step, the next refresh builds the screen with the name of the new section, sent twice with a
 * position value each time.
 */
#include "game/ui/menus/GameManualInterface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ScaleformSystem.h"
#include "game/ui/MenuPage.h"
#include "game/ui/menus/ManualTarget.h"
#include "platform/uikit/Kit.h"
#include "platform/uikit/RecordingMovie.h"

namespace {

using uikit::Value;

// A manual page that wraps its steps over the six pages, as the front
// end's does.
class ManualPage : public MenuPage_c, public ManualTarget_c {
 public:
  ManualPage() : MenuPage_c(nullptr) {}
  void OnEnter() override {}
  void OnLeave() override {}
  void OnBack() override { ++backs; }
  std::int32_t GetSection() const override { return section; }
  // The remainder of a negative number is negative in C++, hence the added 6: from section 0 a
  // step of -1 gives -1, then 5, and from 5 a step of 1 gives 0.
  void StepSection(std::int32_t step) override { section = ((section + step) % 6 + 6) % 6; }
  std::int32_t section = 0;
  int backs = 0;
};

class GameManualInterfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    uikit::RecordingMovie::RegisterAt(m_registry, GameManualInterface::kMoviePath,
                                      [this](uikit::RecordingMovie& movie) { m_movie = &movie; });
    m_ui = qvl::ScaleformSystem_c::Create(new uikit::Kit(m_registry));
    m_handle = m_ui->CreateInterface(GameManualInterface::kInterfaceName, &m_screen);
    ASSERT_TRUE(m_screen->Load(nullptr));
  }
  void TearDown() override {
    m_ui->ReleaseHandle(m_handle);
    delete m_ui;
  }
  // The page names and positions the builds sent.
  std::vector<std::string> Built() {
    std::vector<std::string> built;
    for (const auto& entry : m_movie->GetLog())
      if (entry.name == "buildScreen") built.push_back(entry.args[1].GetString() + " " + entry.args[2].Describe());
    // Clearing the log makes each call return only the builds since the one before.
    m_movie->ClearLog();
    return built;
  }

  uikit::MovieRegistry m_registry;
  uikit::RecordingMovie* m_movie = nullptr;
  qvl::ScaleformSystem_c* m_ui = nullptr;
  GameManualInterface* m_screen = nullptr;
  std::uint32_t m_handle = 0;
  ManualPage m_page;
};

TEST_F(GameManualInterfaceTest, EachBuildSendsThePageTwiceAndTheStepsWrapBothWays) {
  m_screen->BindPage(0x383BFE78u, &m_page);
  EXPECT_EQ(Built(), (std::vector<std::string>{"intro int 0", "intro int -1"}));
  m_movie->Fire("OPTION_SELECTED", {Value(2)});
  // The option alone sends no build; otherwise Built would return more than the two entries of
  // this refresh.
  m_screen->RefreshPage();
  EXPECT_EQ(Built(), (std::vector<std::string>{"scoring int 0", "scoring int 1"}));
  m_movie->Fire("OPTION_SELECTED", {Value(1)});
  m_screen->RefreshPage();
  EXPECT_EQ(Built(), (std::vector<std::string>{"intro int 0", "intro int -1"}));
  // Set directly, past the wrap, to get a section outside 0 to 5, for which the screen sends the
  // name dummy.
  m_page.section = 7;
  m_screen->RefreshPage();
  EXPECT_EQ(Built(), (std::vector<std::string>{"dummy int 0", "dummy int 0"}));
  m_movie->Fire("OPTION_SELECTED", {Value(0)});
  EXPECT_EQ(m_page.backs, 1);
}

}  // namespace
