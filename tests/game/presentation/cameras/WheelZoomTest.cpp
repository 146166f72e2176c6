/*
 * Moves the mouse wheel over a running render view and checks the camera's distance and the
 * tutorial events that follow. The value goes from the input system's mouse through the view's
 * update to the top-down camera, which reports the zoom to the hook. A pause, an open message or
 * the map preview stops it on the way.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/input/DXInputSystem.h"
#include "engine/input/Mouse.h"
#include "game/presentation/cameras/CameraTutorialHook.h"
#include "game/presentation/cameras/GameCameraControllers.h"
#include "game/presentation/cameras/GameCameras.h"
#include "game/presentation/cameras/TopDownCameraController.h"
#include "game/presentation/scene/GameRenderView.h"
#include "platform/input/NullInput.h"
#include "tests/engine/graphics/NullGraphics.h"
#include "tests/game/support/CombatWorldTestSupport.h"

namespace {

// The tutorial events in the order they came, global because the hook captures nothing.
std::vector<int> g_events;

// The render view's wheel zoom over a top-down camera, with the match's
// pause menu, in-game messages and map preview.
class WheelZoomTest : public CombatWorldTest {
 protected:
  void SetUp() override {
    CombatWorldTest::SetUp();
    manager->setGameZone(addTrigger("GameZone", 0.0f, 0.0f, 1000.0f, 1000.0f));
    input.reset(qvl::DXInputSystem_c::Create(new input::NullInput()));
    view = std::make_unique<GameRenderView_c>();
    view->Init(true);
    auto cameras = std::make_unique<GameCameras_c>();
    // Kept as a plain pointer to read the distance; the cameras own it from the next line on.
    camera = new TopDownCameraController_c();
    cameras->SetController(camera);
    view->SetCameras(std::move(cameras));
    g_events.clear();
    setCameraTutorialHook([](int type) { g_events.push_back(type); });
  }
  void TearDown() override {
    // The hook goes first, so nothing that happens during the tear-down is recorded.
    setCameraTutorialHook(nullptr);
    view.reset();
    input.reset();
    CombatWorldTest::TearDown();
  }
  // One frame with the wheel moved (30 a notch).
  void frameWithWheel(float wheel) {
    input->mouse->wheel = wheel;
    view->Update(0.016f, 0.0f);
  }

  qvl::NullGraphics graphics;
  std::unique_ptr<qvl::DXInputSystem_c> input;
  std::unique_ptr<GameRenderView_c> view;
  TopDownCameraController_c* camera = nullptr;  // owned by the view's cameras
};

TEST_F(WheelZoomTest, TheWheelZoomsAndTellsTheTutorialUnlessTheMatchHoldsIt) {
  const float widest = camera->GetMaximumDistance();
  // A wheel movement m zooms by 2 m: the distance changes by -0.4 m.
  frameWithWheel(50.0f);
  // 50 brings the camera 20 closer. Starting at the widest distance, the wheel has to move inwards
  // first, or the limit would hide the change.
  EXPECT_FLOAT_EQ(camera->GetDistance(), widest - 0.4f * 50.0f);
  frameWithWheel(-25.0f);
  // -25 gives back 10, which leaves 20 - 10 = 10, or 0.4 x 25.
  EXPECT_FLOAT_EQ(camera->GetDistance(), widest - 0.4f * 25.0f);
  // A wheel at rest must not report a zoom, so two events remain.
  frameWithWheel(0.0f);
  EXPECT_EQ(g_events, (std::vector<int>{kCameraZoomedIn, kCameraZoomedOut}));

  // One reason at a time, so each must hold the wheel by itself.
  const struct {
    bool pause;
    int openMessages;
    bool mapPreview;
  } held[] = {{true, 0, false}, {false, 1, false}, {false, 0, true}};
  for (const auto& hold : held) {
    manager->inGamePause = hold.pause;
    manager->openIMCount = hold.openMessages;
    manager->isInMapPreview = hold.mapPreview;
    frameWithWheel(50.0f);
    // The distance is still that of the last free movement.
    EXPECT_FLOAT_EQ(camera->GetDistance(), widest - 0.4f * 25.0f)
        << hold.pause << hold.openMessages << hold.mapPreview;
  }
  // A held wheel tells the tutorial nothing either.
  EXPECT_EQ(g_events.size(), 2u);
  manager->inGamePause = false;
  manager->openIMCount = 0;
  manager->isInMapPreview = false;
}

}  // namespace
