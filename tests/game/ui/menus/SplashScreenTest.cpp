/*
 * Checks the splash screen in two ways. With a recording movie, it counts which calls each load
 * and the following updates send. With the real screen movies, it plays frames until the finished
 * movie takes the screen out of both the UI system and the layer manager. Each test builds its own
 * UI system, and the fixture tears it down after the layer manager.
 */
#include "game/ui/menus/SplashScreen.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/ScaleformSystem.h"
#include "game/ui/InterfaceLayerManager.h"
#include "game/ui/movies/ScreenMovies.h"
#include "platform/uikit/Event.h"
#include "platform/uikit/Kit.h"
#include "platform/uikit/RecordingMovie.h"

namespace {

class SplashScreenTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The layers refer to interfaces by handles of the UI system, so they go first.
    destroyInterfaceLayerManager();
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
};

TEST_F(SplashScreenTest, EachLoadSendsTheDelayAndThenTheSystemsReadyOnce) {
  uikit::RecordingMovie::RegisterAt(m_registry, SplashScreen::kMoviePath,
                                    [this](uikit::RecordingMovie& movie) { m_movie = &movie; });
  m_ui = qvl::ScaleformSystem_c::Create(new uikit::Kit(m_registry));
  SplashScreen* splash = nullptr;
  const std::uint32_t handle = m_ui->CreateInterface(SplashScreen::kInterfaceName, &splash);
  for (int load = 0; load < 2; ++load) {
    ASSERT_TRUE(splash->Load(nullptr));
    // The log is not cleared between the loads, so a count of 1 in the second round also shows
    // that a load starts with an empty log.
    ASSERT_EQ(Invoked("SetAutosaveDelay"), 1);
    for (const auto& entry : m_movie->GetLog()) {
      if (entry.name == "SetAutosaveDelay") {
        EXPECT_EQ(entry.args.at(0), uikit::Value(3.0));
      }
    }
    EXPECT_EQ(Invoked("onSystemsReady"), 0);
    m_ui->Update(0.016f);
    // The second update shows that the ready call is not repeated.
    m_ui->Update(0.016f);
    EXPECT_EQ(Invoked("onSystemsReady"), 1) << load;
    splash->Unload();
  }
  EXPECT_EQ(splash->GetInput().GetMapping(4, 9), 1025u);
  EXPECT_EQ(splash->GetInput().GetMapping(4, 36), 0u);  // no menu keys
  m_ui->ReleaseHandle(handle);
}

TEST_F(SplashScreenTest, TheFinishedMovieUnloadsTheScreenWhichLeavesTheLayers) {
  registerScreenMovies(m_registry);
  m_ui = qvl::ScaleformSystem_c::Create(new uikit::Kit(m_registry));
  SplashScreen* splash = nullptr;
  const std::uint32_t handle = m_ui->CreateInterface(SplashScreen::kInterfaceName, &splash);
  ASSERT_TRUE(splash->Load(nullptr));
  getInterfaceLayerManager()->SetLayer(handle, 1024);
  // Only the layers and the UI system keep it: the creator lets go.
  m_ui->ReleaseHandle(handle);
  ASSERT_EQ(m_ui->GetInterface(handle, false), splash);
  const int before = m_ui->GetInterfaceCount();
  // The movie asks the player to start once its notice has shown; Enter
  // then finishes it.
  for (int frame = 0; frame < 200 && m_ui->GetInterface(handle, false); ++frame) {
    // At 0.05 seconds a frame the limit of 200 frames is 10 seconds. Enter is sent on every tenth
    // frame, so the test need not know when the notice ends. The interface is looked up again
    // after the update, because that update may have destroyed the screen and left the pointer
    // dangling.
    m_ui->Update(0.05f);
    if (m_ui->GetInterface(handle, false) && frame % 10 == 9)
      splash->GetMovie()->HandleEvent(uikit::Event::Key(uikit::Event::kKeyDown, 13));
  }
  // Running out of frames shows up here, as the interface would still be found.
  EXPECT_EQ(m_ui->GetInterface(handle, false), nullptr);
  EXPECT_EQ(m_ui->GetInterfaceCount(), before - 1);
  EXPECT_TRUE(getInterfaceLayerManager()->GetDrawOrder().empty());
}

}  // namespace
