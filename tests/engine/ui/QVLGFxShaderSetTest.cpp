/*
 * Checks which shader files each cell of the two program tables names, and how the vertex
 * converters fill a UIVertex from raw bytes. A cell is chosen by space, row and fill: row 1 stands
 * for the colour transform, row 2 for the multiply and row 3 for both, though some cells leave a
 * part out of a name. The tests compare names and bytes, so they need no graphics.
 */
#include "engine/ui/QVLGFxShaderSet.h"

#include <gtest/gtest.h>

#include <cstring>

namespace qvl {
namespace {

using Set = QVLGFxShaderSet_c;

struct Cell {
  bool worldSpace;
  int row;
  int fill;
  const char* vertex;
  const char* pixel;
};

TEST(QVLGFxShaderSetTest, CellsNameTheirFiles) {
  const Cell cells[] = {
      {true, 3, 1, "vs_SF_WS_VCol_Cxform_Mul.hlsl", "ps_SF_Blank.hlsl"},
      {false, 1, 4, "vs_SF_VCol_Cxform_EAlpha.hlsl", "ps_SF_VCol.hlsl"},
      {false, 2, 4, "vs_SF_VCol_EAlpha_Mul.hlsl", "ps_SF_VCol.hlsl"},
      {false, 3, 4, "vs_SF_VCol_Cxform_EAlpha_Mul.hlsl", "ps_SF_VCol.hlsl"},
      {false, 2, 7, "vs_SF_Texture.hlsl", "ps_SF_Texture_VCol_Mul.hlsl"},
      {true, 1, 10, "vs_SF_WS_Texture_Cxform.hlsl", "ps_SF_Texture_Texture_EAlpha_Cxform.hlsl"},
      {false, 3, 11, "vs_SF_Texture_Cxform.hlsl", "ps_SF_Texture_Cxform_Mul.hlsl"},
      {false, 3, 12, "vs_SF_Texture_A8.hlsl", "ps_SF_Texture_A8_Mul.hlsl"},
  };
  for (const Cell& cell : cells) {
    std::string vs, ps;
    ASSERT_TRUE(Set::CellFiles(cell.worldSpace, cell.row, cell.fill, vs, ps)) << cell.vertex;
    EXPECT_EQ(vs, cell.vertex);
    EXPECT_EQ(ps, cell.pixel);
  }
  std::string vs, ps;
  // Fills run from 1 to 12 and rows from 0 to 3. Anything outside gets false.
  for (int fill : {0, 13, 14, -1}) EXPECT_FALSE(Set::CellFiles(false, 0, fill, vs, ps)) << fill;
  EXPECT_FALSE(Set::CellFiles(false, 4, 2, vs, ps));
}

TEST(QVLGFxShaderSetTest, BothTablesShareThePixelShadersAndTheAlphaTextureRows) {
  for (int row = 0; row < Set::kRows; ++row) {
    for (int fill = 1; fill < 13; ++fill) {
      std::string vs, ps, wsVs, wsPs;
      ASSERT_TRUE(Set::CellFiles(false, row, fill, vs, ps));
      ASSERT_TRUE(Set::CellFiles(true, row, fill, wsVs, wsPs));
      EXPECT_EQ(ps, wsPs);
      // Cuts the six characters of "vs_SF_", so vs_SF_Texture.hlsl must become
      // vs_SF_WS_Texture.hlsl.
      EXPECT_EQ(wsVs, "vs_SF_WS_" + vs.substr(6));
    }
  }
  std::string vs[4], ps[4];
  for (int row = 0; row < 4; ++row) Set::CellFiles(false, row, 12, vs[row], ps[row]);
  EXPECT_EQ(vs[0], vs[3]);
  EXPECT_EQ(vs[1], vs[2]);
  EXPECT_EQ(ps[0], ps[1]);
  // Eleven vertex shaders a table, and 28 pixel shaders.
  EXPECT_EQ(Set::AllFiles().size(), 50u);
}

TEST(QVLGFxShaderSetTest, ConvertersWriteTheSourceFields) {
  UIVertex out{};
  // Little-endian 16-bit positions: FE FF is -2 and 03 00 is 3. The alpha 0x80 is joined to white.
  const std::uint8_t alpha[8] = {0xFE, 0xFF, 3, 0, 0x80, 0, 0, 0};
  SelectVertexConverter(uikit::VertexFormat::kXY16Alpha)(alpha, 0, out);
  EXPECT_EQ(out.colour, 0x80FFFFFFu);
  EXPECT_EQ(out.factors, 0xFFFFFFFFu);
  EXPECT_EQ(out.x, -2.0f);
  EXPECT_EQ(out.y, 3.0f);

  std::uint8_t factors[24] = {};
  const std::uint32_t colour = 0x11223344u;
  // Vertices are 12 bytes apart, so index 1 starts at byte 12, with its colour at +4 and its two
  // factors at +8 and +9.
  std::memcpy(factors + 12 + 4, &colour, 4);
  factors[12 + 8] = 0xAB;
  factors[12 + 9] = 0xCD;
  SelectVertexConverter(uikit::VertexFormat::kXY16ColourFactors)(factors, 1, out);
  EXPECT_EQ(out.colour, colour);
  // The two factors fill the upper bytes, the first one highest.
  EXPECT_EQ(out.factors, 0xABCD0000u);

  uikit::Primitive mesh;
  mesh.AppendVertex({1.5f, 2.5f, 0xFF00FF00u, 0.25f, 0.75f});
  // Cleared so that values left from the earlier conversions cannot pass for new ones.
  out = {};
  SelectVertexConverter(uikit::VertexFormat::kXYfColourUV)(mesh.vertices.data(), 0, out);
  EXPECT_EQ(out.x, 1.5f);
  EXPECT_EQ(out.u, 0.25f);
  EXPECT_EQ(out.v, 0.75f);
  EXPECT_EQ(out.colour, 0xFF00FF00u);
}

}  // namespace
}  // namespace qvl
