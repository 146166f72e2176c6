/*
 * Drives the wall renderer from the hand-off of records to placed pieces and ray answers. Records
 * are published, and the next Update turns them into runs whose rectangles are trimmed against one
 * another; runs not folded into another get an item made of placed pieces, and rays stop at the
 * rectangles the items show. The renderer and the published records outlive a single hand-off, so
 * a second one in the same test acts on the state the first one left. The floor and glass geometry
 * is tested apart, through static functions that need no walls.
 */
#include "game/presentation/walls/WallRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/components/GameObject.h"
#include "engine/core/config/ConfigSystem.h"
#include "engine/core/config/ConfigVar.h"
#include "engine/core/math/Random.h"
#include "engine/graphics/GeneratedMesh.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/ResourceInterface.h"
#include "engine/graphics/VertexDeclaration.h"
#include "game/presentation/walls/WallRecords.h"
#include "game/presentation/walls/WallsEffect.h"
#include "tests/game/presentation/EffectTestSupport.h"

namespace {

// An uncut wall: its three rectangles and classes agree, and the zeroed record leaves the cut time
// at 0.
WallRenderRecord wall(std::int32_t minX, std::int32_t maxX, std::int32_t minY, std::int32_t maxY,
                      std::int32_t heightClass) {
  WallRenderRecord r{};
  const std::int32_t rect[4] = {minX, maxX, minY, maxY};
  for (int i = 0; i < 4; ++i) r.box[i] = r.parent[i] = r.uncut[i] = rect[i];
  r.heightClass = r.parentHeightClass = r.uncutHeightClass = heightClass;
  return r;
}

// A wall cut to current, its reference and base rectangles the given ones.
WallRenderRecord cutWall(const WallRect_s& current, const WallRect_s& reference,
                         const WallRect_s& base, float cutTime) {
  WallRenderRecord r{};
  // Entry k of the three tables belongs together: current goes to box, reference to parent and
  // base to uncut, with the sides in the order minX, maxX, minY, maxY.
  const WallRect_s* rects[3] = {&current, &reference, &base};
  std::int32_t* targets[3] = {r.box, r.parent, r.uncut};
  std::int32_t* classes[3] = {&r.heightClass, &r.parentHeightClass, &r.uncutHeightClass};
  for (int k = 0; k < 3; ++k) {
    const std::int32_t values[4] = {rects[k]->minX, rects[k]->maxX, rects[k]->minY, rects[k]->maxY};
    for (int i = 0; i < 4; ++i) targets[k][i] = values[i];
    *classes[k] = rects[k]->heightClass;
  }
  std::memcpy(&r.cutTimeBits, &cutTime, sizeof cutTime);
  return r;
}

std::int32_t vertexCount(const qvl::GeneratedMesh_c& mesh) {
  std::int32_t count = 0;
  for (const qvl::DrawItem_c& item : mesh.GetDrawItems()) count += item.vertexCount;
  return count;
}

class WallRendererTest : public EffectTest {
 protected:
  // Also runs after tests that never started the walls; deleting the null pointer then does
  // nothing. The hand-off is reset so that the next test does not begin with these records.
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

  // Hands the records over (initial or not) and updates the renderer once.
  WallRenderer_c* handOff(const std::vector<WallRenderRecord>& records, bool initial) {
    if (!walls) startWalls();
    publishWallRecords(records.data(), static_cast<int>(records.size()), initial);
    WallRenderer_c* renderer = WallRenderer_c::GetInstance();
    renderer->Update(0.0f);
    return renderer;
  }
  static WallRect_s resolvedOf(const WallRenderer_c& renderer, std::size_t run) {
    return renderer.GetRuns()[run].resolved;
  }
  static qvl::Vector3_s scaleOf(const PlacedWallPiece& piece) {
    return piece.object->GetTransform()->GetScale();
  }
  static qvl::Vector3_s positionOf(const PlacedWallPiece& piece) {
    return piece.object->GetTransform()->GetPosition();
  }

