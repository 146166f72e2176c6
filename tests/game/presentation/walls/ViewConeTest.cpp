/*
 * Checks the visibility fan, which holds the nearest wall distance by angle around a point, and
 * the view cone effect that builds one. Sides are added to a fan, Finish resolves them into
 * entries, and only then are distances extracted. A brute-force ray test supplies the expected
 * distances for random walls; the smaller cases use geometry worked out by hand. The effect tests
 * put a selected unit at (500, 400) and step its cone frame by frame to follow fade and release.
 */
#include "game/presentation/walls/VisibilityFan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/math/Random.h"
#include "engine/graphics/VfxHandle.h"
#include "game/orders/PlanEditor.h"
#include "game/presentation/walls/PlayerViewEffect.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "tests/game/presentation/overlays/OverlayTestSupport.h"

namespace {

constexpr float kPi = 3.14159265358979f;

struct Segment {
  qvl::Point2_s a, b;
};

void addRect(std::vector<Segment>& segments, float x0, float y0, float x1, float y1) {
  segments.push_back({{x0, y0}, {x1, y0}});
  segments.push_back({{x1, y0}, {x1, y1}});
  segments.push_back({{x1, y1}, {x0, y1}});
  segments.push_back({{x0, y1}, {x0, y0}});
}

// The nearest hit of the ray from the origin at the angle, by brute force.
float nearestHit(const qvl::Point2_s& o, float angle, const std::vector<Segment>& segments) {
  const double dx = std::cos(static_cast<double>(angle)), dy = std::sin(static_cast<double>(angle));
  double best = std::numeric_limits<double>::infinity();
  for (const Segment& s : segments) {
    const double ex = s.b.x - s.a.x, ey = s.b.y - s.a.y;
    // Solves o + t*d = a + u*e with cross products; d has length 1, so t is the distance. From (0,
    // 0) at angle 0 against the side (100, -50) to (100, 50): denominator 100, t = 10000 / 100 =
    // 100 and u = 50 / 100 = 0.5, a hit.
    const double denominator = dx * ey - dy * ex;
    if (denominator == 0.0) continue;
    const double qx = s.a.x - o.x, qy = s.a.y - o.y;
    const double t = (qx * ey - qy * ex) / denominator;
    const double u = (qx * dy - qy * dx) / denominator;
    // The slack on u keeps a ray aimed at a shared corner from slipping between the two sides that
    // meet there.
    if (t >= 0.0 && u >= -1e-9 && u <= 1.0 + 1e-9) best = std::min(best, t);
  }
  return static_cast<float>(best);
}

// A range of zero width asks for a single direction. The -1 stands for a direction with no points;
// a real distance cannot be negative, so the comparison fails instead of reading an empty vector.
float fanDistance(const VisibilityFan_c& fan, float angle) {
  std::vector<VisibilityFan_c::FanPoint> points;
  fan.Extract(angle, angle, points);
  return points.empty() ? -1.0f : points.front().distance;
}

VisibilityFan_c fanOf(const qvl::Point2_s& origin, const std::vector<Segment>& segments) {
  VisibilityFan_c fan(origin);
  for (const Segment& s : segments) fan.AddSegment(s.a, s.b);
  fan.Finish();
  return fan;
}

// Whether a side of the rectangle lies on a line within 10 units of the
// point: seen edge-on from so near, a side's distance changes so fast with
// the angle that single precision cannot hold it to 0.01 (and a point
// inside a wall sees nothing).
bool edgeOnOrAround(const qvl::Point2_s& p, float x0, float y0, float x1, float y1) {
  const auto near = [](float a, float b) { return std::fabs(a - b) < 10.0f; };
  const bool inside = p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
  return inside || near(p.x, x0) || near(p.x, x1) || near(p.y, y0) || near(p.y, y1);
}

TEST(ViewConeTest, TheFanMatchesARaySweepOverRandomWalls) {
  qvl::Random_c random(2026, 12);
  int checked = 0;
  for (int set = 0; set < 300; ++set) {
    const qvl::Point2_s origin{500.0f, 400.0f};
    std::vector<Segment> segments;
    // The closed border around the origin gives every ray something to hit, so nearestHit does not
    // return infinity in this test.
    addRect(segments, -6.0f, -6.0f, 1006.0f, 806.0f);
    const int walls = random.NextIntBetween(1, 41);
    for (int w = 0; w < walls; ++w) {
      const float x = random.NextFloat(950.0f), y = random.NextFloat(750.0f);
      const bool alongX = random.NextInt(2) == 0;
      const float length = 20.0f + random.NextFloat(300.0f), thickness = 4.0f + random.NextFloat(20.0f);
      const float x1 = x + (alongX ? length : thickness), y1 = y + (alongX ? thickness : length);
      // The skip comes after all the draws for this wall, so rejecting a wall does not shift the
      // random numbers that the next one gets.
      if (edgeOnOrAround(origin, x, y, x1, y1)) continue;
      addRect(segments, x, y, x1, y1);
    }
    const VisibilityFan_c fan = fanOf(origin, segments);
    for (int k = 0; k < 3600; ++k) {
      // Step off the exact corners' directions by a hair, where a ray
      // grazing a corner may be read on either side.
      const float angle = -kPi + (static_cast<float>(k) + 0.5f) * (2.0f * kPi / 3600.0f);
      const float expected = nearestHit(origin, angle, segments);
      const float got = fanDistance(fan, angle);
      ASSERT_NEAR(got, expected, 0.01f) << "set " << set << " angle " << angle;
      ++checked;
    }
  }
  EXPECT_EQ(checked, 300 * 3600);
}

TEST(ViewConeTest, TheOpenLevelReachesItsBorder) {
  std::vector<Segment> segments;
  addRect(segments, -6.0f, -6.0f, 1006.0f, 806.0f);
  const VisibilityFan_c fan = fanOf({500.0f, 400.0f}, segments);
  // 506 is 1006 - 500 and 406 is 806 - 400. The third angle stays just short of pi, where the fan
  // has its seam.
  EXPECT_NEAR(fanDistance(fan, 0.0f), 506.0f, 0.01f);
  EXPECT_NEAR(fanDistance(fan, kPi / 2.0f), 406.0f, 0.01f);
  EXPECT_NEAR(fanDistance(fan, kPi - 0.001f), 506.0f, 0.01f);
}

TEST(ViewConeTest, ASideAcrossTheSeamBehindIsSplitAndStillBlocks) {
  // A wall side crossing the direction pi (behind, along -x).
  VisibilityFan_c fan({0.0f, 0.0f});
  // Seen from the origin the ends lie at about -2.68 and 2.68 radians. Angles run from -pi to pi,
  // so the side becomes two entries, the first beginning at -pi. At 0.1 off the middle the
  // distance is 100 / cos(0.1), about 100.5.
  fan.AddSegment({-100.0f, -50.0f}, {-100.0f, 50.0f});
  fan.Finish();
  ASSERT_EQ(fan.GetEntries().size(), 2u);
  EXPECT_FLOAT_EQ(fan.GetEntries()[0].startAngle, -kPi);
  EXPECT_NEAR(fan.GetEntries()[0].startDistance, 100.0f, 0.01f);
  EXPECT_NEAR(fanDistance(fan, kPi - 0.1f), 100.0f / std::cos(0.1f), 0.01f);
  EXPECT_NEAR(fanDistance(fan, -kPi + 0.1f), 100.0f / std::cos(0.1f), 0.01f);
  // An extraction across the seam comes in two parts.
  std::vector<VisibilityFan_c::FanPoint> points;
  // The start angle is greater than the end angle, which asks for the range through the seam; two
  // parts of two points make 4.
  fan.Extract(kPi - 0.2f, -kPi + 0.2f, points);
  EXPECT_EQ(points.size(), 4u);
}

TEST(ViewConeTest, EqualSidesGoToTheLaterAndCrossingSidesShareTheSpan) {
  // Two copies of one side: the later in sort order takes its place.
  VisibilityFan_c same({0.0f, 0.0f});
  same.AddSegment({100.0f, -50.0f}, {100.0f, 50.0f});
  same.AddSegment({100.0f, -50.0f}, {100.0f, 50.0f});
  same.Finish();
  ASSERT_EQ(same.GetEntries().size(), 1u);
  EXPECT_EQ(same.GetEntries()[0].id, 1);

  // Two sides crossing in front: each is the nearer on one side of the
  // crossing.
  VisibilityFan_c crossing({0.0f, 0.0f});
  // Both sides pass through (125, 0). The first is nearer at negative angles and the second at
  // positive ones, so the first entry ends at angle 0, where the distance is 125.
  crossing.AddSegment({100.0f, -50.0f}, {150.0f, 50.0f});
  crossing.AddSegment({150.0f, -50.0f}, {100.0f, 50.0f});
  crossing.Finish();
  ASSERT_EQ(crossing.GetEntries().size(), 2u);
  EXPECT_NE(crossing.GetEntries()[0].id, crossing.GetEntries()[1].id);
  EXPECT_NEAR(crossing.GetEntries()[0].endAngle, 0.0f, 1e-4f);
  EXPECT_NEAR(fanDistance(crossing, 0.0f), 125.0f, 0.01f);
}

WallRenderRecord wallRecord(std::int32_t minX, std::int32_t maxX, std::int32_t minY, std::int32_t maxY,
                            std::int32_t heightClass) {
  WallRenderRecord r{};
  const std::int32_t box[4] = {minX, maxX, minY, maxY};
  // All three boxes get the same values, so the wall counts as whole whichever of them is read.
  for (int i = 0; i < 4; ++i) r.box[i] = r.parent[i] = r.uncut[i] = box[i];
  r.heightClass = r.parentHeightClass = r.uncutHeightClass = heightClass;
  return r;
}

TEST(ViewConeTest, TheConesFanReachesTheGrownLevelAndLowWallsBlockOnlyADuckedUnit) {
  const PlayerViewEffect_c::Level_s level{0.0f, 0.0f, 1000.0f, 800.0f};
  // Class 1 is the low wall, 100 away along +x. Class 2 is the tall one, whose near side at x 220
  // is 280 away. The level is grown by 6 on each side, so its border lies at 1006 - 500 = 506.
  const std::vector<WallRenderRecord> walls = {wallRecord(600, 620, 300, 500, 1), wallRecord(200, 220, 300, 500, 2)};
  const auto standing = PlayerViewEffect_c::BuildFan({500.0f, 400.0f}, level, walls, false);
  EXPECT_NEAR(fanDistance(*standing, 0.0f), 100.0f + 406.0f, 0.01f) << "over the low wall to the grown border";
  EXPECT_NEAR(fanDistance(*standing, kPi / 2.0f), 406.0f, 0.01f);
  EXPECT_NEAR(fanDistance(*standing, kPi - 0.001f), 280.0f, 0.01f) << "the tall wall blocks";
  const auto ducked = PlayerViewEffect_c::BuildFan({500.0f, 400.0f}, level, walls, true);
  EXPECT_NEAR(fanDistance(*ducked, 0.0f), 100.0f, 0.01f);

  EXPECT_FLOAT_EQ(PlayerViewEffect_c::FillAlpha(100.0f), 0.25f);
  EXPECT_FLOAT_EQ(PlayerViewEffect_c::FillAlpha(400.0f), 0.325f);
  EXPECT_FLOAT_EQ(PlayerViewEffect_c::FillAlpha(900.0f), 0.40f);
}

// A selected unit of the match among the level's walls, with its cone.
class PlayerViewTest : public OverlayTest {
 protected:
  void SetUp() override {
    OverlayTest::SetUp();
    data.visAngle = 90.0f;
    data.maxRange = 1000.0f;
    unit = new Player(&data, "");
    unit->setId(7);
    unit->setTeam(1);
    unit->setPosition(500.0f, 400.0f);
    world().addUnit(unit);
    world().getWalls()->buildGrid(0.0f, 0.0f, 1000.0f, 800.0f, world());
    unit->syncDisplayState();
    PlanEditor::Selection selection;
    selection.unit = unit;
    VorskManager::getPlanEditor()->select(selection);
  }
  void TearDown() override {
    // The cone was made from a reference to the unit, so it is killed and the handle emptied
    // before the base class tears down the rest.
    if (qvl::VfxInstance_c* effect = handle.Get()) effect->Kill();
    handle.Set(nullptr);
    OverlayTest::TearDown();
  }
  PlayerViewEffect_c* spawn() {
    auto* cone = new PlayerViewEffect_c(*unit, PlayerViewEffect_c::kPresentView);
    effects->StartInstance(handle, cone, 0);
    cone->AttachRenderable(makeComponent<SceneComponent_c>()->GetRenderable());
    return cone;
  }
  // The widest angle of the fill's points about the unit, either side of
  // its heading.
  float fillHalfWidth(const PlayerViewEffect_c& cone) const {
    float widest = 0.0f;
    const float heading = cone.GetCone().heading;
    for (const OverlayVertex_s& v : drawn(&cone.GetMesh(), "PlayerView")) {
      const float dx = v.position[0] - 500.0f, dz = v.position[2] - 400.0f;
      if (dx * dx + dz * dz < 1.0f) continue;
      float off = std::atan2(dz, dx) - heading;
      // remainder brings the difference into the range -pi to pi, so a direction of 3.1 against a
      // heading of -3.1 counts as about 0.08 apart and not 6.2.
      off = std::fabs(std::remainder(off, 2.0f * kPi));
      widest = std::max(widest, off);
    }
    return widest;
  }

