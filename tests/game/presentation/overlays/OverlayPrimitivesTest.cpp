/*
 * Draws single lines, blips and sprite sizes with the overlay helper functions and compares the
 * geometry with hand-worked numbers. The fixture opens one generated mesh on a null graphics
 * device. A test then calls a draw function and either reads the raw vertices from the builder's
 * pools before the mesh is ended, or ends the mesh and reads its bounds. The fade at the bottom
 * needs none of this and is tested on plain clock values.
 */
#include "game/presentation/overlays/OverlayPrimitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/graphics/GeneratedMesh.h"
#include "engine/graphics/GeneratedSegmentBuilder.h"
#include "engine/graphics/VertexDeclaration.h"
#include "game/encounter/WallBlock.h"
#include "game/encounter/WallSet.h"
#include "game/encounter/WorldState.h"
#include "game/presentation/overlays/OverlayFade.h"
#include "tests/engine/graphics/NullGraphics.h"

namespace {

using qvl::Vector3_s;

class OverlayPrimitivesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    systems = std::make_unique<qvl::NullGraphics>();
    builder = std::make_unique<qvl::GeneratedSegmentBuilder_c>();
    declaration = getOverlayVertexDeclaration();
    ASSERT_NE(declaration, nullptr);
    mesh.Begin(true);
    mesh.SetVertexDeclaration(declaration, false);
  }
  void TearDown() override {
    // The mesh is a member and outlives this function, so it is ended and unloaded here while the
    // builder and the graphics systems still exist. The systems go last because everything above
    // was made on top of them.
    mesh.End();
    mesh.Unload();
    builder.reset();
    declaration->Release();
    systems.reset();
  }

  // The vertices written so far (none are flushed before End).
  std::vector<OverlayVertex_s> written() const {
    std::vector<OverlayVertex_s> vertices;
    for (const qvl::GeneratedVertexPool_s* pool : builder->GetVertexPools()) {
      if (pool->written == nullptr) continue;
      const auto* first = reinterpret_cast<const OverlayVertex_s*>(pool->written);
      // The pending count is in vertices, so the byte pointer is cast first and the addition steps
      // by whole vertices.
      vertices.insert(vertices.end(), first, first + pool->pending);
    }
    return vertices;
  }
  // The length along x of each quad of a line drawn along x.
  std::vector<float> pieceLengths() const {
    std::vector<OverlayVertex_s> vertices = written();
    std::vector<float> lengths;
    // A quad is four vertices in a row, with the first two at its start and end along the line.
    // The bound skips an incomplete quad at the end.
    for (std::size_t q = 0; q + 3 < vertices.size(); q += 4)
      lengths.push_back(std::fabs(vertices[q + 1].position[0] - vertices[q].position[0]));
    return lengths;
  }

  std::unique_ptr<qvl::NullGraphics> systems;
  std::unique_ptr<qvl::GeneratedSegmentBuilder_c> builder;
  qvl::VertexDeclaration_c* declaration = nullptr;
  qvl::GeneratedMesh_c mesh;
  const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  const Vector3_s up{0.0f, 1.0f, 0.0f};
};

