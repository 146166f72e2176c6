/*
 * Renders each named scene once at time 0 and compares the picture with a stored PNG. The test
 * parameter drives everything: makeGoldenScene splits it into a scene and an option and sets the
 * window size, and the same name picks the golden file. The viewer then opens its window, the
 * scene loads, one frame is drawn, and its pixels are read back for the comparison.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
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
// for the screens scene, `vorsk-view SCENE --size WxH` for an option WxH);
// null for an option the viewer lacks.
std::unique_ptr<vorsk_view::ViewScene_c> makeGoldenScene(const std::string& golden, int& width,
                                                         int& height) {
  // Only the first dash splits the name, so "screens-main-menu" gives the scene "screens" and the
  // option "main-menu". Without a dash, npos makes the substr below take the whole name.
  const std::size_t dash = golden.find('-');
  const std::string option = dash == std::string::npos ? "" : golden.substr(dash + 1);
  const std::string scene = golden.substr(0, dash);
  width = 960;
  height = 544;
  // Screens come first because their options are screen names, which would otherwise reach the
  // final return and give null.
  if (scene == "screens") {
    return vorsk_view::MakeScene(scene, false, false, vorsk_view::Framing_e::kArena, option);
  }
  // The %c catches anything after the height: "1280x720" converts two values and is taken as a
  // size, while "1280x720a" converts three and is not. An empty option or a word such as
  // "deferred" converts nothing and leaves the default size as it was.
  char rest = 0;
  if (std::sscanf(option.c_str(), "%dx%d%c", &width, &height, &rest) == 2) {
    return vorsk_view::MakeScene(scene, false);
  }
  if (option.empty()) return vorsk_view::MakeScene(scene, false);
  if (option == "text") {
    return vorsk_view::MakeScene(scene, false, false, vorsk_view::Framing_e::kArena, "main-menu",
                                 true);
  }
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
  int width = 0;
  int height = 0;
  // The scene goes before the viewer, as in vorsk-view.
  vorsk_view::Viewer_c viewer;
  // The name has to be resolved before Open because it decides the window's width and height. Load
  // waits until the window is open.
  std::unique_ptr<vorsk_view::ViewScene_c> scene = makeGoldenScene(name, width, height);
  ASSERT_NE(scene, nullptr);
  // A machine without a usable OpenGL window skips the test instead of failing it.
  if (!viewer.Open(VORSK_BINARY_DIR "/packdata", width, height, false, error)) {
    GTEST_SKIP() << "no OpenGL window can be made here: " << error;
  }
  ASSERT_TRUE(scene->Load(error)) << error;
  viewer.RenderFrame(*scene, 0.0f);

  screenshot::Image_s actual;
  std::vector<std::uint8_t> bgra;
  ASSERT_TRUE(viewer.ReadBack(actual.width, actual.height, bgra));
  // Each pixel is four bytes, so a 960 by 544 frame of 2,088,960 bytes becomes 522,240 pixels. The
  // bytes are copied as they are and keep their blue, green, red, alpha order.
  actual.pixels.resize(bgra.size() / 4);
  std::memcpy(actual.pixels.data(), bgra.data(), bgra.size());

  screenshot::Image_s golden;
  ASSERT_TRUE(screenshot::ReadPng(VORSK_SOURCE_DIR "/tests/fixtures/gfx/golden/" + name + ".png",
                                  golden, error))
      << error;
  // An empty string means the images match; otherwise it holds the text to report.
  const std::string difference = screenshot::CompareGolden("view-" + name, actual, golden);
  EXPECT_TRUE(difference.empty()) << name << ": " << difference;
}

// Each name needs both an option that makeGoldenScene knows and a PNG of the same name in the
// golden folder.
INSTANTIATE_TEST_SUITE_P(Scenes, ViewGoldenTest,
                         testing::Values("2d", "hud", "ui", "ui-1280x720", "pages", "pages-text", "arena", "arena-deferred", "materials",
                                         "units", "units-deferred", "units-effects", "units-slice",
                                         "screens-main-menu", "screens-confirm", "screens-eula",
                                         "screens-basic-text", "screens-skirmish-settings",
                                         "screens-create-game", "screens-teams",
                                         "screens-results", "screens-stats", "screens-text-entry",
                                         "screens-options", "screens-credits",
                                         "screens-replay-list", "screens-manual", "screens-pause",
                                         "screens-viewport", "screens-wait-bar", "screens-profile",
                                         "screens-active-games", "screens-lobby", "screens-message",
                                         "screens-map", "screens-leaderboards"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so "ui-1280x720" is listed as ui_1280x720. GetParam still
                           // returns the name with its dashes, and two names must not differ only
                           // in a dash against an underscore.
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
