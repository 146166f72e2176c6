/*
 * Tests the comparison rules that the picture tests rely on, with images made in memory. Computed
 * images are held to one step per channel away from marked edges, while goldens tolerate a few
 * scattered differences but not a shift or a missing piece. A comparison returns an empty string
 * for a match and a description otherwise. The last test writes a PNG and reads it back.
 */
#include <gtest/gtest.h>

#include "tests/platform/gfx/support/Screenshot.h"

namespace {

using screenshot::Expected_c;
using screenshot::Image_s;

Image_s Filled(int width, int height, std::uint32_t colour) {
  return {width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), colour)};
}

void Set(Image_s& image, int x, int y, std::uint32_t colour) {
  image.pixels[static_cast<std::size_t>(y * image.width + x)] = colour;
}

TEST(ScreenshotRuleTest, ComputedImagesAllowOneStepAwayFromEdges) {
  Expected_c expected(16, 16, 0xFF000000u);
  expected.Rectangle(4, 4, 12, 12, 0xFF808080u);
  Image_s actual = expected.GetImage();
  Set(actual, 6, 6, 0xFF817F80u);   // within 1
  Set(actual, 4, 4, 0xFF000000u);   // on the edge: not compared
  Set(actual, 3, 8, 0xFFFFFFFFu);   // one pixel outside the edge: not compared
  EXPECT_EQ(screenshot::CompareComputed("rule-pass", actual, expected), "");
  // Red is now 0x82 against 0x80, two steps off and well inside the rectangle, so this pixel alone
  // must fail the image.
  Set(actual, 7, 7, 0xFF828080u);
  EXPECT_NE(screenshot::CompareComputed("rule-fail", actual, expected), "");
  EXPECT_NE(screenshot::CompareComputed("rule-size", Filled(8, 8, 0), expected), "");
}

TEST(ScreenshotRuleTest, GoldensPassScatteredDifferencesAndFailMovedObjects) {
  Image_s golden = Filled(64, 64, 0xFF101010u);
  for (int y = 16; y < 32; ++y) {
    for (int x = 16; x < 32; ++x) Set(golden, x, y, 0xFFF0F0F0u);
  }
  struct Case_s {
    const char* what;
    void (*change)(Image_s&);
    bool passes;
  };
  // The scattered pixels are 0x74 - 0x10 = 100 off and lie in eight different 8-pixel columns, so
  // their differences don't add up in one place. The lone failing pixel is 0xFF - 0x10 = 239 off.
  const Case_s cases[] = {
      {"the same", [](Image_s&) {}, true},
      {"every pixel 3 brighter: each block's mean differs by 3", [](Image_s& image) { for (auto& p : image.pixels) p += 0x00030303u; }, false},
      {"eight scattered pixels 100 off",
       [](Image_s& image) { for (int i = 0; i < 8; ++i) Set(image, i * 8 + 1, i * 7, 0xFF747474u); },
       true},
      {"one pixel far off fails its block",
       [](Image_s& image) { Set(image, 40, 40, 0xFFFFFFFFu); },
       false},
      {"the square moved by two pixels",
       [](Image_s& image) {
         for (int y = 16; y < 32; ++y) {
           for (int x = 16; x < 34; ++x) Set(image, x, y, x < 18 ? 0xFF101010u : 0xFFF0F0F0u);
         }
       },
       false},
      {"a missing block of 8 x 8",
       [](Image_s& image) {
         for (int y = 16; y < 24; ++y) {
           for (int x = 16; x < 24; ++x) Set(image, x, y, 0xFF101010u);
         }
       },
       false},
  };
  for (const Case_s& c : cases) {
    // A new copy of the golden for each case keeps the changes from adding up.
    Image_s actual = golden;
    c.change(actual);
    const std::string difference = screenshot::CompareGolden("rule-golden", actual, golden);
    EXPECT_EQ(difference.empty(), c.passes) << c.what << ": " << difference;
  }
}

TEST(ScreenshotRuleTest, AWrittenImageReadsBackTheSame) {
  // The sides differ and the marked pixels are opposite corners, so swapped axes or a flip would
  // show. Alphas of 0x80 and 0 check that colour survives under partial and zero alpha.
  Image_s image = Filled(5, 3, 0x80FF0000u);
  Set(image, 0, 0, 0xFF00FF00u);
  Set(image, 4, 2, 0x000000FFu);
  const std::string path = std::string(VORSK_BINARY_DIR) + "/screenshot-round-trip.png";
  ASSERT_TRUE(screenshot::WritePng(path, image));
  Image_s read;
  std::string error;
  ASSERT_TRUE(screenshot::ReadPng(path, read, error)) << error;
  EXPECT_EQ(read.width, 5);
  EXPECT_EQ(read.height, 3);
  EXPECT_EQ(read.pixels, image.pixels);
  EXPECT_FALSE(screenshot::ReadPng(path + ".missing", read, error));
}

}  // namespace
