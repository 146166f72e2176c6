#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/vorsk-view/ViewScene.h"
#include "tools/vorsk-view/Viewer.h"

namespace {

// The soldiers of the units scene follow the frame times alone: two runs
// over the same frames end in the same image, and by then they have moved
// from where the first frame showed them.
TEST(UnitsSceneTest, TheSoldiersMoveTheSameWayInEveryRun) {
  std::string error;
  vorsk_view::Viewer_c viewer;
  if (!viewer.Open(VORSK_BINARY_DIR "/packdata", 480, 272, false, error)) {
    GTEST_SKIP() << "no OpenGL window can be made here: " << error;
  }
  const auto lastFrame = [&](int frames, std::vector<std::uint8_t>& image) {
    std::unique_ptr<vorsk_view::ViewScene_c> scene = vorsk_view::MakeScene("units", false);
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(scene->Load(error)) << error;
    for (int frame = 0; frame < frames; ++frame) {
      viewer.RenderFrame(*scene, static_cast<float>(frame) / 30.0f);
    }
    int width = 0;
    int height = 0;
    ASSERT_TRUE(viewer.ReadBack(width, height, image));
  };
  std::vector<std::uint8_t> first, later, again;
  lastFrame(1, first);
  lastFrame(10, later);
  lastFrame(10, again);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(later, again);
  EXPECT_NE(first, later);
}

}  // namespace
