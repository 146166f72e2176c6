#include "game/presentation/walls/WallRenderer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/graphics/GeneratedMesh.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/ResourceInterface.h"
#include "engine/graphics/VertexDeclaration.h"
#include "game/presentation/walls/WallRecords.h"
#include "game/presentation/walls/WallsEffect.h"
#include "tests/game/presentation/EffectTestSupport.h"

namespace {

WallRenderRecord wall(std::int32_t minX, std::int32_t maxX, std::int32_t minY, std::int32_t maxY,
                      std::int32_t heightClass) {
  WallRenderRecord r{};
  const std::int32_t rect[4] = {minX, maxX, minY, maxY};
  for (int i = 0; i < 4; ++i) r.box[i] = r.parent[i] = r.uncut[i] = rect[i];
  r.heightClass = r.parentHeightClass = r.uncutHeightClass = heightClass;
  return r;
}

std::int32_t vertexCount(const qvl::GeneratedMesh_c& mesh) {
  std::int32_t count = 0;
  for (const qvl::DrawItem_c& item : mesh.GetDrawItems()) count += item.vertexCount;
  return count;
}

class WallRendererTest : public EffectTest {
 protected:
  void TearDown() override {
    delete walls;
    destroyWallRenderer();
    resetWallHandOff();
    EffectTest::TearDown();
  }
  void startWalls() {
    const float white[3][3] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
    walls = new WallsEffect_c(white);
    walls->AttachRenderable(renderable);
  }

  WallsEffect_c* walls = nullptr;
};

TEST_F(WallRendererTest, AHandOffRebuildsOnlyWhenTheRecordsChange) {
  startWalls();
  WallRenderer_c* renderer = WallRenderer_c::GetInstance();
  ASSERT_NE(renderer, nullptr);
  EXPECT_TRUE(renderer->IsActive());
  renderer->Update(0.0f);
  ASSERT_NE(renderer->GetFloorMesh(), nullptr);
  EXPECT_GT(vertexCount(*renderer->GetFloorMesh()), 0);

  std::vector<WallRenderRecord> records = {wall(0, 100, 0, 10, 2), wall(200, 210, 50, 150, 1)};
  publishWallRecords(records.data(), 2, true);
  ASSERT_EQ(getInitialWallRects().size(), 2u);
  EXPECT_EQ(getInitialWallRects()[1].minX, 200);
  renderer->Update(0.0f);
  EXPECT_EQ(renderer->GetRebuildCount(), 1);

  publishWallRecords(records.data(), 2, false);
  renderer->Update(0.0f);
  EXPECT_EQ(renderer->GetRebuildCount(), 1) << "the same walls again";
  records[0].box[1] = 80;
  publishWallRecords(records.data(), 2, false);
  renderer->Update(0.0f);
  EXPECT_EQ(renderer->GetRebuildCount(), 2);
  EXPECT_EQ(getInitialWallRects()[0].maxX, 100) << "only the first hand-off sets them";
}

TEST_F(WallRendererTest, TheFloorIsGrownAndCutIntoCellsOfAtMostTwoHundred) {
  const std::vector<float> lines = WallRenderer_c::FloorLines(0.0f, 1000.0f);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_FLOAT_EQ(lines.front(), -6.0f);
  EXPECT_FLOAT_EQ(lines.back(), 1006.0f);
  EXPECT_NEAR(lines[1] - lines[0], 168.667f, 0.01f);
  EXPECT_EQ(WallRenderer_c::FloorLines(0.0f, 100.0f).size(), 2u);
}

TEST_F(WallRendererTest, FloorTilesHaveSkirtsOnTheOuterEdgesOnly) {
  const struct {
    int column, row, columns, rows;
    int quads;
  } cases[] = {{0, 0, 1, 1, 5}, {0, 1, 3, 3, 2}, {1, 1, 3, 3, 1}, {2, 2, 3, 3, 3}};
  const float offset[2] = {0.0f, 0.0f};
  const float scale[2] = {1.0f, 1.0f};
  const qvl::VertexElementRecord_s elements[] = {
      {qvl::kUsagePosition, 0, qvl::kElementFloat, 3}, {qvl::kUsageNormal, 0, qvl::kElementFloat, 3},
      {qvl::kUsageTangent, 0, qvl::kElementFloat, 3},  {qvl::kUsageTexCoord, 0, qvl::kElementFloat, 2},
      {qvl::kUsageTexCoord, 0, qvl::kElementFloat, 2}};
  qvl::VertexDeclaration_c* declaration =
      qvl::GraphicsSystem_c::GetResourceInterface()->GetVertexDeclaration(5, elements);
  ASSERT_NE(declaration, nullptr);
  for (const auto& c : cases) {
    qvl::GeneratedMesh_c mesh;
    mesh.Begin(true);
    mesh.SetVertexDeclaration(declaration, false);
    WallRenderer_c::BuildFloorTile({0.0f, -0.1f, 0.0f}, {100.0f, -0.1f, 100.0f}, mesh, 1.0f,
                                   offset, scale, c.column, c.row, c.columns, c.rows);
    mesh.End();
    EXPECT_EQ(vertexCount(mesh), 4 * c.quads) << c.column << " " << c.row;
    EXPECT_FLOAT_EQ(mesh.GetTotalMin().y, c.quads > 1 ? WallRenderer_c::kSkirtDepth : -0.1f);
  }
  // A glass wall: eight bands of four quads and a top, from the outer foot
  // ring to the top ring pulled in.
  qvl::GeneratedMesh_c glass;
  glass.Begin(true);
  glass.SetVertexDeclaration(declaration, false);
  WallRenderer_c::BuildGlassBox({0.0f, 0.0f, 0.0f}, {100.0f, 80.0f, 10.0f}, glass);
  glass.End();
  EXPECT_EQ(vertexCount(glass), 33 * 4);
  EXPECT_FLOAT_EQ(glass.GetTotalMin().x, -2.0f);
  EXPECT_FLOAT_EQ(glass.GetTotalMax().y, 80.0f);
  declaration->Release();
}

}  // namespace
