/*
 * Fires movie calls at a loaded menu screen and checks where they end up: in the items of the
 * current page, in its back action, in the sound manager or in the intro and outro state. The
 * fixture loads the screen without a page, so a test that needs one sets it first. Calls the other
 * way, from the screen to the movie, are counted in the recording movie's log.
 */
#include "game/ui/HJMenuInterface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/string/NameHash.h"
#include "engine/ui/ScaleformSystem.h"
#include "game/sound/SoundManager.h"
#include "platform/uikit/Kit.h"
#include "platform/uikit/RecordingMovie.h"

namespace {

class TestPage : public FrontEndPage_c {
 public:
  TestPage() : FrontEndPage_c(nullptr) {
    // Two items share a name and differ in instance number, so a call has to pick one of them by
    // its argument.
    for (std::int32_t instance : {0, 3}) {
      AddItem(qvl::hashString("StartGame"), instance, "start",
              [this](std::uint32_t, double value) { activated.push_back(value); });
    }
  }
  void OnEnter() override {}
  void OnLeave() override {}
  void OnBack() override { ++backs; }
  std::vector<double> activated;
  int backs = 0;
};

class HJMenuInterfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    uikit::RecordingMovie::RegisterAt(m_registry, HJMenuInterface::kMoviePath,
                                      [this](uikit::RecordingMovie& movie) { m_movie = &movie; });
    m_ui = qvl::ScaleformSystem_c::Create(new uikit::Kit(m_registry));
    m_handle = m_ui->CreateInterface("MenuUnderTest", &m_menu);
    ASSERT_TRUE(m_menu->Load(nullptr));
    m_sounds = SoundManager_c::Create();
  }
  void TearDown() override {
    SoundManager_c::Destroy();
    m_ui->ReleaseHandle(m_handle);
    delete m_ui;
  }
  int Invoked(const char* method) const {
    int count = 0;
    for (const auto& entry : m_movie->GetLog()) count += entry.name == method;
    return count;
  }

  uikit::MovieRegistry m_registry;
  uikit::RecordingMovie* m_movie = nullptr;
  qvl::ScaleformSystem_c* m_ui = nullptr;
  HJMenuInterface* m_menu = nullptr;
  std::uint32_t m_handle = 0;
  SoundManager_c* m_sounds = nullptr;
  TestPage m_page;
};

TEST_F(HJMenuInterfaceTest, AnUnknownCallActivatesThePageItemOfItsNameOnlyWithAPage) {
  m_movie->Fire("StartGame", {uikit::Value(3)});  // no page: nothing
  m_menu->SetPage(0x1234, &m_page);
  m_movie->Fire("StartGame", {uikit::Value(3)});
  m_movie->Fire("StartGame", {uikit::Value("three")});
  m_movie->Fire("NoSuchItem");
  // Four calls leave two entries: the first had no page, 3 reached instance 3, the text three
  // counted as 0 and reached instance 0, and the unknown name was ignored.
  EXPECT_EQ(m_page.activated, (std::vector<double>{3, 0}));
  m_movie->Fire("PAGE_BACK");
  EXPECT_EQ(m_page.backs, 1);
}

TEST_F(HJMenuInterfaceTest, TheBackClickIsSilentOnlyOnTheMainMenu) {
  const std::uint32_t back = qvl::hashString("Back");
  m_menu->SetPage(HJMenuInterface::kMainMenuPage, &m_page);
  m_movie->Fire("PLAY_AUDIO", {uikit::Value("Back")});
  EXPECT_EQ(m_sounds->GetPlayCount(), 0);
  m_movie->Fire("PLAY_AUDIO", {uikit::Value("Select")});
  EXPECT_EQ(m_sounds->GetLastEffectId(), qvl::hashString("Select"));
  m_menu->SetPage(0x1234, &m_page);
  m_movie->Fire("PLAY_AUDIO", {uikit::Value("Back")});
  // Select counted as the first sound and this Back as the second, so the Back on the main menu
  // added nothing.
  EXPECT_EQ(m_sounds->GetPlayCount(), 2);
  EXPECT_EQ(m_sounds->GetLastEffectId(), back);
}

TEST_F(HJMenuInterfaceTest, TheIntroAndOutroFollowTheMovieAndAFinishedOutroIsNotPlayedAgain) {
  // A loaded screen starts as if its intro were over although none was played, which the single
  // intro counted at the end confirms.
  EXPECT_EQ(m_menu->GetIntroOutroState(), HJMenuInterface::kIntroFinished);
  m_menu->PlayInterfaceIntro();
  EXPECT_EQ(m_menu->GetIntroOutroState(), HJMenuInterface::kIntroPlaying);
  m_movie->Fire("IntroDone");
  EXPECT_EQ(m_menu->GetIntroOutroState(), HJMenuInterface::kIntroFinished);
  m_menu->PlayInterfaceOutro();
  EXPECT_EQ(m_menu->GetIntroOutroState(), HJMenuInterface::kOutroPlaying);
  m_movie->Fire("OutroDone");
  EXPECT_EQ(m_menu->GetIntroOutroState(), HJMenuInterface::kOutroFinished);
  // Ignored, because the outro has already finished; the count below would otherwise be 2.
  m_menu->PlayInterfaceOutro();
  EXPECT_EQ(Invoked("PlayInterfaceIntro"), 1);
  EXPECT_EQ(Invoked("PlayInterfaceOutro"), 1);
}

TEST_F(HJMenuInterfaceTest, TheMenuKeysAreMappedForTheMovie) {
  const std::uint32_t map[][2] = {{28, 1003}, {29, 1004}, {30, 1005}, {31, 1006}, {36, 1001},
                                  {37, 1002}, {43, 1003}, {44, 1004}, {45, 1005}, {46, 1006}};
  for (const auto& entry : map)
    EXPECT_EQ(m_menu->GetInput().GetMapping(4, static_cast<int>(entry[0])), entry[1]) << entry[0];
  // A key without a mapping gives 0. Two keys can share a code in the table above, as 28 and 43
  // both give 1003.
  EXPECT_EQ(m_menu->GetInput().GetMapping(4, 39), 0u);
  EXPECT_EQ(m_menu->GetInput().GetHitTestMode(), 4);
}

}  // namespace
