/*
 * Renders single frames of ArenaView_c on the null device and compares the order of the passes
 * with a fixed list. Each test builds a 320 by 240 view, forward or deferred, sets the camera,
 * renders once and calls passes, which turns the recorded commands into names.
 */
#include "tools/vorsk-view/ArenaView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/Camera.h"
#include "engine/graphics/RenderTarget.h"
#include "tests/engine/graphics/NullGraphics.h"
#include "tests/engine/graphics/support/FramePasses.h"

namespace vorsk_view {
namespace {

class ArenaViewTest : public ::testing::Test {
 protected:
  // The frame's markers, with the bindings of the view's own targets and of
  // the back buffer.
  std::vector<std::string> passes(const ArenaView_c& view) {
    // Targets are matched by pointer, so the reading is made from the view under test after it has
    // built its targets.
    qvl::FramePassReading_s reading;
    reading.targets = {{view.GetMainTarget(), "Main"},
                       {view.GetAlbedoTarget(), "Albedos"},
                       {view.GetLightingTarget(), "Lighting"}};
    return qvl::framePasses(*systems.recorder, reading);
  }

  qvl::NullGraphics systems;
  qvl::Camera_c camera;
};

TEST_F(ArenaViewTest, AForwardFrameResolvesTheSceneBeforeTheGlowAndCompositesToTheBackBuffer) {
  ArenaView_c view(false, 320, 240);
  ASSERT_NE(view.GetMainTarget(), nullptr);
  view.SetCamera(camera.GetView());
  view.RenderFrame();
  // The two blurs appear twice: the first pair follows the shadow map, the second follows the
  // downsample and belongs to the glow.
  EXPECT_EQ(passes(view),
            (std::vector<std::string>{"Dynamic Shadow Map", "Horizontal blur", "Vertical blur",
                                      "into Main", "Scene render", "Resolve", "Downsample",
                                      "Horizontal blur", "Vertical blur", "into back buffer",
                                      "Composite"}));
}

TEST_F(ArenaViewTest, AForwardFrameWithoutMultisamplingReadsMainWithoutAResolve) {
  // This comes before the view is built because the constructor makes the targets, and the setting
  // must be in force by then.
  systems.device->SetMultiSampleSupported(2, false);
  ArenaView_c view(false, 320, 240);
  ASSERT_NE(view.GetMainTarget(), nullptr);
  // Main needs a texture of its own here, since later passes read it directly. The expected list
  // is the forward one without "Resolve".
  ASSERT_NE(view.GetMainTarget()->GetTexture(), nullptr);
  view.SetCamera(camera.GetView());
  view.RenderFrame();
  EXPECT_EQ(passes(view),
            (std::vector<std::string>{"Dynamic Shadow Map", "Horizontal blur", "Vertical blur",
                                      "into Main", "Scene render", "Downsample",
                                      "Horizontal blur", "Vertical blur", "into back buffer",
                                      "Composite"}));
}

TEST_F(ArenaViewTest, ADeferredFrameLightsAndCompositesInsideTheScenePass) {
  ArenaView_c view(true, 320, 240);
  ASSERT_NE(view.GetLightingTarget(), nullptr);
  view.SetCamera(camera.GetView());
  view.RenderFrame();
  // Main is bound only after the lighting, and the transparent pass follows the deferred
  // composite, so transparent surfaces are drawn over the lit scene. No resolve or shadow map pass
  // is expected.
  EXPECT_EQ(passes(view),
            (std::vector<std::string>{"into Albedos", "Scene render", "into Lighting", "Lighting",
                                      "into Main", "Deferred composite", "Transparent pass",
                                      "Downsample", "Horizontal blur", "Vertical blur",
                                      "into back buffer", "Composite"}));
}

}  // namespace
}  // namespace vorsk_view