TEST_F(OverlayPrimitivesTest, DashedLinesFollowTheirDashGapAndRemainderRules) {
  struct Case {
    const char* what;
    float length, dash, gap;
    bool remainder;
    std::vector<float> pieces;
  };
  // With dash 2 and gap 2 over ten units, dashes start at 0, 4 and 8. The third ends exactly at 10
  // and is drawn only when the remainder flag is set. The flag does not help a line shorter than
  // one dash, which stays empty.
  const Case cases[] = {
      {"shorter than a dash", 1.5f, 2.0f, 2.0f, true, {}},
      {"ten units, dash 2, gap 2, remainder", 10.0f, 2.0f, 2.0f, true, {2.0f, 2.0f, 2.0f}},
      {"ten units, dash 2, gap 2", 10.0f, 2.0f, 2.0f, false, {2.0f, 2.0f}},
      {"gap 0", 10.0f, 2.0f, 0.0f, false, {10.0f}},
      // A solid line is one piece, whatever the flag or its dash length.
      {"solid, shorter than its dash", 12.0f, 30.0f, 0.0f, false, {12.0f}},
      {"dash 0", 7.0f, 0.0f, 3.0f, true, {7.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mesh.Begin(true);
    mesh.SetVertexDeclaration(declaration, false);
    builder->ResetIndexBudget(true);
    // The pools can still hold quads of earlier cases, so their number is noted here and cut from
    // the front of the list below.
    const std::size_t before = written().size();
    drawDashedLine(mesh, Vector3_s{5.0f, 0.0f, 3.0f}, Vector3_s{5.0f + c.length, 0.0f, 3.0f}, up,
                   white, 1.0f, c.dash, c.gap, c.remainder, 0.0f, 0.0f, 1.0f, 1.0f);
    std::vector<float> lengths = pieceLengths();
    lengths.erase(lengths.begin(), lengths.begin() + static_cast<long>(before / 4));
    // This has to stop the test on a mismatch, because the loop after it indexes both lists with
    // the same counter.
    ASSERT_EQ(lengths.size(), c.pieces.size());
    for (std::size_t i = 0; i < lengths.size(); ++i) EXPECT_NEAR(lengths[i], c.pieces[i], 1e-4f);
  }
}

TEST_F(OverlayPrimitivesTest, ADashSpansTheWidthAcrossTheLineAndTheGradientRunsAlongIt) {
  const float from[4] = {1.0f, 0.0f, 0.0f, 1.0f};
  const float to[4] = {0.0f, 0.0f, 1.0f, 0.0f};
  drawGradientDashedLine(mesh, Vector3_s{0.0f, 0.0f, 0.0f}, Vector3_s{10.0f, 0.0f, 0.0f}, up, from,
                         to, 2.0f, 0.0f, 0.0f, false);
  const std::vector<OverlayVertex_s> vertices = written();
  ASSERT_EQ(vertices.size(), 4u);
  // The line runs along x and up is y, so the width lies along z. Vertices 0 and 3 are the two
  // start corners, 2 units apart for a width of 2.
  EXPECT_FLOAT_EQ(std::fabs(vertices[0].position[2] - vertices[3].position[2]), 2.0f);
  EXPECT_FLOAT_EQ(vertices[0].colour[0], 1.0f);  // the start corners take colourFrom
  EXPECT_FLOAT_EQ(vertices[1].colour[2], 1.0f);  // the end corners colourTo
  EXPECT_FLOAT_EQ(vertices[1].colour[3], 0.0f);
}

TEST_F(OverlayPrimitivesTest, TheSpriteSizeKeepsWithinTheClampOfPixelsPerUnit) {
  const float fov = 1.0f;
  // Half the screen height is 360 pixels, so a camera at height 360 / (tangent * n) sees n pixels
  // per unit. The size is 14 / n with n held between 0.8 and 1.2: n = 0.1 gives 14 / 0.8 = 17.5,
  // and n = 1 gives 14.
  const float tangent = std::tan(fov * 0.5f);
  // Low camera: many pixels per unit, clamped to 1.2; high: few, to 0.8.
  EXPECT_FLOAT_EQ(overlaySpriteSizeFor(720.0f, fov, 360.0f / (tangent * 5.0f)), 14.0f / 1.2f);
  EXPECT_FLOAT_EQ(overlaySpriteSizeFor(720.0f, fov, 360.0f / (tangent * 0.1f)), 17.5f);
  EXPECT_FLOAT_EQ(overlaySpriteSizeFor(720.0f, fov, 360.0f / tangent), 14.0f);
  // Height 0 has no finite pixels per unit and must give the same size as a very low camera.
  EXPECT_FLOAT_EQ(overlaySpriteSizeFor(720.0f, fov, 0.0f), 14.0f / 1.2f);
  // Without a view there is no camera to correct for.
  EXPECT_FLOAT_EQ(overlaySpriteSize(), 14.0f);
}

TEST_F(OverlayPrimitivesTest, TheFireLineStopsAtTheFirstWallAndPassesLowWallsWhenAsked) {
  WorldState world;
  auto* low = new WallBlock(true);
  // The low wall covers x 40 to 48 and the high one 70 to 78, both straddling the line at z = 0.
  // The expected ends are therefore their near faces, 40 and 70.
  low->setRect(RectF{40.0f, -20.0f, 8.0f, 40.0f});
  auto* high = new WallBlock(false);
  high->setRect(RectF{70.0f, -20.0f, 8.0f, 40.0f});
  world.getWalls()->addWall(low);
  world.getWalls()->addWall(high);
  struct Case {
    bool skipLow;
    float endX;
  };
  for (const Case c : {Case{false, 40.0f}, Case{true, 70.0f}}) {
    mesh.Begin(true);
    mesh.SetVertexDeclaration(declaration, false);
    drawFireLineToObstacle(mesh, &world, Vector3_s{0.0f, 30.0f, 0.0f},
                           Vector3_s{100.0f, 30.0f, 0.0f}, white, c.skipLow);
    // The bounds are read after End, and the largest x tells where the line stopped.
    mesh.End();
    EXPECT_NEAR(mesh.GetTotalMax().x, c.endX, 1e-3f);
    EXPECT_FLOAT_EQ(mesh.GetTotalMax().y, 30.0f);
  }
  mesh.Begin(true);
  mesh.SetVertexDeclaration(declaration, false);
  // Without a world there are no walls to ask for, so the line runs its full 100 units.
  drawFireLineToObstacle(mesh, nullptr, Vector3_s{0.0f, 30.0f, 0.0f}, Vector3_s{100.0f, 30.0f, 0.0f},
                         white, false);
  mesh.End();
  EXPECT_NEAR(mesh.GetTotalMax().x, 100.0f, 1e-3f);
}

TEST_F(OverlayPrimitivesTest, TheBlipCoversItsShareOfTheSegmentClippedToIt) {
  drawLineBlip(mesh, Vector3_s{0.0f, 0.0f, 0.0f}, Vector3_s{100.0f, 0.0f, 0.0f}, 2.0f, 0.4f, 0.9f,
               0.5f);
  const std::vector<OverlayVertex_s> vertices = written();
  ASSERT_EQ(vertices.size(), 4u);
  // The blip begins at 0.9 of the 100 units and is cut at the segment's end instead of running
  // past it.
  EXPECT_NEAR(vertices[0].position[0], 90.0f, 1e-3f);
  EXPECT_NEAR(vertices[1].position[0], 100.0f, 1e-3f);
  // Both ends were given at height 0, so the blip is lifted 1.3 above its line.
  EXPECT_FLOAT_EQ(vertices[0].position[1], 1.3f);
  EXPECT_FLOAT_EQ(vertices[0].colour[3], 0.5f);
}

TEST(OverlayFadeTest, RisesOverTwoSecondsAfterARestart) {
  OverlayFade_c fade;
  // A fade that has not been restarted counts as complete.
  EXPECT_FLOAT_EQ(fade.Value(123u), 1.0f);
  fade.Restart(1000u);
  EXPECT_FLOAT_EQ(fade.Value(1000u), 0.0f);
  // The value is the time since the restart over 2000: 1000 / 2000 = 0.5 here, and 4000 / 2000 is
  // held at 1 in the next check.
  EXPECT_FLOAT_EQ(fade.Value(2000u), 0.5f);
  EXPECT_FLOAT_EQ(fade.Value(5000u), 1.0f);
  // Once at 1 it stays, even when the clock wraps.
  EXPECT_FLOAT_EQ(fade.Value(10u), 1.0f);
}

}  // namespace
