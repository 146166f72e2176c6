/*
 * Casts segments and asks point, rectangle and radius questions of a world with walls and units,
 * then reads the answers from the return value and the world's hit buffer. Each cast replaces what
 * the buffer held, so its hits must be checked before the next cast. Walls are found by a plain
 * scan until a grid is built and through the grid afterwards, so the tests place their walls
 * first. The last test holds the two ways against each other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/encounter/Trigger.h"
#include "game/encounter/WallBlock.h"
#include "game/encounter/WallSet.h"
#include "game/encounter/WorldObject.h"
#include "game/encounter/WorldState.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

class WorldQueriesTest : public MatchTest {
 protected:
  WallBlock* wall(const RectF& r, bool low = false) {
    auto* w = new WallBlock(low);
    w->setRect(r);
    world().getWalls()->addWall(w);
    return w;
  }
  WorldObject* unit(float x, float y) {
    auto* u = new WorldObject;
    u->setType(kTypeUnit);
    u->setBox({0, 0, 16, 16});
    u->setPosition(x, y);
    world().addUnit(u);
    return u;
  }
  // Covers 0..2000 both ways. Tests that need walls below zero to lie inside the grid build their
  // own.
  void grid() { world().getWalls()->buildGrid(0, 0, 2000, 2000, world()); }
};

// The walls are added farthest first, so list order cannot pass for distance order.
TEST_F(WorldQueriesTest, CastHitsComeSortedByDistanceAndAStartInsideGivesZero) {
  WallBlock* far = wall({300, -10, 10, 20});
  WallBlock* near = wall({100, -10, 10, 20});
  WallBlock* start = wall({-5, -5, 10, 10});
  for (bool withGrid : {false, true}) {
    // The second round repeats the cast through a grid, which starts at -100 because the walls
    // reach below zero.
    if (withGrid) world().getWalls()->buildGrid(-100, -100, 2000, 2000, world());
    ASSERT_TRUE(world().castSegment(0, 0, 400, 0, nullptr, false, false, -1.0f));
    const RayHitBuffer& hits = world().getHitBuffer();
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].object, start);
    EXPECT_FLOAT_EQ(hits[0].t, 0.0f);
    // A cast that starts inside a wall crosses no face on entry, so there is no normal to report.
    EXPECT_FLOAT_EQ(hits[0].normal.x, 0.0f);
    EXPECT_EQ(hits[1].object, near);
    // t is the fraction of the segment: 100 of 400 is 0.25.
    EXPECT_FLOAT_EQ(hits[1].t, 0.25f);
    EXPECT_FLOAT_EQ(hits[1].normal.x, -1.0f);
    EXPECT_FLOAT_EQ(hits[1].point.x, 100.0f);
    EXPECT_EQ(hits[2].object, far);
  }
}

TEST_F(WorldQueriesTest, EqualDistancesKeepListOrderAndWallsCountOncePerCast) {
  WallBlock* a = wall({100, 50, 10, 40});
  WallBlock* b = wall({110, 50, 10, 40});
  WallBlock* big = wall({200, 0, 100, 200});  // spans several cells
  grid();
  ASSERT_TRUE(world().castSegment(0, 100, 400, 100, nullptr, true, false, -1.0f));
  int bigHits = 0;
  for (const RayHit& hit : world().getHitBuffer()) bigHits += hit.object == big;
  EXPECT_EQ(bigHits, 1);
  // Along the shared edge both walls are entered at the same t: list order.
  WorldState copy;
  // The copy holds wall objects of its own, so the loop below compares list indexes and not
  // pointers.
  copy.getWalls()->copyFrom(*world().getWalls());
  for (WorldState* w : {&world(), &copy}) {
    // The line x = 110 is the right side of a and the left side of b, and both begin at y = 50: t
    // is 50 / 200 for each.
    ASSERT_TRUE(w->castSegment(110, 0, 110, 200, nullptr, true, false, -1.0f));
    ASSERT_EQ(w->getHitBuffer().size(), 2u);
    EXPECT_EQ(static_cast<WallBlock*>(w->getHitBuffer()[0].object)->getListIndex(), 0);
    EXPECT_EQ(static_cast<WallBlock*>(w->getHitBuffer()[1].object)->getListIndex(), 1);
  }
  EXPECT_EQ(world().getHitBuffer()[0].object, a);
  EXPECT_EQ(world().getHitBuffer()[1].object, b);
}

// In this mode the return value is the whole answer. The second cast, at y = 50, passes the wall,
// which ends at y = 10.
TEST_F(WorldQueriesTest, FirstBlockerOnlyLeavesTheBufferEmpty) {
  wall({100, -10, 10, 20});
  EXPECT_TRUE(world().castSegment(0, 0, 400, 0, nullptr, false, true, -1.0f));
  EXPECT_TRUE(world().getHitBuffer().empty());
  EXPECT_FALSE(world().castSegment(0, 50, 400, 50, nullptr, false, true, -1.0f));
}

TEST_F(WorldQueriesTest, TheGameZoneLimitsTheGridWalk) {
  Trigger zone("gameZone");
  zone.setRect({0, 0, 1000, 1000});
  // Constructing a trigger with this name is enough to make it the manager's game zone.
  ASSERT_EQ(manager->getGameZone(), &zone);
  wall({-300, -10, 10, 20});
  wall({100, -10, 10, 20});
  WorldObject* u = unit(-500, 0);
  grid();
  // Both ends outside the zone: no walls through the grid, the unit still.
  ASSERT_TRUE(world().castSegment(-600, 0, -200, 0, nullptr, false, false, -1.0f));
  // The wall at -300 lies on this line too, yet it is not reported.
  ASSERT_EQ(world().getHitBuffer().size(), 1u);
  EXPECT_EQ(world().getHitBuffer()[0].object, u);
  // Starting outside and ending inside: the walk is shortened to the zone.
  ASSERT_TRUE(world().castSegment(-600, 5, 500, 5, nullptr, true, false, -1.0f));
  // The sixth argument limits the cast to walls: the unit's box spans y -8..8, so the line at y =
  // 5 crosses it without counting it. The wall at -300 is outside the zone, which leaves the one
  // at 100.
  EXPECT_EQ(world().getHitBuffer().size(), 1u);
}

// Touching is not a hit: a point on an edge, a rectangle starting at x = 10 where the wall ends,
// and a circle at 15 with radius 5 all miss. Moving to 9 or 14.9 makes them overlap.
TEST_F(WorldQueriesTest, PointRectangleAndRadiusQueriesAreStrict) {
  wall({0, 0, 10, 10});
  const struct {
    float x, y;
    bool hit;
  } points[] = {{5, 5, true}, {0, 5, false}, {10, 10, false}};
  for (const auto& p : points) EXPECT_EQ(world().collectAtPoint(p.x, p.y, true), p.hit) << p.x;
  EXPECT_FALSE(world().collectInRect({10, 0, 5, 5}, false, false));
  EXPECT_TRUE(world().collectInRect({9, 0, 5, 5}, false, false));
  EXPECT_FALSE(world().collectInRadius(15, 5, 5, false, false));
  EXPECT_TRUE(world().collectInRadius(14.9f, 5, 5, false, false));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Comparisons with NaN are false, so a query must need a true comparison to report a hit, or NaN
  // would match everything.
  EXPECT_FALSE(world().collectInRect({nan, 0, 5, 5}, false, false));
  EXPECT_FALSE(world().castSegment(nan, 0, 5, 5, nullptr, false, false, -1.0f));
}

// The last argument of the cast sizes the square. With 3 the line at y = 6 misses and the one at y
// = 2 hits; with -1 the full box, 8 to each side, counts.
TEST_F(WorldQueriesTest, InActionModeAUnitIsHitAsASquareAroundItsCentre) {
  unit(100, 0);  // box 92..108
  manager->actionMode = true;
  EXPECT_FALSE(world().castSegment(0, 6, 200, 6, nullptr, false, false, 3.0f));
  EXPECT_TRUE(world().castSegment(0, 6, 200, 6, nullptr, false, false, -1.0f));
  EXPECT_TRUE(world().castSegment(0, 2, 200, 2, nullptr, false, false, 3.0f));
}

TEST_F(WorldQueriesTest, TheGridCastAgreesWithThePlainScan) {
  // A grid of walls, cast in many directions: same hits in the same order.
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 12; ++j)
      if ((i + j) % 3 == 0)
        wall(
            {
                40.0f + 150.0f * i,
                30.0f + 150.0f * j,
                60,
                12,
            },
            (i % 2) == 0);
  // Starts lie in x 900..1122 and y 808..900 and casts are 800 long, so both ends stay inside the
  // grid.
  grid();
  RayHitBuffer plain;
  for (int k = 0; k < 60; ++k) {
    // Sixty steps of 0.1047 radians, about 6 degrees each, make one full turn.
    const float a = 0.1047f * static_cast<float>(k);
    const float x0 = 900 + 37.0f * static_cast<float>(k % 7);
    const float y0 = 900 - 23.0f * static_cast<float>(k % 5);
    const float x1 = x0 + 800 * std::cos(a);
    const float y1 = y0 + 800 * std::sin(a);
    world().castSegment(x0, y0, x1, y1, nullptr, true, false, -1.0f);
    world().castSegmentPlain(plain, x0, y0, x1, y1, nullptr, true, -1.0f);
    ASSERT_EQ(world().getHitBuffer().size(), plain.size()) << k;
    for (std::size_t h = 0; h < plain.size(); ++h)
      EXPECT_EQ(world().getHitBuffer()[h].object, plain[h].object) << k;
    // The early-out search may stop at any wall, so only whether it found one is compared.
    const WorldObject* first = world().findFirstBlocker(x0, y0, x1, y1, nullptr, true);
    EXPECT_EQ(first != nullptr, !plain.empty()) << k;
  }
}

}  // namespace
