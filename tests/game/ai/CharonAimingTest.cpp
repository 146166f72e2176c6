/*
 * Checks how the planner turns an aim toward wall corners. wallCornerAdjust casts along one
 * heading and answers with the signed change that would point it at a spot near the corner of the
 * wall it meets, or 0 when it meets none. getGoodMoveAimTarget applies the larger change of the
 * two view edges and gives a point 1000 units from the origin. Headings are in degrees, 0 toward
 * -y and 90 toward +x.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/ai/Charon.h"
#include "game/encounter/Geometry.h"
#include "tests/game/support/CombatWorldTestSupport.h"

namespace {

class CharonAimingTest : public CombatWorldTest {
 protected:
  Charon planner;
};

TEST_F(CharonAimingTest, WithoutAWallTheAimLiesExactlyTowardTheTarget1000Away) {
  Player* unit = addUnit(100, 100, 2);
  struct Case {
    Vec2 target;
    Vec2 aim;
  };
  // The first target is offset by (300, 400), which is 500 long; stretched to 1000 it is (600,
  // 800), and from (100, 100) that ends at (700, 900).
  const Case cases[] = {
      {{400, 500}, {700, 900}},
      {{100, -50}, {100, -900}},
      {{-500, 100}, {-900, 100}},
      // On the unit's own spot the heading is 0, toward -y.
      {{100, 100}, {100, -900}},
  };
  for (const Case& c : cases) {
    const Vec2 aim = planner.getGoodMoveAimTarget(*unit, world(), {100, 100}, c.target);
    EXPECT_FLOAT_EQ(aim.x, c.aim.x) << c.target.x << "," << c.target.y;
    EXPECT_FLOAT_EQ(aim.y, c.aim.y) << c.target.x << "," << c.target.y;
  }
}

TEST_F(CharonAimingTest, TheWallCornerTableBySideHitWallKindAndViewSide) {
  // The box (100, 100, 40, 60), met from each side by a cast straight at it.
  struct Case {
    const char* side;
    Vec2 origin;
    float heading;
    bool low;
    int viewSide;
    Vec2 point;
  };
  // The box spans x 100..140 and y 100..160. A wall that is not low gives a point 6 inside one end
  // of the side hit; a low wall gives one 6 beyond the opposite end. From the left with view side
  // 1 that is 160 - 6 = 154 against 100 - 6 = 94.
  const Case cases[] = {
      {"left", {50, 130}, 90, false, 1, {100, 154}},
      {"left", {50, 130}, 90, false, -1, {100, 106}},
      {"left", {50, 130}, 90, true, 1, {100, 94}},
      {"left", {50, 130}, 90, true, -1, {100, 166}},
      {"right", {190, 130}, -90, false, 1, {140, 106}},
      {"right", {190, 130}, -90, false, -1, {140, 154}},
      {"right", {190, 130}, -90, true, 1, {140, 166}},
      {"right", {190, 130}, -90, true, -1, {140, 94}},
      {"top", {120, 50}, 180, false, 1, {106, 100}},
      {"top", {120, 50}, 180, false, -1, {134, 100}},
      {"top", {120, 50}, 180, true, 1, {146, 100}},
      {"top", {120, 50}, 180, true, -1, {94, 100}},
      {"bottom", {120, 210}, 0, false, 1, {134, 160}},
      {"bottom", {120, 210}, 0, false, -1, {106, 160}},
      {"bottom", {120, 210}, 0, true, 1, {94, 160}},
      {"bottom", {120, 210}, 0, true, -1, {146, 160}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.side << " low=" << c.low << " side=" << c.viewSide);
    // Without this the box of the case before, perhaps of the other kind, would still stand in the
    // same place.
    world().getWalls()->clearAndNotify();
    addWall(100, 100, 40, 60, c.low);
    Vec2 point{-1, -1};
    const float change = planner.wallCornerAdjust(world(), c.origin, c.heading, c.viewSide, &point);
    EXPECT_FLOAT_EQ(point.x, c.point.x);
    EXPECT_FLOAT_EQ(point.y, c.point.y);
    // In the first case the offset (50, 24) has heading 115.64, so the change is 25.64. The
    // difference is normalised because the casts at heading 180 have expected headings on both
    // sides of the wrap.
    const float expected = normaliseAngle180(
        headingFromXY(c.point.x - c.origin.x, c.point.y - c.origin.y) - c.heading);
    EXPECT_NEAR(change, expected, 1e-4f);
  }
}

TEST_F(CharonAimingTest, NoWallOnTheEdgeMeansNoChange) {
  Vec2 point{-1, -1};
  EXPECT_EQ(planner.wallCornerAdjust(world(), {0, 0}, 45.0f, 1, &point), 0.0f);
  EXPECT_FLOAT_EQ(point.x, -1.0f);
  // A wall beyond the 5000-unit cast is not met either.
  addWall(5100, -50, 20, 100);
  EXPECT_EQ(planner.wallCornerAdjust(world(), {0, 0}, 90.0f, 1, nullptr), 0.0f);
}

TEST_F(CharonAimingTest, TheLargerChangeOfTheTwoViewEdgesTurnsTheAim) {
  Player* unit = addUnit(0, 0, 2);
  const float halfView = data->visAngle * 0.5f;
  // A wall across the left edge of a view toward +x, none on the right.
  addWall(200, -300, 20, 200);
  const float left = planner.wallCornerAdjust(world(), {0, 0}, 90.0f - halfView, 1, nullptr);
  const float right = planner.wallCornerAdjust(world(), {0, 0}, 90.0f + halfView, -1, nullptr);
  // If the wall were missed, both changes would be 0 and the checks below would pass without any
  // turn.
  ASSERT_NE(left, 0.0f);
  EXPECT_EQ(right, 0.0f);
  const Vec2 aim = planner.getGoodMoveAimTarget(*unit, world(), {0, 0}, {500, 0});
  const Vec2 expected = headingToVector(90.0f + left);
  EXPECT_NEAR(aim.x, 1000.0f * expected.x, 1e-3f);
  EXPECT_NEAR(aim.y, 1000.0f * expected.y, 1e-3f);
  EXPECT_NEAR(std::hypot(aim.x, aim.y), 1000.0f, 1e-3f);
}

}  // namespace
