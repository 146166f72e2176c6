/*
 * Checks how two start-up choices resolve: a store's language name to a language number, and a
 * wanted size and refresh rate to an index into a list of display modes. Text that is unknown,
 * empty or null falls back to 18, the number for English.
 */
#include "app/StartupChoices.h"

#include <gtest/gtest.h>

namespace {

TEST(LanguageFromStore, MapsStoreNamesWhateverTheirCase) {
  const struct {
    const char* name;
    std::int32_t language;
  } cases[] = {
      {"english", 18}, {"ENGLISH", 18}, {"English", 18}, {"french", 2},   {"spanish", 3},
      {"german", 4},   {"italian", 5},  {"Japanese", 0}, {"klingon", 18}, {"", 18},
  };
  for (const auto& c : cases) EXPECT_EQ(languageFromStoreText(c.name), c.language) << c.name;
  EXPECT_EQ(languageFromStoreText(nullptr), 18);
}

TEST(LanguageFromStore, WithoutAStoreIsEnglish) {
  EXPECT_EQ(languageFromStore(), 18);
}

TEST(PickDisplayMode, TakesTheGreatestModeNotAboveTheWantedOne) {
  const qvl::DisplayMode_s modes[] = {
      {1280, 720, 60}, {1920, 1080, 60}, {1920, 1080, 75}, {1280, 720, 60}, {800, 600, 60},
  };
  // Modes compare by width, then height, then refresh. For 1920x1200@60 the mode at index 2
  // therefore counts as lower despite its 75 Hz, as 1080 < 1200 already decides.
  const struct {
    int width, height, refresh;
    int index;
  } cases[] = {
      {1920, 1080, 60, 1},   // exact
      {1920, 1080, 144, 2},  // highest refresh below
      {1920, 1200, 60, 2},   // width first, then height
      {1600, 900, 60, 0},    // the first of two equal modes
      {1280, 720, 50, 4},    // (1280, 720, 60) is greater
      {640, 480, 60, 3},     // none qualifies: the default index
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pickDisplayModeFrom(modes, 5, c.width, c.height, c.refresh, 3), c.index)
        << c.width << "x" << c.height << "@" << c.refresh;
  }
  EXPECT_EQ(pickDisplayModeFrom(modes, 0, 1920, 1080, 60, 0), 0);
}

}  // namespace
