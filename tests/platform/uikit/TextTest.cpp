/*
 * Checks text decoding, font metrics, line layout, glyph rendering and glyph caching. The fixture
 * opens one face from an installed font; the layout tests pass it to layoutText and compute most
 * expected positions from measured widths, so few font metrics are hard-coded. The cache tests
 * need no font: they fill bitmaps by hand and step time with BeginFrame, because both the
 * placement budget and the age of a shelf are counted in frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <numeric>

#include "platform/uikit/FontFace.h"
#include "platform/uikit/GlyphCache.h"
#include "platform/uikit/TextLayout.h"

namespace {

// A file that cannot be opened gives an empty vector, not an error. OpenFace returns null for
// empty bytes, so a missing font shows up as the failed assertion in SetUp, which keeps the test
// body from running.
std::vector<std::uint8_t> readFont(const char* name) {
  std::ifstream in(std::string("/usr/share/fonts/truetype/dejavu/") + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct UiKitText : ::testing::Test {
  uikit::FontEngine engine;
  std::shared_ptr<uikit::FontFace> sans = engine.OpenFace(readFont("DejaVuSans.ttf"), 1);
  void SetUp() override { ASSERT_NE(sans, nullptr); }
  // Measures through layoutText itself, in a box large enough that the short strings used here
  // stay on one line. The at(0) throws if the layout has no line at all.
  float width(const char* text, unsigned size) {
    uikit::TextFormat format;
    format.size = static_cast<float>(size);
    return uikit::layoutText(*sans, text, format, 1000, 1000).lineWidths.at(0);
  }
};

TEST_F(UiKitText, FacesOpenFromBytesAndRefuseOthers) {
  EXPECT_EQ(sans->GetFamilyName(), "DejaVu Sans");
  EXPECT_EQ(engine.OpenFace({1, 2, 3, 4}, 2), nullptr);
  EXPECT_EQ(engine.OpenFace({}, 2), nullptr);
  EXPECT_NE(sans->GlyphIndex(U'\u00E9'), 0u);
  // C3 A9 is a two-byte sequence: 0xC0 from the lead byte plus 0x29 from the second gives U+00E9.
  // FF cannot start a sequence and becomes one U+FFFD.
  EXPECT_EQ(uikit::decodeUtf8("a\xC3\xA9\xFF"), std::u32string(U"a\u00E9\uFFFD"));
  // A three-byte sequence cut after two bytes gives one U+FFFD for each byte, not one for the
  // whole fragment.
  EXPECT_EQ(uikit::decodeUtf8("\xE2\x82"), std::u32string(U"\uFFFD\uFFFD"));
}

TEST_F(UiKitText, KerningPullsPairsTogether) {
  const unsigned size = 32;
  const std::uint32_t a = sans->GlyphIndex(U'A'), v = sans->GlyphIndex(U'V');
  EXPECT_LT(sans->Kerning(a, v, size), 0);
  EXPECT_LT(width("AV", size), sans->Advance(a, size) + sans->Advance(v, size));
  // The kerning value is negative, so it is added to the two advances, not subtracted.
  EXPECT_FLOAT_EQ(width("AV", size), sans->Advance(a, size) + sans->Advance(v, size) +
                                         sans->Kerning(a, v, size));
}

TEST_F(UiKitText, LinesAlignInTheirBox) {
  uikit::TextFormat format;
  format.size = 20;
  const float w = width("Hi", 20);
  struct Case {
    uikit::TextAlign align;
    float firstX;
  };
  // Expected positions are rounded to whole pixels, as the layout does. With w = 17, for example,
  // the centred line would start at round(91.5) = 92 and the right-aligned one at 183.
  const Case cases[] = {{uikit::TextAlign::kLeft, 0},
                        {uikit::TextAlign::kCentre, std::round((200 - w) * 0.5f)},
                        {uikit::TextAlign::kRight, std::round(200 - w)}};
  for (const Case& c : cases) {
    format.align = c.align;
    const auto layout = uikit::layoutText(*sans, "Hi", format, 200, 40);
    ASSERT_EQ(layout.glyphs.size(), 2u);
    EXPECT_FLOAT_EQ(layout.glyphs[0].x, c.firstX);
    EXPECT_GT(layout.glyphs[0].y, 0);
  }
}

TEST_F(UiKitText, WrapBreaksBetweenWordsAndNewlinesAlways) {
  uikit::TextFormat format;
  format.size = 20;
  const float word = width("word", 20);
  format.wrap = true;
  // A box of 2.2 words holds two words and the space between them but not three words, so exactly
  // one break is expected.
  auto layout = uikit::layoutText(*sans, "word word word", format, word * 2.2f, 200);
  EXPECT_EQ(layout.lineWidths.size(), 2u);
  // Spaces produce no glyphs: three words of four letters give 12, which makes glyph 8 the first
  // letter of the third word.
  EXPECT_EQ(layout.glyphs.size(), 12u);
  EXPECT_GT(layout.glyphs[8].y, layout.glyphs[0].y);  // the third word is on line two
  EXPECT_EQ(layout.glyphs[8].x, 0);
  format.wrap = false;
  layout = uikit::layoutText(*sans, "word word word", format, word * 2.2f, 200);
  EXPECT_EQ(layout.lineWidths.size(), 1u);
  // The final newline opens an empty third line, so two newlines give three lines even with
  // wrapping off.
  layout = uikit::layoutText(*sans, "a\nb\n", format, 100, 200);
  EXPECT_EQ(layout.lineWidths.size(), 3u);
  // A word longer than the box keeps its own line.
  format.wrap = true;
  layout = uikit::layoutText(*sans, "extraordinarily", format, 10, 200);
  EXPECT_EQ(layout.lineWidths.size(), 1u);
}

TEST_F(UiKitText, AutoFitShrinksUntilTheTextFits) {
  uikit::TextFormat format;
  format.size = 40;
  format.autoFit = true;
  const float full = width("Settings", 40);
  // Half the full width forces a smaller size. The later box of full + 1 leaves a pixel to spare,
  // so the requested size must survive unchanged.
  auto layout = uikit::layoutText(*sans, "Settings", format, full / 2, 60);
  EXPECT_LT(layout.pixelSize, 40u);
  EXPECT_LE(layout.lineWidths[0], full / 2);
  layout = uikit::layoutText(*sans, "Settings", format, full + 1, 60);
  EXPECT_EQ(layout.pixelSize, 40u);
  // It stops at the smallest size, fitting or not.
  layout = uikit::layoutText(*sans, "Settings", format, 1, 1);
  EXPECT_EQ(layout.pixelSize, uikit::kMinimumTextSize);
}

TEST_F(UiKitText, FauxStylesWidenTheGlyph) {
  const std::uint32_t glyph = sans->GlyphIndex(U'l');
  uikit::GlyphBitmap plain, bold, italic, outline;
  ASSERT_TRUE(sans->Render(glyph, 32, 0, plain));
  ASSERT_TRUE(sans->Render(glyph, 32, uikit::kStyleFauxBold, bold));
  ASSERT_TRUE(sans->Render(glyph, 32, uikit::kStyleFauxItalic, italic));
  ASSERT_TRUE(sans->Render(glyph, 32, uikit::kStyleOutline, outline));
  // Sums the coverage of a bitmap. The 0u start value makes the total an unsigned int, so it does
  // not wrap at the range of a single pixel.
  const auto ink = [](const uikit::GlyphBitmap& b) {
    return std::accumulate(b.pixels.begin(), b.pixels.end(), 0u);
  };
  EXPECT_GT(plain.height, 20);
  EXPECT_GT(bold.width, plain.width);
  EXPECT_GT(ink(bold), ink(plain));
  EXPECT_GT(italic.width, plain.width + 4);  // the slant leans the stem
  EXPECT_GT(outline.width, plain.width);
}

TEST(UiKitGlyphCache, PlacesOnShelvesAndEvictsTheLeastRecentlyUsedShelf) {
  // A 64 × 64 page holds three shelves of 16 rows (gap 2).
  uikit::GlyphCache cache({64, 16, 2, 64, 64});
  uikit::GlyphBitmap glyph;
  glyph.width = 30;
  glyph.height = 16;
  glyph.pixels.assign(30 * 16, 0xFF);
  const auto key = [](std::uint32_t n) { return uikit::GlyphCache::Key{1, n, 16, 0}; };
  // Two glyphs a shelf, one shelf a frame (the budget is 64 × 64 pixels).
  for (std::uint32_t n = 0; n < 6; ++n) {
    // A new frame starts at each even n, so glyphs 0 and 1 fill shelf 0 in the first frame, 2 and
    // 3 shelf 1 in the next, and 4 and 5 shelf 2 in the last.
    if (n % 2 == 0) cache.BeginFrame();
    ASSERT_NE(cache.Place(key(n), glyph), nullptr) << n;
  }
  EXPECT_EQ(cache.GetEvictionCount(), 0u);
  // Each shelf starts 16 + 2 = 18 rows below the one before: 0, 18 and 36. A fourth would end at
  // row 70, past the page.
  EXPECT_EQ(cache.Find(key(3))->y, 18);
  unsigned first = 0, end = 0;
  ASSERT_TRUE(cache.TakeDirtyRows(first, end));
  EXPECT_EQ(first, 0u);
  // The end row is exclusive: the last shelf covers 36 to 52. Taking the range also resets it, so
  // a second call finds nothing to copy.
  EXPECT_EQ(end, 52u);
  EXPECT_FALSE(cache.TakeDirtyRows(first, end));

  // Shelf 1 was used last frame-but-one, shelf 0 longest ago: it goes.
  cache.BeginFrame();
  // Finding a glyph counts as use of its whole shelf. Without this call shelf 0 would be the
  // oldest and would be evicted in place of shelf 1.
  cache.Find(key(0));  // shelf 0 used now
  cache.BeginFrame();
  ASSERT_NE(cache.Place(key(6), glyph), nullptr);
  // Eviction works by shelf, so the count rises by one although two glyphs, 2 and 3, are lost.
  EXPECT_EQ(cache.GetEvictionCount(), 1u);
  EXPECT_EQ(cache.Find(key(2)), nullptr);
  EXPECT_EQ(cache.Find(key(3)), nullptr);
  EXPECT_NE(cache.Find(key(0)), nullptr);
  EXPECT_EQ(cache.Find(key(6))->y, 18);
  // Evicted rows are cleared and copied again.
  ASSERT_TRUE(cache.TakeDirtyRows(first, end));
  EXPECT_EQ(first, 18u);
  EXPECT_EQ(end, 34u);
  // Column 40 lay inside glyph 3, filled with 0xFF, and is outside the 30 columns of glyph 6, so a
  // zero here proves that the old pixels were wiped.
  EXPECT_EQ(cache.Pixels()[static_cast<std::size_t>(18) * 64 + 40], 0);
}

TEST(UiKitGlyphCache, RefusesTallGlyphsSpentBudgetsAndShelvesInUse) {
  uikit::GlyphCache cache({64, 16, 2, 32, 16});
  uikit::GlyphBitmap tall;
  tall.width = 4;
  // One row more than the shelf height of 16.
  tall.height = 17;
  tall.pixels.assign(4 * 17, 1);
  EXPECT_EQ(cache.Place({1, 1, 17, 0}, tall), nullptr);
  uikit::GlyphBitmap glyph;
  glyph.width = 30;
  glyph.height = 16;
  glyph.pixels.assign(30 * 16, 1);
  // One glyph takes 30 × 16 = 480 pixels of a budget of 32 × 16 = 512, so a second has to wait for
  // the next frame.
  EXPECT_NE(cache.Place({1, 2, 16, 0}, glyph), nullptr);
  EXPECT_EQ(cache.Place({1, 3, 16, 0}, glyph), nullptr);  // this frame's budget is spent
  cache.BeginFrame();
  EXPECT_NE(cache.Place({1, 3, 16, 0}, glyph), nullptr);
  uikit::GlyphBitmap short_pixels = glyph;
  short_pixels.pixels.resize(10);
  // The fresh budget makes sure that the refusal comes from the pixel buffer, which holds 10
  // values where the stated size needs 480.
  cache.BeginFrame();
  EXPECT_EQ(cache.Place({1, 4, 16, 0}, short_pixels), nullptr);
}

}  // namespace