  WallsEffect_c* walls = nullptr;
};

TEST_F(WallRendererTest, CrossingRectanglesAreTrimmedSoThatTheLargerPieceStaysWhole) {
  // A long wall along x and a shorter one along y crossing its end.
  WallRenderer_c* renderer =
      handOff({wall(0, 300, 0, 10, 2), wall(290, 300, -50, 100, 2)}, true);
  ASSERT_EQ(renderer->GetRuns().size(), 2u);
  // The walls share the square 290..300 by 0..10. Ending the first at 290 loses 10 * 10 = 100 of
  // area; keeping only the longer rest of the second, 10 to 100, would lose 60 * 10 = 600. So the
  // first gives way, although it is the larger wall.
  const WallRect_s a = resolvedOf(*renderer, 0), b = resolvedOf(*renderer, 1);
  EXPECT_FALSE(wallRectsOverlap(a, b));
  EXPECT_EQ(wallRectArea(b), 10 * 150) << "the crossing wall stays whole";
  // The two now meet at 290: rectangles that only touch do not count as overlapping.
  EXPECT_EQ(a.maxX, 290);
  EXPECT_EQ(renderer->GetItems().size(), 2u);
}

TEST_F(WallRendererTest, ARectangleInsideAnotherJoinsItsRunAndDrawsNothing) {
  WallRenderer_c* renderer = handOff({wall(0, 200, 0, 20, 2), wall(50, 100, 5, 15, 2)}, true);
  ASSERT_EQ(renderer->GetRuns().size(), 2u);
  // parent holds the index of the run this one is folded into; a run that stands for itself has
  // its own index there.
  EXPECT_EQ(renderer->GetRuns()[1].parent, 0);
  ASSERT_EQ(renderer->GetItems().size(), 1u);
  EXPECT_EQ(renderer->GetItems()[0].run, 0);
}

TEST_F(WallRendererTest, TheBestTrimmingOfAGroupLeavesNoOverlap) {
  // A frame of four walls whose corners overlap, with one across the middle.
  std::vector<WallRect_s> group = {{0, 200, 0, 10, 2},   {0, 200, 190, 200, 2}, {0, 10, 0, 200, 2},
                                   {190, 200, 0, 200, 2}, {0, 200, 95, 105, 2}};
  trimOverlappingGroup(group);
  for (std::size_t i = 0; i < group.size(); ++i)
    for (std::size_t j = i + 1; j < group.size(); ++j)
      EXPECT_FALSE(wallRectsOverlap(group[i], group[j])) << i << " " << j;
}

TEST_F(WallRendererTest, AWallShrinkingDuringPlayGetsANewItemCutToItsRectangle) {
  const WallRect_s whole{0, 300, 0, 10, 2};
  WallRenderer_c* renderer = handOff({wall(0, 300, 0, 10, 2)}, true);
  ASSERT_EQ(renderer->GetItems().size(), 1u);
  const std::size_t wholePieces = renderer->GetItems()[0].pieces.size();
  EXPECT_GT(wholePieces, 2u);

  // Blown open at its right end: current 0..180.
  clock.playbackTime = 2000.0f;
  handOff({cutWall({0, 180, 0, 10, 2}, whole, whole, 1500.0f)}, false);
  ASSERT_EQ(renderer->GetItems().size(), 1u) << "the superseded item went";
  const WallItem& item = renderer->GetItems()[0];
  EXPECT_EQ(item.shown.maxX, 180);
  EXPECT_EQ(item.pieceRect.maxX, 180);
  EXPECT_TRUE(renderer->GetCutQueue().empty()) << "paused: every cut is made at once";
  EXPECT_EQ(renderer->GetDebrisCount(), 0) << "no debris while paused";
  // A piece's position is where it starts along the wall, so whatever is kept must begin before
  // the new end.
  for (const PlacedWallPiece& piece : item.pieces) EXPECT_LT(positionOf(piece).x, 180.0f);

  // The same records again keep the item.
  const int rebuilds = renderer->GetRebuildCount();
  // Equal to the last hand-off down to the cut time, so no rebuild may follow.
  handOff({cutWall({0, 180, 0, 10, 2}, whole, whole, 1500.0f)}, false);
  EXPECT_EQ(renderer->GetRebuildCount(), rebuilds);
}

TEST_F(WallRendererTest, AnEmptyListSweepsEveryItem) {
  WallRenderer_c* renderer = handOff({wall(0, 300, 0, 10, 2), wall(0, 10, 100, 300, 1)}, true);
  EXPECT_EQ(renderer->GetItems().size(), 2u);
  // An empty list is a real hand-off meaning no walls, not the absence of news.
  handOff({}, false);
  EXPECT_TRUE(renderer->GetItems().empty());
  // Before the sweep this ray would have met the first wall's end after 50, so the miss shows that
  // the ray data went too.
  EXPECT_EQ(renderer->RayCast({-50.0f, 5.0f}, {1.0f, 0.0f}, 500.0f), WallRenderer_c::kNoHit);
}

TEST_F(WallRendererTest, ComplexWallsOffGivesGlassWallsAndOnPanelsAgain) {
  WallRenderer_c* renderer = handOff({wall(0, 300, 0, 10, 2)}, true);
  EXPECT_EQ(renderer->GetItems().size(), 1u);
  qvl::ConfigVar_c* complex = qvl::ConfigSystem_c::GetInstance()->GetBool("ComplexWalls", "VFX", true, true, true);
  complex->SetBool(false);
  // No new records are published: Update alone notices the changed setting.
  renderer->Update(0.0f);
  EXPECT_TRUE(renderer->GetItems().empty());
  EXPECT_TRUE(renderer->GetRuns().empty());
  // The setting belongs to the shared config system, so it must be true again before other tests
  // run.
  complex->SetBool(true);
  // The panels come back once the walls are handed over again from the
  // start.
  publishWallRecords(nullptr, 0, false);
  handOff({wall(0, 300, 0, 10, 2)}, true);
  EXPECT_EQ(renderer->GetItems().size(), 1u);
}

TEST_F(WallRendererTest, ARayStopsAtTheFirstDrawnEdgeWithinTwelveHundred) {
  WallRenderer_c* renderer =
      handOff({wall(1000, 1010, -100, 100, 2), wall(1300, 1310, -100, 100, 2), wall(0, 500, 200, 210, 2)}, true);
  // Directions need not have unit length. In the third case (2, 0) with length 100 ends at 1200;
  // taken as it is, it would reach 1300 and touch the wall there.
  const struct {
    qvl::Point2_s origin, direction;
    float length, expected;
  } cases[] = {
      {{0, 0}, {1, 0}, 5000.0f, 1000.0f},          // 5000 is taken as 1200
      {{1100, 0}, {1, 0}, 5000.0f, 200.0f},
      {{1100, 0}, {2, 0}, 100.0f, WallRenderer_c::kNoHit},  // too short
      {{0, 150}, {1, 0}, 1200.0f, WallRenderer_c::kNoHit},  // parallel and outside
      {{0, 0}, {0, 0}, 1200.0f, WallRenderer_c::kNoHit},    // no direction
      {{100, 0}, {0, 3}, 1200.0f, 200.0f},
  };
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(renderer->RayCast(c.origin, c.direction, c.length), c.expected)
        << c.origin.x << "," << c.origin.y;
}

// A ray's answer is the nearest crossing with any edge of any drawn wall,
// whichever cells the walls and the ray fall in: rooms on a grid, rays from
// everywhere (inside walls, on cell borders, along wall edges) compared with
// testing every edge of every item.
TEST_F(WallRendererTest, ARayFindsTheCrossingThatTestingEveryWallFinds) {
  // Four columns by three rows of rooms with five walls each, 60 records. The long walls along y
  // overlap the ends of those along x, so trimming is at work too.
  std::vector<WallRenderRecord> level;
  for (int x = 0; x < 900; x += 280) {
    for (int y = 0; y < 700; y += 240) {
      level.push_back(wall(x, x + 200, y, y + 8, 2));
      level.push_back(wall(x, x + 80, y + 192, y + 200, 2));
      level.push_back(wall(x - 2, x + 6, y - 2, y + 202, 2));
      level.push_back(wall(x + 220, x + 226, y + 20, y + 120, 1));
      level.push_back(wall(x + 230, x + 260, y + 150, y + 180, 1));
    }
  }
  WallRenderer_c* renderer = handOff(level, true);
  // Has to follow the renderer's float arithmetic, because the answers are compared for exact
  // equality: a rearranged formula could differ in the last bit.
  const auto everyEdge = [&](const qvl::Point2_s& o, const qvl::Point2_s& d, float length) {
    length = std::min(length, WallRenderer_c::kMaxRayLength);
    float dx = d.x, dy = d.y;
    const float squared = dx * dx + dy * dy;
    // Too short a direction is left as it is; for (0, 0) the den below is 0 for every edge and the
    // ray misses.
    if (squared > 0.00001f) {
      dx /= std::sqrt(squared);
      dy /= std::sqrt(squared);
    }
    const float ex = o.x + dx * length, ey = o.y + dy * length;
    // Starts as the miss value, which has to be above 1 for the check at the end to tell it from a
    // fraction of the ray.
    float best = WallRenderer_c::kNoHit;
    for (const WallItem& item : renderer->GetItems()) {
      // A run folded into another is not drawn, so its edges stop no ray.
      if (renderer->GetRuns()[static_cast<std::size_t>(item.run)].parent != item.run) continue;
      const WallRect_s& r = item.shown;
      const float x0 = static_cast<float>(r.minX), x1 = static_cast<float>(r.maxX);
      const float y0 = static_cast<float>(r.minY), y1 = static_cast<float>(r.maxY);
      const float edges[4][4] = {{x0, y0, x1, y0}, {x1, y0, x1, y1}, {x1, y1, x0, y1}, {x0, y1, x0, y0}};
      for (const auto& e : edges) {
        const float rx = ex - o.x, ry = ey - o.y, sx = e[2] - e[0], sy = e[3] - e[1];
        const float den = rx * sy - ry * sx;
        // Parallel to the edge, even if lying on it: such a ray can only be stopped by the edges
        // across it.
        if (den == 0.0f) continue;
        const float qx = e[0] - o.x, qy = e[1] - o.y;
        // t is the fraction along the ray, u along the edge. Take a ray from (0, 0) to (1200, 0)
        // and the edge from (1000, -100) to (1000, 100): den = 1200 * 200 = 240000, t = 200000 /
        // 240000 = 0.833 and u = 120000 / 240000 = 0.5. Times the length, t gives the distance
        // 1000.
        const float t = (qx * sy - qy * sx) / den, u = (qx * ry - qy * rx) / den;
        if (t >= 0.0f && t <= 1.0f && u >= 0.0f && u <= 1.0f) best = std::min(best, t);
      }
    }
    return best <= 1.0f ? best * length : WallRenderer_c::kNoHit;
  };
  qvl::Random_c random(64, 7);
  int hits = 0;
  for (int i = 0; i < 3000; ++i) {
    qvl::Point2_s origin{random.NextFloat(1100.0f) - 100.0f, random.NextFloat(900.0f) - 100.0f};
    if (i % 3 == 1) origin = {64.0f * random.NextInt(15), 8.0f * random.NextInt(90)};
    const float a = i % 4 == 2 ? 1.5707964f * random.NextInt(4) : random.NextFloat(6.2831853f);
    const qvl::Point2_s direction{std::cos(a), std::sin(a)};
    // The special cases come round every 3, 4 and 5 rays, which share no factor, so within 60 rays
    // each mix of lattice origin, right-angled direction and short length occurs.
    const float length = i % 5 == 0 ? 150.0f : 1200.0f;
    const float expected = everyEdge(origin, direction, length);
    hits += expected != WallRenderer_c::kNoHit ? 1 : 0;
    ASSERT_EQ(renderer->RayCast(origin, direction, length), expected)
        << i << ": " << origin.x << "," << origin.y << " towards " << a;
  }
  // Keeps the comparison from passing on misses alone.
  EXPECT_GT(hits, 2000);
}

// Walls millions of units apart make the ray cells wider, not millions of
// them; the rays still stop at the first edge.
TEST_F(WallRendererTest, WallsFarApartStillAnswerRays) {
  WallRenderer_c* renderer = handOff(
      {wall(1000, 1010, -100, 100, 2), wall(-4000000, -3999990, 0, 10, 1), wall(0, 10, 5000000, 5000010, 1)},
      true);
  EXPECT_FLOAT_EQ(renderer->RayCast({0, 0}, {1, 0}, 1200.0f), 1000.0f);
  EXPECT_FLOAT_EQ(renderer->RayCast({-4000500, 5}, {1, 0}, 1200.0f), 500.0f);
  EXPECT_FLOAT_EQ(renderer->RayCast({5, 4999000}, {0, 1}, 1200.0f), 1000.0f);
  // The same start looking the other way: the wall that was ahead is now behind and must not
  // count.
  EXPECT_EQ(renderer->RayCast({5, 4999000}, {0, -1}, 1200.0f), WallRenderer_c::kNoHit);
}

TEST_F(WallRendererTest, PiecesAreLaidAlongTheRunAndStretchedToItsEnd) {
  // A 60-unit block, a tall wall 130 long, a low wall 20 thick.
  WallRenderer_c* renderer =
      handOff({wall(0, 60, 0, 20, 1), wall(0, 130, 100, 106, 2), wall(200, 220, 0, 100, 1)}, true);
  const std::vector<WallPieceDef>& defs = renderer->GetPieceDefs();
  const std::vector<WallItem>& items = renderer->GetItems();
  ASSERT_EQ(items.size(), 3u);
  const auto name = [&](const PlacedWallPiece& piece) {
    return std::string(defs[static_cast<std::size_t>(piece.piece)].name);
  };
  ASSERT_EQ(items[0].pieces.size(), 1u) << "blocks have no base";
  EXPECT_EQ(name(items[0].pieces[0]), "2mBlock_01");
  // 60 is 1.2 times the block's half length of 50, and the scale is half of that: the 100-long
  // mesh shrinks to 60.
  EXPECT_FLOAT_EQ(scaleOf(items[0].pieces[0]).x, 0.6f) << "d = 1.2";

  ASSERT_EQ(items[1].pieces.size(), 3u);
  EXPECT_EQ(name(items[1].pieces[0]), "Base_01");
  EXPECT_EQ(name(items[1].pieces[1]).substr(0, 7), "3mPanel");
  EXPECT_EQ(name(items[1].pieces[2]).substr(0, 7), "2mPanel");
  // The 3 m panel takes 75 of the 130, leaving 55. That is 1.1 half lengths of the 2 m panel, so
  // its mesh is scaled to 0.55.
  EXPECT_FLOAT_EQ(scaleOf(items[1].pieces[2]).x, 0.55f) << "d = 1.1";
  EXPECT_FLOAT_EQ(positionOf(items[1].pieces[2]).x, 75.0f);
  EXPECT_FLOAT_EQ(positionOf(items[1].pieces[1]).y, 1.5f) << "on the base";

  // Along y: placed at maxX, from minY on.
  for (const PlacedWallPiece& piece : items[2].pieces) {
    EXPECT_EQ(defs[static_cast<std::size_t>(piece.piece)].kind, kPieceBlock);
    EXPECT_FLOAT_EQ(positionOf(piece).x, 220.0f);
  }

  // The same runs built again get the same pieces.
  std::vector<int> first;
  for (const WallItem& item : items)
    for (const PlacedWallPiece& piece : item.pieces) first.push_back(piece.piece);
  // Clears the renderer first, so that the equal records are built anew instead of being taken as
  // unchanged.
  renderer->Reset();
  handOff({wall(0, 60, 0, 20, 1), wall(0, 130, 100, 106, 2), wall(200, 220, 0, 100, 1)}, true);
  std::vector<int> second;
  for (const WallItem& item : renderer->GetItems())
    for (const PlacedWallPiece& piece : item.pieces) second.push_back(piece.piece);
  EXPECT_EQ(first, second);
}

TEST_F(WallRendererTest, AHandOffRebuildsOnlyWhenTheRecordsChange) {
  startWalls();
  WallRenderer_c* renderer = WallRenderer_c::GetInstance();
  ASSERT_NE(renderer, nullptr);
  EXPECT_TRUE(renderer->IsActive());
  // Nothing has been published yet; the floor must be there all the same.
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
  // Grown by 6 at both ends, 0..1000 is 1012 long. Five cells would be 202.4 each, so there are
  // six of 168.667 and seven lines; 0..100 becomes 112 and needs one cell with two lines.
  const std::vector<float> lines = WallRenderer_c::FloorLines(0.0f, 1000.0f);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_FLOAT_EQ(lines.front(), -6.0f);
  EXPECT_FLOAT_EQ(lines.back(), 1006.0f);
  EXPECT_NEAR(lines[1] - lines[0], 168.667f, 0.01f);
  EXPECT_EQ(WallRenderer_c::FloorLines(0.0f, 100.0f).size(), 2u);
}

TEST_F(WallRendererTest, FloorTilesHaveSkirtsOnTheOuterEdgesOnly) {
  // One quad for the top and one for each side on the floor's border: a lone tile has 1 + 4, a
  // tile in the middle of one side 1 + 1, the centre 1 and a corner 1 + 2.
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
    // Only a skirt reaches down to kSkirtDepth, so the centre tile keeps the height it was given.
    EXPECT_FLOAT_EQ(mesh.GetTotalMin().y, c.quads > 1 ? WallRenderer_c::kSkirtDepth : -0.1f);
  }
  // A glass wall: eight bands of four quads and a top, from the outer foot
  // ring to the top ring pulled in.
  qvl::GeneratedMesh_c glass;
  glass.Begin(true);
  glass.SetVertexDeclaration(declaration, false);
  WallRenderer_c::BuildGlassBox({0.0f, 0.0f, 0.0f}, {100.0f, 80.0f, 10.0f}, glass);
  glass.End();
  // 8 * 4 + 1 = 33 quads of four vertices. The foot ring stands 2 outside the box given, hence the
  // -2 below.
  EXPECT_EQ(vertexCount(glass), 33 * 4);
  EXPECT_FLOAT_EQ(glass.GetTotalMin().x, -2.0f);
  EXPECT_FLOAT_EQ(glass.GetTotalMax().y, 80.0f);
  declaration->Release();
}

}  // namespace
