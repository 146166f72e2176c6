/*
 * Checks how float colour channels are packed into 32-bit values and read back. The vertex packing
 * depends on an order that is set globally, so a test that changes it has to restore it.
 */
#include "engine/core/math/Colour.h"

#include <gtest/gtest.h>

namespace qvl {
namespace {

TEST(ColourTest, ThePackingsOfTheVertexColourOrder) {
  const Colour_c colour(1.0f, 0.5f, 0.25f, 0.125f);  // 255, 127, 63, 31
  // Channels are scaled by 255 and truncated, not rounded: 0.5 gives 127.5 and so 127.
  EXPECT_EQ(colour.ToARGB(), 0x1FFF7F3Fu);
  EXPECT_EQ(colour.ToRGBA(), 0xFF7F3F1Fu);
  EXPECT_EQ(colour.ToBGRA(), 0x3F7FFF1Fu);
  EXPECT_EQ(colour.ToABGR(), 0x1F3F7FFFu);

  struct Case {
    int order;
    std::uint32_t packed;
  };
  // Order 7 has no packing of its own and gives the same value as order 1.
  for (const Case& c : {Case{0, 0xFF7F3F1Fu}, Case{1, 0x1FFF7F3Fu}, Case{2, 0x3F7FFF1Fu},
                        Case{3, 0x1F3F7FFFu}, Case{7, 0x1FFF7F3Fu}}) {
    setVertexColourOrder(c.order);
    EXPECT_EQ(packVertexColour(colour), c.packed) << "order " << c.order;
  }
  // The order outlives this test, so later users would otherwise inherit 7.
  setVertexColourOrder(1);
}

TEST(ColourTest, FromARGBDividesEachByteBy255) {
  Colour_c colour;
  colour.FromARGB(0x80FF0033u);
  EXPECT_FLOAT_EQ(colour.m_a, 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(colour.m_r, 1.0f);
  EXPECT_FLOAT_EQ(colour.m_g, 0.0f);
  EXPECT_FLOAT_EQ(colour.m_b, 51.0f / 255.0f);
  EXPECT_EQ(colour.ToARGB(), 0x80FF0033u);
}

}  // namespace
}  // namespace qvl