  PlayerData data;
  Player* unit = nullptr;
  qvl::VfxHandle_c handle;
};

TEST_F(PlayerViewTest, TheConeGrowsInFromANarrowWedgeAndFadesOutOnceReleased) {
  PlayerViewEffect_c* cone = spawn();
  cone->Update(0.016f);
  EXPECT_FLOAT_EQ(cone->GetFade(), 0.085f) << "from the least fade, 0.01";
  const float narrow = fillHalfWidth(*cone);
  EXPECT_GT(narrow, 0.0f);
  // smoothstep(0.085) is about 0.0204, and times pi / 4 that is about 0.016, under the limit. The
  // plain fade would give about 0.067 and fail.
  EXPECT_LT(narrow, 0.02f) << "smoothstep of the fade";
  for (int i = 0; i < 20; ++i) cone->Update(0.016f);
  EXPECT_FLOAT_EQ(cone->GetFade(), 1.0f);
  EXPECT_NEAR(fillHalfWidth(*cone), kPi / 4.0f, 1e-3f) << "half of the 90 degrees";

  cone->Release();
  int frames = 0;
  // From a fade of 1, 13 frames leave 0.025 and the 14th uses it up. The limit of 30 ends the loop
  // should the cone not die.
  while (!cone->IsDead() && frames < 30) {
    cone->Update(0.016f);
    ++frames;
  }
  EXPECT_TRUE(cone->IsDead());
  EXPECT_EQ(frames, 14) << "0.075 a frame";
}

TEST_F(PlayerViewTest, AConeWhoseUnitIsNoLongerSelectedLetsGo) {
  PlayerViewEffect_c* cone = spawn();
  cone->Update(0.016f);
  EXPECT_FALSE(cone->IsReleased());
  VorskManager::getPlanEditor()->clearSelection();
  // The test itself does not call Release: the cone lets go on its own, and is asked after one
  // more Update.
  cone->Update(0.016f);
  EXPECT_TRUE(cone->IsReleased());
}

}  // namespace
