/*
 * Runs the screen movies in a UI system whose time the tests advance by hand, and checks the menu
 * stage's fades and the processing screen's methods. The fixture registers the movies and builds
 * the system on that registry. A test then creates an interface by name, loads it and releases its
 * handle before the system is deleted.
 */
#include "game/ui/movies/ScreenMovies.h"

#include <gtest/gtest.h>

#include "engine/ui/ScaleformSystem.h"
#include "game/ui/HJMenuInterface.h"
#include "game/ui/hud/ProcessingScreenInterface.h"
#include "platform/uikit/Kit.h"

namespace {

class ScreenMoviesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerScreenMovies(m_registry);
    m_ui = qvl::ScaleformSystem_c::Create(new uikit::Kit(m_registry));
  }
  // The system goes here, while the registry, a member, is still alive.
  void TearDown() override { delete m_ui; }
  void Frames(int count, float seconds) {
    for (int i = 0; i < count; ++i) m_ui->Update(seconds);
  }

  uikit::MovieRegistry m_registry;
  qvl::ScaleformSystem_c* m_ui = nullptr;
};

TEST_F(ScreenMoviesTest, TheMenuStageFadesInAndOutInAQuarterOfASecond) {
  HJMenuInterface* menu = nullptr;
  const std::uint32_t handle = m_ui->CreateInterface("MenuStage", &menu);
  ASSERT_TRUE(menu->Load(nullptr));
  Frames(1, 0.016f);  // the first frame
  menu->PlayInterfaceIntro();
  // The fade lasts a quarter of a second: after 2 x 0.1 = 0.2 s it is still playing, and the third
  // step, at 0.3 s, passes the end.
  Frames(2, 0.1f);
  EXPECT_EQ(menu->GetIntroOutroState(), HJMenuInterface::kIntroPlaying);
  Frames(1, 0.1f);
  EXPECT_EQ(menu->GetIntroOutroState(), HJMenuInterface::kIntroFinished);
  menu->PlayInterfaceOutro();
  Frames(3, 0.1f);
  EXPECT_EQ(menu->GetIntroOutroState(), HJMenuInterface::kOutroFinished);
  m_ui->ReleaseHandle(handle);
}

TEST_F(ScreenMoviesTest, TheProcessingScreenLoadsItsMovieAndAnswersItsMethods) {
  ProcessingScreenInterface_c* screen = nullptr;
  const std::uint32_t handle = m_ui->CreateInterface("QVLProcessingScreen", &screen);
  ASSERT_TRUE(screen->Load(nullptr));
  screen->SetBarActive(true);
  EXPECT_TRUE(screen->Call("SetLoadBar", {uikit::Value(0.6)}));
  EXPECT_TRUE(screen->Call("EnableDeliberatingString", {uikit::Value(false)}));
  EXPECT_TRUE(screen->IsVisible());
  m_ui->ReleaseHandle(handle);
}

}  // namespace
