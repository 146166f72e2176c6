/*
 * Follows the intro camera from its start to the hand-over to the top-down camera, together with
 * the visual style that starts along with it. The fixture builds a render view with real cameras
 * and a small style whose effects merely count their creation and end. A frame of the view
 * finishes the intro, and PollIntroCamera then removes it and installs the top-down camera. Other
 * tests cover restarting it, the map preview, which cuts instead of blending, and a match cleared
 * half-way.
 */
#include "game/presentation/cameras/IntroCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/graphics/VfxInstance.h"
#include "engine/graphics/VisualEffects.h"
#include "game/presentation/cameras/CameraNode.h"
#include "game/presentation/cameras/GameCameras.h"
#include "game/presentation/cameras/TopDownCameraController.h"
#include "game/presentation/scene/GameRenderView.h"
#include "game/presentation/styles/VisualStyles.h"
#include "tests/engine/graphics/NullGraphics.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

// Counts of style effects made and killed, shared by the effect objects and the tests. SetUp sets
// them back to zero.
int g_spawned = 0;
int g_killed = 0;

class StyleEffect : public qvl::VfxInstance_c {
 public:
  StyleEffect() { ++g_spawned; }
  void OnRelease() override {}
  void OnKill() override { ++g_killed; }
};

// Returns a counting effect for each kind of element, so no meshes or textures are needed.
class CountedEffects : public StyleElementEffects_c {
 public:
  qvl::VfxInstance_c* CreateSkyDome(const char*) override { return new StyleEffect; }
  qvl::VfxInstance_c* CreateWalls(const float[3][3]) override { return new StyleEffect; }
  qvl::VfxInstance_c* CreatePlinth(const StyleMeshItem_s&) override { return new StyleEffect; }
  qvl::VfxInstance_c* CreateZoneDisplay() override { return new StyleEffect; }
};

class IntroCameraTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    manager->setGameZone(addTrigger("GameZone", 0.0f, 0.0f, 1000.0f, 1000.0f));
    // The graphics systems come first, then the effect system, then the view that uses both.
    systems = std::make_unique<qvl::NullGraphics>();
    effects = qvl::CreateVisualEffects(nullptr);
    view = std::make_unique<GameRenderView_c>();
    auto owned = std::make_unique<GameCameras_c>();
    // The view takes ownership; this pointer stays valid until TearDown resets the view.
    cameras = owned.get();
    view->SetCameras(std::move(owned));
    auto styles = std::make_unique<VisualStyles_c>(std::make_unique<CountedEffects>());
    // The style has two elements, hence the count of 2 in the tests.
    styles->LoadText(
        "<Styles><Style Name=\"Halvane\"><Atmosphere/><Elements>"
        "<Element Type=\"WallGlass\"/><Element Type=\"Triggers\"/>"
        "</Elements></Style></Styles>",
        "styles.xml");
    view->SetStyles(std::move(styles));
    g_spawned = 0;
    g_killed = 0;
  }
  void TearDown() override {
    // Reverse order of SetUp: the view holds the styles, whose effects must end while the effect
    // system still exists.
    view.reset();
    delete effects;
    systems.reset();
    MatchTest::TearDown();
  }
  // One frame of the view: the intro camera's step, the softened values
  // (the intro camera among them), the cameras and the styles.
  void frame() { view->Update(0.03f, 0.0f); }

  std::unique_ptr<qvl::NullGraphics> systems;
  qvl::VisualEffects_c* effects = nullptr;
  std::unique_ptr<GameRenderView_c> view;
  GameCameras_c* cameras = nullptr;
};

