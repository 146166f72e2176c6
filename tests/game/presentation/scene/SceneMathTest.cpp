/*
 * Checks the small helpers for boxes, colours, vertex filling and sprite sheets with numbers that
 * can be worked out by hand. The helpers keep no state of their own, apart from the progress
 * record that the caller passes in.
 */
#include "game/presentation/scene/SceneMath.h"

#include <gtest/gtest.h>

#include "engine/graphics/RenderInterface.h"

namespace {

TEST(SceneMathTest, BoxesShrinkOnEveryFaceAndMeasureTheirHalfDiagonal) {
  qvl::Aabb_c box({0, 0, 0}, {6, 8, 0});
  EXPECT_FLOAT_EQ(boxHalfExtents(box).y, 4.0f);
  // The half extents are 3, 4 and 0, which gives a radius of 5.
  EXPECT_FLOAT_EQ(boxRadius(box), 5.0f);
  // The amount is split over opposite faces, so 2 moves each face in by 1.
  shrinkBox(box, 2.0f);
  EXPECT_FLOAT_EQ(box.m_min.x, 1.0f);
  EXPECT_FLOAT_EQ(box.m_max.y, 7.0f);
}

TEST(SceneMathTest, ColoursMixAndAClampIsTheMedian) {
  const float a[4] = {0, 0.5f, 1, 1};
  const float b[4] = {1, 0.5f, 0, 0};
  float out[4];
  lerpColour(a, b, 0.25f, out);
  EXPECT_FLOAT_EQ(out[0], 0.25f);
  EXPECT_FLOAT_EQ(out[2], 0.75f);
  const struct {
    float value, low, high, expected;
  } cases[] = {{5, 0, 10, 5}, {-1, 0, 10, 0}, {11, 0, 10, 10}, {5, 10, 0, 5}, {11, 10, 0, 10}};
  for (const auto& c : cases) EXPECT_EQ(clampMedian(c.value, c.low, c.high), c.expected);
  const qvl::Viewport viewport = screenViewport(1280, 720);
  EXPECT_EQ(viewport.right, 1280);
  EXPECT_EQ(viewport.bottom, 720);
  EXPECT_EQ(viewport.maxZ, 1.0f);
}

TEST(SceneMathTest, VerticesAreFilledFromIndexedTables) {
  const float points[8] = {1, 2, 3, 0, 4, 5, 6, 0};
  const float entries[8] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f};
  const std::uint16_t indices[2] = {1, 0};
  float vertices[2 * kSceneVertexFloats] = {};
  gatherVertexPositions(vertices, points, indices, 2);
  gatherVertexTexCoords(vertices, entries, indices, 2);
  gatherVertexColours(vertices, entries, indices, 2);
  // Index 1 picks the second group of four from each table. A vertex holds three position floats,
  // two texture coordinates and four colour floats.
  const float first[kSceneVertexFloats] = {4, 5, 6, 0.5f, 0.6f, 0.5f, 0.6f, 0.7f, 0.8f};
  for (int k = 0; k < kSceneVertexFloats; ++k) EXPECT_FLOAT_EQ(vertices[k], first[k]) << k;
  EXPECT_FLOAT_EQ(vertices[kSceneVertexFloats + 2], 3.0f);
}

TEST(SceneMathTest, ProgressRunsOverTwoSecondsAndSpriteCellsTileTheSheet) {
  TwoSecondProgress_s record{1000, 0.0f};
  EXPECT_EQ(twoSecondProgress(record, 1000), 0.0f);
  EXPECT_FLOAT_EQ(twoSecondProgress(record, 2000), 0.5f);
  // 2500 ms over 2000 gives 1.25, not capped at 1. The next call gives exactly 1, not the 4 that
  // the elapsed time alone would give.
  EXPECT_FLOAT_EQ(twoSecondProgress(record, 3500), 1.25f);
  EXPECT_EQ(twoSecondProgress(record, 9000), 1.0f);
  float quad[4 * kSceneVertexFloats] = {};
  // Cell 6 of a sheet 4 wide and 2 high is column 2, row 1: u runs from 0.5 to 0.75 and v from 0.5
  // to 1.
  setSpriteSheetCell(quad, 4, 2, 6);
  EXPECT_FLOAT_EQ(quad[3], 0.5f);
  EXPECT_FLOAT_EQ(quad[4], 0.5f);
  EXPECT_FLOAT_EQ(quad[2 * kSceneVertexFloats + 3], 0.75f);
  EXPECT_FLOAT_EQ(quad[2 * kSceneVertexFloats + 4], 1.0f);
  EXPECT_FLOAT_EQ(quad[3 * kSceneVertexFloats + 3], 0.5f);
}

}  // namespace
