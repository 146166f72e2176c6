/*
 * Builds one room's floor and border into generated meshes and checks their extents, then checks
 * the floor shading texels around two walls. The mesh tests share one vertex declaration, made in
 * SetUp and released in TearDown, and follow a fixed sequence: begin, build, End, then read the
 * totals.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/graphics/GeneratedMesh.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/ResourceInterface.h"
#include "engine/graphics/VertexDeclaration.h"
#include "game/presentation/walls/WallRenderer.h"
#include "tests/game/presentation/EffectTestSupport.h"

namespace {

class FloorTest : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    const qvl::VertexElementRecord_s elements[] = {
        {qvl::kUsagePosition, 0, qvl::kElementFloat, 3}, {qvl::kUsageNormal, 0, qvl::kElementFloat, 3},
        {qvl::kUsageTangent, 0, qvl::kElementFloat, 3},  {qvl::kUsageTexCoord, 0, qvl::kElementFloat, 2},
        {qvl::kUsageTexCoord, 0, qvl::kElementFloat, 2}};
    declaration = qvl::GraphicsSystem_c::GetResourceInterface()->GetVertexDeclaration(5, elements);
    ASSERT_NE(declaration, nullptr);
  }
  void TearDown() override {
    declaration->Release();
    EffectTest::TearDown();
  }
  void begin(qvl::GeneratedMesh_c& mesh) {
    mesh.Begin(true);
    mesh.SetVertexDeclaration(declaration, false);
  }

  qvl::VertexDeclaration_c* declaration = nullptr;
};

TEST_F(FloorTest, ARoomHasAFloorOneUnitInAndABorderOneUnitWide) {
  // The room has its corner at (200, 100) and measures 100 by 60. One unit in on each side gives a
  // floor from x 201, 98 wide and 58 deep; the border keeps the outer edge, so it ends at z 100 +
  // 60 = 160.
  const float room[4] = {200.0f, 100.0f, 100.0f, 60.0f};
  qvl::GeneratedMesh_c floor, border;
  begin(floor);
  WallRenderer_c::BuildRoomFloor(room, floor, 1.0f / 600.0f, 0.01f);
  floor.End();
  EXPECT_FLOAT_EQ(floor.GetTotalMax().x - floor.GetTotalMin().x, 98.0f);
  EXPECT_FLOAT_EQ(floor.GetTotalMax().z - floor.GetTotalMin().z, 58.0f);
  EXPECT_FLOAT_EQ(floor.GetTotalMin().x, 201.0f);
  EXPECT_FLOAT_EQ(floor.GetTotalMin().y, 0.0f) << "no skirts";

  begin(border);
  WallRenderer_c::BuildRoomBorder(room, border, 1.0f / 600.0f, 0.01f);
  border.End();
  EXPECT_FLOAT_EQ(border.GetTotalMin().x, 200.0f);
  EXPECT_FLOAT_EQ(border.GetTotalMax().z, 160.0f);
  std::int32_t vertices = 0;
  for (const qvl::DrawItem_c& item : border.GetDrawItems()) vertices += item.vertexCount;
  EXPECT_EQ(vertices, 16) << "four strips";
}

TEST_F(FloorTest, TheShadingIsWhiteAwayFromWallsLighterAroundThemAndDarkUnder) {
  const WallRenderer_c::LevelRect_s level{0.0f, 0.0f, 1280.0f, 1280.0f};
  // One texel is 10 units: the wall covers texels 50..60 along x, 50..51
  // along y.
  const std::vector<std::uint8_t> texels =
      WallRenderer_c::ShadingTexels(level, {{500, 600, 500, 510, 2}, {1270, 1300, 0, 10, 2}});
  const auto at = [&](int x, int y, int c) {
    return texels[static_cast<std::size_t>((y * 128 + x) * 4 + c)];
  };
  // Texels under a wall read 150, the next two around it 240, and those further out 255: the first
  // wall starts at texel 50, so x 48 gives 240 and x 47 gives 255. The second wall runs to 1300,
  // past the level, and is cut at the last texel, 127.
  const struct {
    int x, y;
    std::uint8_t value;
  } cases[] = {{10, 10, 255}, {55, 50, 150}, {60, 51, 150}, {48, 50, 240},
               {62, 53, 240}, {47, 50, 255}, {127, 0, 150}, {125, 2, 240}};
  for (const auto& c : cases)
    for (int channel = 0; channel < 3; ++channel)
      EXPECT_EQ(at(c.x, c.y, channel), c.value) << c.x << "," << c.y;
  EXPECT_EQ(at(55, 50, 3), 255) << "alpha stays";
}

}  // namespace
