#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/platform/gfx/support/Screenshot.h"
#include "tests/platform/gfx/support/SystemLeaks.h"
#include "tools/vorsk-view/ViewScene.h"
#include "tools/vorsk-view/Viewer.h"

namespace {

// The first frame of each scene at the viewer's default size, as
// `vorsk-view SCENE [--OPTION] --png` draws it for the golden.
class ViewGoldenTest : public testing::TestWithParam<const char*> {};

// The scene of a golden named SCENE or SCENE-OPTION, made as vorsk-view makes
// it for `vorsk-view SCENE --OPTION` (`vorsk-view screens --screen OPTION`
// for the screens scene); null for an option the viewer lacks.
std::unique_ptr<vorsk_view::ViewScene_c> makeGoldenScene(const std::string& golden) {
  const std::size_t dash = golden.find('-');
  const std::string option = dash == std::string::npos ? "" : golden.substr(dash + 1);
  const std::string scene = golden.substr(0, dash);
  if (scene == "screens") {
    return vorsk_view::MakeScene(scene, false, false, vorsk_view::Framing_e::kArena, option);
  }
  if (option.empty()) return vorsk_view::MakeScene(scene, false);
  if (option == "deferred") return vorsk_view::MakeScene(scene, false, true);
  if (option == "effects") {
    return vorsk_view::MakeScene(scene, false, false, vorsk_view::Framing_e::kEffects);
  }
  if (option == "slice") {
    return vorsk_view::MakeScene(scene, false, false, vorsk_view::Framing_e::kSlice);
  }
  return nullptr;
}

TEST_P(ViewGoldenTest, TheSceneMatchesItsGolden) {
  const std::string name = GetParam();
  std::string error;
  vorsk_view::Viewer_c viewer;
  if (!viewer.Open(VORSK_BINARY_DIR "/packdata", 960, 544, false, error)) {
    GTEST_SKIP() << "no OpenGL window can be made here: " << error;
  }
  std::unique_ptr<vorsk_view::ViewScene_c> scene = makeGoldenScene(name);
  ASSERT_NE(scene, nullptr);
  ASSERT_TRUE(scene->Load(error)) << error;
  viewer.RenderFrame(*scene, 0.0f);

  screenshot::Image_s actual;
  std::vector<std::uint8_t> bgra;
  ASSERT_TRUE(viewer.ReadBack(actual.width, actual.height, bgra));
  actual.pixels.resize(bgra.size() / 4);
  std::memcpy(actual.pixels.data(), bgra.data(), bgra.size());

  screenshot::Image_s golden;
  ASSERT_TRUE(screenshot::ReadPng(VORSK_SOURCE_DIR "/tests/fixtures/gfx/golden/" + name + ".png",
                                  golden, error))
      << error;
  const std::string difference = screenshot::CompareGolden("view-" + name, actual, golden);
  EXPECT_TRUE(difference.empty()) << name << ": " << difference;
}

INSTANTIATE_TEST_SUITE_P(Scenes, ViewGoldenTest,
                         testing::Values("2d", "hud", "arena", "arena-deferred", "materials",
                                         "units", "units-deferred", "units-effects", "units-slice",
                                         "screens-main-menu", "screens-confirm", "screens-eula",
                                         "screens-basic-text", "screens-skirmish-settings",
                                         "screens-create-game", "screens-teams",
                                         "screens-results", "screens-stats", "screens-text-entry",
                                         "screens-options", "screens-credits",
                                         "screens-replay-list", "screens-manual", "screens-pause",
                                         "screens-viewport", "screens-wait-bar", "screens-profile",
                                         "screens-active-games"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
