/*
 * Runs state names through their parser and then through the map to the device constant, so that
 * each table row checks both steps and their agreement on the number in between. Names match in
 * any mix of cases. Maps without a parser, and numbers outside the tables, are checked directly
 * afterwards.
 */
#include "engine/graphics/RenderStateNames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace qvl {
namespace {

TEST(RenderStateNamesTest, ParsersAndMaps) {
  // One row for every family of states. The maps return different enum types, so the lambdas below
  // cast them to a common integer that fits this signature.
  struct Case {
    std::function<std::int32_t(const char*)> parse;
    const char* name;
    std::int32_t value;
    std::function<std::uint32_t(std::int32_t)> map;
    std::uint32_t device;
  };
  const auto blend = [](std::int32_t v) { return static_cast<std::uint32_t>(MapBlendFactor(v)); };
  const auto op = [](std::int32_t v) { return static_cast<std::uint32_t>(MapBlendOp(v)); };
  const auto cull = [](std::int32_t v) { return static_cast<std::uint32_t>(MapCullMode(v)); };
  const auto cmp = [](std::int32_t v) { return static_cast<std::uint32_t>(MapCompareFunc(v)); };
  const auto address = [](std::int32_t v) {
    return static_cast<std::uint32_t>(MapAddressMode(v));
  };
  const auto filter = [](std::int32_t v) { return static_cast<std::uint32_t>(MapFilterMode(v)); };
  // An unknown name still gives a number, which the map turns into a usable constant: "Both"
  // parses to 3 and becomes CullNone. "Sometimes" also gives 3, but there it is the number of
  // LessEqual, so the result cannot be told from a known name.
  const Case cases[] = {
      {ParseBlendFactor, "SrcAlpha", 4, blend, gfx::BlendSrcAlpha},
      {ParseBlendFactor, "srcalpha", 4, blend, gfx::BlendSrcAlpha},
      {ParseBlendFactor, "SRCALPHA", 4, blend, gfx::BlendSrcAlpha},
      {ParseBlendFactor, "InvDestAlpha", 10, blend, gfx::BlendInvDestAlpha},
      {ParseBlendFactor, "BlendFactor", 15, blend, gfx::BlendZero},
      {ParseBlendOp, "revsubtract", 2, op, gfx::BlendOpRevSubtract},
      {ParseBlendOp, "MAX", 4, op, gfx::BlendOpMax},
      {ParseBlendOp, "Multiply", 5, op, gfx::BlendOpAdd},
      {ParseCullMode, "ccw", 2, cull, gfx::CullCounterClockwise},
      {ParseCullMode, "CW", 1, cull, gfx::CullClockwise},
      {ParseCullMode, "Both", 3, cull, gfx::CullNone},
      {ParseCompareFunc, "greaterequal", 6, cmp, gfx::CompareGreaterEqual},
      {ParseCompareFunc, "ALWAYS", 7, cmp, gfx::CompareAlways},
      {ParseCompareFunc, "LessEqual", 3, cmp, gfx::CompareLessEqual},
      {ParseCompareFunc, "Sometimes", 3, cmp, gfx::CompareLessEqual},
      {ParseAddressMode, "WRAP", 0, address, gfx::AddressWrap},
      {ParseAddressMode, "clamp", 1, address, gfx::AddressClamp},
      {ParseAddressMode, "Mirror", 3, address, gfx::AddressClamp},
      {ParseFilterMode, "point", 1, filter, gfx::FilterPoint},
      {ParseFilterMode, "NONE", 0, filter, gfx::FilterNone},
      {ParseFilterMode, "Anisotropic", 3, filter, gfx::FilterLinear},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.parse(c.name), c.value) << c.name;
    EXPECT_EQ(c.map(c.parse(c.name)), c.device) << c.name;
  }

  // The maps without parsers, and values beyond every table.
  EXPECT_EQ(MapBlendFactor(11), gfx::BlendFactor);
  EXPECT_EQ(MapBlendFactor(14), gfx::BlendInvFactor);
  // The fallback of the map differs from that of the parser: 99 becomes Always, an unknown name
  // LessEqual.
  EXPECT_EQ(MapCompareFunc(99), gfx::CompareAlways);
  EXPECT_EQ(MapFillMode(0), gfx::FillPoint);
  EXPECT_EQ(MapFillMode(1), gfx::FillWireframe);
  EXPECT_EQ(MapFillMode(7), gfx::FillSolid);
  EXPECT_EQ(MapPrimitiveType(4), gfx::PrimitiveTriangleStrip);
  // Negative numbers fall back in the same way as those past the end.
  EXPECT_EQ(MapPrimitiveType(-1), gfx::PrimitiveTriangleFan);
  EXPECT_EQ(MapPrimitiveType(9), gfx::PrimitiveTriangleFan);
}

}  // namespace
}  // namespace qvl