TEST_F(IntroCameraTest, AThousandSquareZoneIsFramedFromItsRadius) {
  IntroCamera_c intro(*cameras);
  // The box runs from (0, 0, 0) to (1000, 100, 1000).
  EXPECT_NEAR(intro.GetRadius(), std::sqrt(500.0f * 500.0f + 50.0f * 50.0f + 500.0f * 500.0f),
              1e-2f);
  EXPECT_NEAR(intro.GetRadius(), 708.9f, 0.05f);
  // About 1.9 times the radius. The target is the middle of the box, so its height is 50.
  EXPECT_NEAR(intro.GetController()->GetDistance(), 1347.0f, 0.5f);
  EXPECT_FLOAT_EQ(intro.GetController()->GetTarget().x, 500.0f);
  EXPECT_FLOAT_EQ(intro.GetController()->GetTarget().y, 50.0f);
  // Making the intro camera is enough to put its controller in charge.
  EXPECT_EQ(cameras->GetController(), intro.GetController());
}

TEST_F(IntroCameraTest, TheFirstUpdateFinishesItAndThePollHandsOverToTheTopDownCamera) {
  view->RestartIntroCamera();
  EXPECT_EQ(view->GetVisualStyleNameHash(), qvl::HashedName_c("Halvane").Hash());
  ASSERT_TRUE(cameras->HasIntroCamera());
  EXPECT_FALSE(cameras->IsIntroCameraFinished());
  // Nothing has been updated yet, so the poll must leave the intro running.
  EXPECT_FALSE(view->PollIntroCamera());
  frame();
  EXPECT_TRUE(cameras->IsIntroCameraFinished());
  // The style's elements, due at 0, fired with that frame's style update.
  EXPECT_EQ(g_spawned, 2);
  EXPECT_TRUE(view->PollIntroCamera());
  EXPECT_FALSE(cameras->HasIntroCamera());
  // The hand-over must not fire the style's elements a second time.
  EXPECT_EQ(g_spawned, 2);
  ASSERT_NE(asTopDownCameraController(cameras->GetController()), nullptr);
  // The top-down camera blends in over a second.
  ASSERT_NE(cameras->GetManager().GetRoot(), nullptr);
  EXPECT_TRUE(cameras->GetManager().GetRoot()->IsBlend());
  // 40 x 0.03 = 1.2 seconds, enough to finish the blend of one second.
  for (int i = 0; i < 40; ++i) cameras->Update(0.03f);
  EXPECT_FALSE(cameras->GetManager().GetRoot()->IsBlend());
}

TEST_F(IntroCameraTest, StartSpinningMakesItAgain) {
  cameras->UpdateIntroCamera(true);
  ASSERT_TRUE(cameras->HasIntroCamera());
  frame();
  // The poll removes the finished intro, so the next call has to make a new one.
  EXPECT_TRUE(view->PollIntroCamera());
  cameras->UpdateIntroCamera(true);
  EXPECT_TRUE(cameras->HasIntroCamera());
  // Without the setting a finished one ends.
  cameras->GetIntroCamera()->Skip();
  // With false a finished intro is removed and no other takes its place.
  cameras->UpdateIntroCamera(false);
  EXPECT_FALSE(cameras->HasIntroCamera());
}

TEST_F(IntroCameraTest, TheMapPreviewCutsToTheTopDownCamera) {
  manager->isInMapPreview = true;
  view->RestartIntroCamera();
  // The intro's controller never became the camera.
  EXPECT_EQ(cameras->GetController(), nullptr);
  // No frame has run here: skipping marks the intro as finished, so the very next poll hands over.
  view->SkipIntroCamera();
  EXPECT_TRUE(view->PollIntroCamera());
  ASSERT_NE(asTopDownCameraController(cameras->GetController()), nullptr);
  EXPECT_FALSE(cameras->GetManager().GetRoot()->IsBlend());
}

TEST_F(IntroCameraTest, ClearingTheMatchEndsTheIntroAndTheStyle) {
  view->RestartIntroCamera();
  // Clearing the match reaches the view without a call from the test. No frame has run, so the
  // elements have not fired before this point.
  manager->clearMatch(0);
  EXPECT_FALSE(cameras->HasIntroCamera());
  // A hash of 0 means that no style is active.
  EXPECT_EQ(view->GetVisualStyleNameHash(), 0u);
  // The elements fired on the way out and ended with the style.
  EXPECT_EQ(g_spawned, 2);
  EXPECT_EQ(g_killed, 2);
}

}  // namespace
