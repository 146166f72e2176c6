// Sight between units: the view cone and range, full and low walls with the
// stance pairs and the 20-unit margin, the cover value, and the
// line-of-sight cache's exact keys.
#include <cmath>

#include "game/units/LineOfSightCache.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "tests/game/support/CombatWorldTestSupport.h"

namespace {

// Heading 90 looks along +x.
constexpr float kEast = 90.0f;

class SightTest : public CombatWorldTest {
 protected:
  void SetUp() override {
    CombatWorldTest::SetUp();
    LineOfSightCache::instance().clear();
  }
  void TearDown() override {
    LineOfSightCache::instance().clear();
    CombatWorldTest::TearDown();
  }
  // An empty world for the next case.
  void freshWorld() {
    manager->setCurrentWorld(new WorldState);
    LineOfSightCache::instance().clear();
  }
  // A viewer at the origin looking east and a target 200 units east of it.
  void placePair(int viewerStance, int targetStance) {
    viewer = addUnit(0.0f, 0.0f, 1, viewerStance);
    viewer->setHeading(kEast);
    viewer->refreshViewCopies();
    target = addUnit(200.0f, 0.0f, 2, targetStance);
  }
  Player* viewer = nullptr;
  Player* target = nullptr;
};

TEST_F(SightTest, LowWallsBlockByTheStancePairAndTheMargin) {
  struct Case {
    int viewerStance;
    int targetStance;
    float wallX;  // left edge of an 8-unit low wall across the sight line
    bool seen;
  };
  const int S = Player::kStanding;
  const int D = Player::kDucking;
  const Case cases[] = {
      {S, S, 96.0f, true},    // two standing units see over it
      {D, D, 96.0f, false},   // two crouching units never do
      {D, D, 10.0f, false},
      {S, D, 96.0f, false},   // a ducking target in the middle: hidden
      {S, D, 83.5f, true},    // the viewer 25 units nearer the wall
      {S, D, 86.0f, false},   // exactly 20 nearer: not enough
      {S, D, 88.5f, false},   // 15 nearer
      {D, S, 108.5f, true},   // the standing target 25 units nearer
      {D, S, 96.0f, false},
  };
  for (const Case& c : cases) {
    placePair(c.viewerStance, c.targetStance);
    addWall(c.wallX, -20.0f, 8.0f, 40.0f, true);
    EXPECT_EQ(viewer->hasLineOfSight(target, false, false, 0, 0), c.seen)
        << c.viewerStance << c.targetStance << " wall at " << c.wallX;
    EXPECT_EQ(viewer->canSeeUnit(target), c.seen) << c.viewerStance << c.targetStance;
    // Ignoring low walls, every pair sees.
    EXPECT_TRUE(viewer->hasLineOfSight(target, false, true, 0, 0));
    freshWorld();
  }
}

TEST_F(SightTest, TwoStandingUnitsSeeOverAnyNumberOfLowWalls) {
  placePair(Player::kStanding, Player::kStanding);
  for (float x : {20.0f, 60.0f, 100.0f, 140.0f, 180.0f}) addWall(x, -20, 8, 40, true);
  EXPECT_TRUE(viewer->hasLineOfSight(target, false, false, 0, 0));
  addWall(150, -20, 4, 40);
  LineOfSightCache::instance().clear();
  EXPECT_FALSE(viewer->hasLineOfSight(target, false, false, 0, 0));
}

TEST_F(SightTest, ThePointTestHidesAPointBehindALowWall) {
  placePair(Player::kStanding, Player::kStanding);
  addWall(150, -20, 8, 40, true);
  // The point lies nearer the wall than the viewer: hidden.
  EXPECT_FALSE(viewer->hasLineOfSight(nullptr, false, false, 200, 0));
  freshWorld();
  placePair(Player::kStanding, Player::kStanding);
  addWall(20, -20, 8, 40, true);
  // The point lies farther from the wall than the viewer: seen.
  EXPECT_TRUE(viewer->hasLineOfSight(nullptr, false, false, 170, 0));
  viewer->stance = Player::kDucking;
  EXPECT_FALSE(viewer->hasLineOfSight(nullptr, false, false, 170, 0));
}

TEST_F(SightTest, TheViewConeAndRange) {
  data->maxVisRange = 300.0f;
  viewer = addUnit(0, 0, 1);
  viewer->setHeading(kEast);
  viewer->refreshViewCopies();
  struct Case {
    float x, y;
    bool seen;
  };
  const Case cases[] = {
      {300, 0, true},    // exactly at the range
      {300.5f, 0, false},
      {100, 60, true},   // about 31 degrees off: inside half of 70
      {100, 80, false},  // about 39 degrees off
      {-100, 0, false},  // behind
      {0, 0, false},     // on the viewer's own spot
  };
  for (const Case& c : cases) {
    Player* other = addUnit(c.x, c.y, 2);
    EXPECT_EQ(viewer->hasLineOfSight(other, false, false, 0, 0), c.seen) << c.x << " " << c.y;
    EXPECT_TRUE(viewer->hasLineOfSight(other, true, false, 0, 0) || (c.x == 0 && c.y == 0));
  }
  Player* side = addUnit(0, 100, 2);
  EXPECT_FALSE(viewer->isInViewCone(side));
  EXPECT_TRUE(viewer->isInViewConeScaled(side, 3.0f));
  // A cone of 180 degrees: a unit exactly abeam lies on its edge and is not seen.
  viewer->setFOV(180.0f);
  EXPECT_FALSE(viewer->hasLineOfSight(side, false, false, 0, 0));
}

TEST_F(SightTest, CoverFromWallsStanceAndRunning) {
  struct Case {
    int viewerStance;
    int targetStance;
    float wallX;  // an 8-unit wall across the line; negative: none
    bool low;
    float cover;
  };
  const int S = Player::kStanding;
  const int D = Player::kDucking;
  const int P = Player::kProne;
  const Case cases[] = {
      {S, S, -1, false, 0.0f},   // open
      {S, P, -1, false, 0.6f},   // prone in the open
      {S, S, 96, false, 1.0f},   // behind a full wall
      {S, P, 96, false, 1.0f},
      {S, S, 170, true, 0.6f},   // a low wall close in front of the target
      {S, S, 20, true, 0.0f},    // a low wall close in front of the viewer
      {S, S, 110, true, 0.3f},   // nearer the target, less than half
      {S, D, 170, true, 1.0f},   // a ducking target behind its low wall
      {S, D, 20, true, 0.0f},    // the standing viewer sees over its own
      {D, S, 20, true, 1.0f},    // a ducking viewer behind its low wall
      {D, D, 100, true, 1.0f},
  };
  for (const Case& c : cases) {
    placePair(c.viewerStance, c.targetStance);
    if (c.wallX >= 0) addWall(c.wallX, -20, 8, 40, c.low);
    EXPECT_FLOAT_EQ(viewer->coverValue(target, false), c.cover)
        << c.viewerStance << c.targetStance << " wall at " << c.wallX;
    freshWorld();
  }
  // Sideways running adds the bonus by its speed, up to the range.
  placePair(S, S);
  manager->setDataField(StringTable::insert("kRunCoverRange"), nullptr, "4");
  manager->setDataField(StringTable::insert("kRunCoverVal"), nullptr, "0.5");
  target->velocityX = 3.0f;  // along the line: no bonus
  EXPECT_FLOAT_EQ(viewer->coverValue(target, false), 0.0f);
  target->velocityY = 2.0f;  // half the range across it
  EXPECT_FLOAT_EQ(viewer->coverValue(target, false), 0.25f);
  // Outside the view cone there is no cover unless the cone is skipped.
  viewer->setHeading(-kEast);
  EXPECT_FLOAT_EQ(viewer->coverValue(target, false), 0.0f);
  EXPECT_FLOAT_EQ(viewer->coverValue(target, true), 0.25f);
}

TEST_F(SightTest, TheCacheAnswersOnlyForTheExactEndPoints) {
  LineOfSightCache& cache = LineOfSightCache::instance();
  placePair(Player::kStanding, Player::kStanding);
  addWall(96, -20, 8, 40);
  const Vec2 v{0, 0};
  const Vec2 t{200, 0};
  EXPECT_EQ(cache.lookup(v, t), LineOfSightCache::kUnknown);
  EXPECT_FALSE(viewer->hasLineOfSight(target, false, false, 0, 0));
  EXPECT_EQ(cache.lookup(v, t), LineOfSightCache::kBlocked);
  EXPECT_EQ(cache.lookup(t, v), LineOfSightCache::kBlocked);
  EXPECT_EQ(cache.lookup(v, {std::nextafter(200.0f, 300.0f), 0}), LineOfSightCache::kUnknown);
  // The raw-position test keys on the raw positions.
  target->setPosition(200.25f, 0.0f);
  EXPECT_FALSE(viewer->canSeeUnit(target));
  EXPECT_EQ(cache.lookup(v, {200.25f, 0}), LineOfSightCache::kBlocked);
  // Answers that depended on low walls are not kept.
  Player* low = addUnit(50, 100, 2);
  addWall(0, 30, 40, 8, true);
  viewer->hasLineOfSight(low, true, false, 0, 0);
  EXPECT_EQ(cache.lookup(v, {50, 100}), LineOfSightCache::kUnknown);
  // Any wall change forgets every pair.
  world().getWalls()->cutRect(90, -30, 20, 60);
  EXPECT_EQ(cache.lookup(v, t), LineOfSightCache::kUnknown);
  EXPECT_TRUE(viewer->hasLineOfSight(target, false, false, 0, 0));
  EXPECT_EQ(cache.lookup(t, v), LineOfSightCache::kVisible);
}

TEST_F(SightTest, ABucketGrowsPastItsReservedEntries) {
  LineOfSightCache& cache = LineOfSightCache::instance();
  // Pairs that differ only below a whole unit share a bucket.
  for (int i = 0; i < 60; ++i) {
    const Vec2 a{10.0f + static_cast<float>(i) * 0.001f, 5.0f};
    cache.store(a, {40.0f, 7.0f}, (i % 2) == 0);
  }
  for (int i = 0; i < 60; ++i) {
    const Vec2 a{10.0f + static_cast<float>(i) * 0.001f, 5.0f};
    EXPECT_EQ(cache.lookup(a, {40.0f, 7.0f}),
              (i % 2) == 0 ? LineOfSightCache::kVisible : LineOfSightCache::kBlocked);
  }
  EXPECT_GE(cache.bucket(LineOfSightCache::bucketIndex({10, 5}, {40, 7})).count, 60);
}

TEST_F(SightTest, TheVisibilityTestIsTheLineOfSightOutsideTheCone) {
  struct Case {
    int viewerStance, targetStance;
    float wallX;
    bool seen;
  };
  // A low wall 20 from the viewer and 172 from the target.
  const Case cases[] = {{Player::kStanding, Player::kStanding, 20, true},
                        {Player::kStanding, Player::kDucking, 20, true},
                        {Player::kDucking, Player::kStanding, 20, false},
                        {Player::kDucking, Player::kDucking, 20, false}};
  for (const Case& c : cases) {
    freshWorld();
    placePair(c.viewerStance, c.targetStance);
    addWall(c.wallX, -20, 8, 40, true);
    // Facing away: sight outside the view cone still counts for visibility.
    viewer->setHeading(-kEast);
    EXPECT_EQ(viewer->canSee(*target, true), c.seen) << c.viewerStance << c.targetStance;
    EXPECT_EQ(viewer->canSee(*target, true),
              viewer->hasLineOfSight(target, true, false, 0.0f, 0.0f));
  }
  // With the unit flag a target outside the game zone is not seen.
  auto* zone = new Trigger(StringTable::insert("gameZone"));
  zone->setRect({-50.0f, -50.0f, 100.0f, 100.0f});
  manager->getEncounter()->addTrigger(zone);
  manager->setGameZone(zone);
  freshWorld();
  placePair(Player::kStanding, Player::kStanding);
  EXPECT_FALSE(viewer->canSee(*target, true));
  EXPECT_TRUE(viewer->canSee(*target, false));
  manager->setGameZone(nullptr);
}

TEST_F(SightTest, AnInactiveUnitIsPassedByTheWorldsCasts) {
  placePair(Player::kStanding, Player::kStanding);
  Player* between = addUnit(100.0f, 0.0f, 2);
  world().castSegment(0.0f, 0.0f, 200.0f, 0.0f, viewer, false, false, -1.0f);
  const auto hitsUnit = [this](const WorldObject* unit) {
    for (const RayHit& hit : world().getHitBuffer()) {
      if (hit.object == unit) return true;
    }
    return false;
  };
  EXPECT_TRUE(hitsUnit(between));
  between->inactive = 1;
  world().castSegment(0.0f, 0.0f, 200.0f, 0.0f, viewer, false, false, -1.0f);
  EXPECT_FALSE(hitsUnit(between));
  EXPECT_TRUE(hitsUnit(target));
  EXPECT_EQ(world().findFirstBlocker(50.0f, 0.0f, 150.0f, 0.0f, viewer, false), nullptr);
  // Point and rectangle queries still find it: it stands where it stands.
  EXPECT_TRUE(world().collectAtPoint(100.0f, 0.0f, false));
}

}  // namespace
