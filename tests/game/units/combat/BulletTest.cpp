// Bullets: the hitting bullet's travel time and kill, the free and missing
// bullets against units and walls, and the effect objects they leave.
#include <cmath>

#include "game/encounter/Trigger.h"
#include "game/encounter/WorldObjectFactory.h"
#include "game/units/BloodPool.h"
#include "game/units/Bullet.h"
#include "game/units/BulletTracer.h"
#include "game/units/FireRequest.h"
#include "game/units/MuzzleFlash.h"
#include "game/units/UnitImpact.h"
#include "game/units/WallImpact.h"
#include "platform/script/RandomGenerator.h"
#include "tests/game/support/CombatWorldTestSupport.h"

namespace {

// Fires bullets along the x axis from a shooter at the origin, so walls and targets are placed by
// their x alone. The weapon's two arguments become the bullet's damage and its pierce budget at
// launch.
class BulletTest : public CombatWorldTest {
 protected:
  void SetUp() override {
    CombatWorldTest::SetUp();
    data->weaponArg1 = 700.0f;
    data->weaponArg2 = 2.0f;
    shooter = addUnit(0.0f, 0.0f, 1);
  }
  // A bullet along +x from the shooter, launched.
  Bullet* fire(Player* target, bool hit, std::int32_t kind = 0, bool free = false) {
    FireRequest request;
    request.world = &world();
    request.shooter = shooter;
    request.target = target;
    request.startX = 5.0f;
    request.startY = 0.0f;
    request.startZ = 10.0f;
    request.dirX = 1.0f;
    request.isHit = hit ? 1 : 0;
    request.kind = kind;
    // launch() puts the bullet into the world's object list, and the world removes it when it
    // ends. The returned pointer must not be used after that.
    auto* bullet = new Bullet;
    bullet->setId(manager->takeNextObjectId());
    // Free flight is chosen before the launch, so that the bullet already has it when it enters
    // the world.
    bullet->setFreeFlight(free);
    EXPECT_TRUE(bullet->launch(request));
    return bullet;
  }
  template <typename T>
  int countObjects() const {
    int n = 0;
    // The cast also matches classes derived from T, and each match adds 1.
    for (WorldObject* object : world().getObjects()) n += dynamic_cast<T*>(object) != nullptr;
    return n;
  }
  WorldState& world() const { return *manager->getCurrentWorld(); }

  Player* shooter = nullptr;
};

TEST_F(BulletTest, AHittingBulletKillsAfterItsTravelTimeAndNeverSoonerThan64Ms) {
  struct Case {
    float distance;
    int travelMs;
  };
  // The times follow from 2.2 units a millisecond: 704 / 2.2 = 320, and 1000 / 2.2 = 454.5, cut to
  // 454. A distance of 10 would take 4 ms and is raised to the minimum of 64.
  for (const Case& c : {Case{10.0f, 64}, Case{0.0f, 64}, Case{704.0f, 320}, Case{1000.0f, 454}}) {
    Player* target = addUnit(c.distance, 0.0f, 2);
    const int launchedAt = static_cast<int>(manager->playbackTime);
    Bullet* bullet = fire(target, true);
    EXPECT_EQ(bullet->getHitTimeMs() - launchedAt, c.travelMs) << c.distance;
    EXPECT_EQ(target->pendingShot, 1);
    EXPECT_EQ(target->pendingShotObjectId, bullet->getId());
    EXPECT_TRUE(bullet->isRevealed());
    while (target->alive != 0 && manager->playbackTime < launchedAt + 2000.0f) tickWorld();
    // The kill falls in the tick that reaches the hit time, at least 64 ms on.
    const int elapsed = static_cast<int>(manager->playbackTime) - launchedAt;
    // Ticks are 32 ms apart, so the kill comes at the last tick not past the hit time. For 454
    // that is 448, which lies above 454 - 32 = 422.
    EXPECT_GT(elapsed, c.travelMs - 32) << c.distance;
    EXPECT_LE(elapsed, c.travelMs) << c.distance;
    EXPECT_GE(elapsed, 64) << c.distance;
    EXPECT_EQ(target->alive, 0);
  }
  // The impacts of all four kills are still present: they last 6000 ms, and the four flights take
  // 64 + 64 + 320 + 448 = 896 ms together.
  EXPECT_EQ(countObjects<UnitImpact>(), 4);
  EXPECT_EQ(countObjects<Bullet>(), 0);
}

TEST_F(BulletTest, ALaunchLogsTheShotAndMakesItsTracerAndFlash) {
  Player* target = addUnit(300.0f, 0.0f, 2);
  Bullet* bullet = fire(target, false, 9);
  EXPECT_EQ(bullet->getDamage(), 700);
  EXPECT_EQ(bullet->getPierceBudget(), 2.0f);
  EXPECT_EQ(bullet->getTargetId(), target->getId());
  EXPECT_EQ(bullet->getPosition().x, 0.0f) << "it starts from the shooter";
  EXPECT_EQ(bullet->getPreviousPosition().x, 5.0f) << "the muzzle";
  EXPECT_EQ(bullet->getSecondPoint().x, 2200.0f);
  // The bullet is aimed at this target but is to miss, so the target is not marked as having a
  // shot on its way.
  EXPECT_EQ(target->pendingShot, 0);
  ASSERT_EQ(world().getKillLog().size(), 1u);
  // One launch makes one log entry with two events, code 6 before code 8. The first carries the
  // kind from the request, here 9.
  const auto& events = world().getKillLog()[0].events;
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].code, 6);
  EXPECT_EQ(events[1].code, 8);
  EXPECT_EQ(events[0].value, 9);
  EXPECT_EQ(countObjects<BulletTracer>(), 1);
  EXPECT_EQ(countObjects<MuzzleFlash>(), 1);
  // An id of -1 would mean that the bullet has no tracer to refer to.
  EXPECT_NE(bullet->getTracerId(), -1);
}

TEST_F(BulletTest, AMissingBulletStopsAtALowWallOneTimeInFour) {
  addWall(40.0f, -500.0f, 8.0f, 1000.0f, true);
  // The seed makes the 400 outcomes repeatable. One in four would be 100 stops, and the checks
  // allow between 80 and 120.
  Sim::gameRandom().setSeed(12345);
  int stopped = 0;
  const int shots = 400;
  for (int i = 0; i < shots; ++i) {
    fire(nullptr, false);
    // One tick is enough to settle the shot: the bullet covers 2.2 x 32 = 70.4 units, and the wall
    // ends at x = 48.
    tickWorld();
    stopped += countObjects<WallImpact>();
    // The world is emptied after each shot so that an impact is not counted again in the next
    // round. Scheduling only marks the objects, which leaves the list intact while it is walked;
    // the flush then removes them. Units are not in this list, so the shooter stays.
    for (WorldObject* object : world().getObjects()) object->scheduleDelete();
    manager->flushDeletedObjects();
  }
  EXPECT_GT(stopped, shots * 20 / 100);
  EXPECT_LT(stopped, shots * 30 / 100);
}

TEST_F(BulletTest, HittingAndDirectionalBulletsAlwaysPassLowWalls) {
  addWall(40.0f, -500.0f, 8.0f, 1000.0f, true);
  // An unchanged seed at the end proves that no random number was drawn. Extra draws would shift
  // the results of whatever uses the generator next.
  const std::int32_t seed = Sim::gameRandom().getSeed();
  for (int i = 0; i < 20; ++i) {
    auto* bullet = new Bullet;
    FireRequest request;
    request.world = &world();
    request.shooter = shooter;
    request.dirX = 1.0f;
    // The launch flag makes this a directional bullet. fire() does not set it, so the request is
    // built by hand.
    request.launchFlag = 1;
    request.kind = 8;
    bullet->launch(request);
    tickWorld();
  }
  EXPECT_EQ(countObjects<WallImpact>(), 0);
  EXPECT_EQ(countObjects<Bullet>(), 20);
  EXPECT_EQ(Sim::gameRandom().getSeed(), seed) << "no draw for a bullet that always passes";
}

TEST_F(BulletTest, AFullWallStopsAMissingBulletWithAnImpact) {
  WallBlock* wall = addWall(100.0f, -50.0f, 8.0f, 100.0f);
  fire(nullptr, false);
  for (int i = 0; i < 3; ++i) tickWorld();
  EXPECT_EQ(countObjects<Bullet>(), 0);
  ASSERT_EQ(countObjects<WallImpact>(), 1);
  for (WorldObject* object : world().getObjects()) {
    if (auto* impact = dynamic_cast<WallImpact*>(object)) {
      // The bullet stops at the near face of the wall, and the normal points back towards the
      // shooter.
      EXPECT_EQ(impact->getPoint().x, wall->getBox().x);
      EXPECT_EQ(impact->getNormal().x, -1.0f);
    }
  }
}

TEST_F(BulletTest, AFreeBulletPiercesWallsUntilItsBudgetIsSpent) {
  // The budget is read at launch, so it has to be set before fire().
  data->weaponArg2 = 10.0f;
  Player* behindFirst = addUnit(80.0f, 0.0f, 2);
  Player* behindSecond = addUnit(200.0f, 0.0f, 2);
  addWall(60.0f, -50.0f, 8.0f, 100.0f);        // 8 deep: pierced
  addWall(150.0f, -50.0f, 8.0f, 100.0f);       // 16 in all: stops here
  // This wall is added last but met first, since walls count in the order of the flight. Had it
  // counted its full depth of 8, the next wall would have brought the sum to 16, over the budget
  // of 10, and the unit at 80 would have lived.
  addWall(20.0f, -50.0f, 8.0f, 100.0f, true);  // low: counts 2
  Bullet* bullet = fire(nullptr, false, 3, true);
  for (int i = 0; i < 4; ++i) tickWorld();
  EXPECT_EQ(behindFirst->alive, 0) << "free bullets pierce units";
  EXPECT_EQ(behindSecond->alive, 1);
  EXPECT_EQ(countObjects<Bullet>(), 0);
  // Walls that are pierced leave no impact; the one that stops the bullet does.
  EXPECT_EQ(countObjects<WallImpact>(), 1);
  (void)bullet;
}

// A cut renumbers the walls while a bullet is in flight: the wall it passed
// last is still known, and the next one counts.
TEST_F(BulletTest, AWallCutInFlightLeavesTheBulletCountingTheNextWall) {
  // The budget is far above the 16 units of wall in the way, so the bullet cannot stop and the
  // count alone is tested.
  data->weaponArg2 = 100.0f;
  // This wall lies off the bullet's path and is added first, so cutting it changes the numbers of
  // the two walls that matter.
  WallBlock* elsewhere = addWall(0.0f, 500.0f, 20.0f, 20.0f);
  addWall(30.0f, -50.0f, 8.0f, 100.0f);
  addWall(330.0f, -50.0f, 8.0f, 100.0f);
  Bullet* bullet = fire(nullptr, false, 3, true);
  tickWorld();
  ASSERT_EQ(countObjects<Bullet>(), 1);
  ASSERT_EQ(bullet->getPierced(), 8.0f) << "the first wall is passed, the second not yet";
  // The box is copied because the cut takes away the wall it came from.
  const RectF cut = elsewhere->getBox();
  world().getWalls()->cutRect(cut.x, cut.y, cut.width, cut.height);
  manager->flushDeletedObjects();
  // The second wall at 330 is reached in the fifth tick, at 5 x 70.4 = 352. The limit of 20 ends
  // the loop if the wall is not counted.
  for (int i = 0; i < 20 && bullet->getPierced() == 8.0f && countObjects<Bullet>() == 1; ++i)
    tickWorld();
  ASSERT_EQ(countObjects<Bullet>(), 1);
  EXPECT_EQ(bullet->getPierced(), 16.0f);
}

TEST_F(BulletTest, ADirectionalBulletKillsStandingUnitsAndSparesCoveredCrouchers) {
  Player* standing = addUnit(60.0f, 0.0f, 2);
  Player* crouching = addUnit(120.0f, 0.0f, 2, Player::kDucking);
  Player* beyondWall = addUnit(400.0f, 0.0f, 2);
  addWall(110.0f, -20.0f, 4.0f, 40.0f, true);  // cover just in front of the croucher
  addWall(300.0f, -50.0f, 8.0f, 100.0f);
  auto* bullet = new Bullet;
  FireRequest request;
  request.world = &world();
  request.shooter = shooter;
  request.dirX = 1.0f;
  request.launchFlag = 1;
  request.kind = 8;
  bullet->launch(request);
  bullet->setFiringPlace(0.0f, 0.0f, Player::kStanding, -1.0f);
  // Six ticks at the usual 70.4 units come to 422, so without the full wall at 300 the unit at 400
  // would be within reach.
  for (int i = 0; i < 6; ++i) tickWorld();
  EXPECT_EQ(standing->alive, 0);
  EXPECT_EQ(crouching->alive, 1);
  EXPECT_EQ(beyondWall->alive, 1);
  EXPECT_EQ(countObjects<Bullet>(), 0);
}

TEST_F(BulletTest, AMissingPelletEndsAtItsRange) {
  auto* pellet = new Bullet;
  FireRequest request;
  request.world = &world();
  request.shooter = shooter;
  request.dirX = 1.0f;
  request.kind = Bullet::kShotgunPellet;
  request.distance = 150.0f;
  // The speed is in units a second: 800 x 0.032 = 25.6 a tick.
  pellet->setSpeed(800.0f);
  pellet->launch(request);
  int ticks = 0;
  while (countObjects<Bullet>() == 1 && ticks < 50) {
    tickWorld();
    ++ticks;
  }
  // 25.6 units a tick: beyond 150 after six ticks, gone on the seventh.
  EXPECT_EQ(ticks, 7);
}

TEST_F(BulletTest, EffectObjectsLeaveTheWorldBySimulatedTime) {
  struct Case {
    int type;
    float lifetime;  // < 0: stays
  };
  for (const Case& c : {Case{kTypeMuzzleFlash, 150.0f}, Case{kTypeBulletTracer, 3000.0f},
                        Case{kTypeUnitImpact, 6000.0f}, Case{kTypeWallImpact, 2000.0f},
                        Case{kTypeBloodPool, -1.0f}}) {
    // Each effect starts at time 0, so the tick count alone gives its age.
    manager->playbackTime = 0.0f;
    WorldObject* effect = createWorldObject(c.type);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getType(), c.type);
    if (auto* flash = dynamic_cast<MuzzleFlash*>(effect))
      flash->start(world(), 1, 3.0f, 4.0f, 0.0f);
    if (auto* tracer = dynamic_cast<BulletTracer*>(effect))
      tracer->start(world(), 1, 2, 0, 0.0f, {}, {});
    if (auto* impact = dynamic_cast<UnitImpact*>(effect))
      impact->start(world(), 0.0f, 2, {}, {}, 9);
    if (auto* impact = dynamic_cast<WallImpact*>(effect))
      impact->start(world(), {}, {}, {}, {}, {}, 0.0f);
    if (auto* pool = dynamic_cast<BloodPool*>(effect)) pool->start(world(), 2, 0.0f);
    ASSERT_EQ(world().getObjects().size(), 1u);
    // This is the last tick within the lifetime. For 150 ms it is tick 4, at 128 ms, and the next
    // at 160 ms must remove the effect. The pool that stays is watched for 400 ticks, which is
    // 12800 ms.
    const int lastTick = c.lifetime < 0.0f ? 400 : static_cast<int>(c.lifetime) / 32;
    for (int tick = 0; tick < lastTick; ++tick) tickWorld();
    EXPECT_EQ(world().getObjects().size(), 1u) << c.type;
    tickWorld();
    EXPECT_EQ(world().getObjects().empty(), c.lifetime >= 0.0f) << c.type;
    for (WorldObject* object : world().getObjects()) object->scheduleDelete();
    manager->flushDeletedObjects();
  }
}

TEST_F(BulletTest, ABulletAndItsEffectsCopyWithTheirState) {
  Player* target = addUnit(500.0f, 0.0f, 2);
  Bullet* bullet = fire(target, true);
  // A target at 500 is hit after 227 ms, so after one tick the bullet is still in flight and is
  // copied along with its effects.
  tickWorld();
  for (WorldObject* object : world().getObjects()) {
    WorldObject* copy = cloneWorldObject(object->getType(), *object);
    ASSERT_NE(copy, nullptr) << object->getType();
    EXPECT_EQ(copy->getId(), object->getId());
    EXPECT_EQ(copy->getOwnerId(), object->getOwnerId());
    // The copy has not joined a world, so the test has to delete it.
    delete copy;
  }
  auto* copied = static_cast<Bullet*>(cloneWorldObject(kTypeBullet, *bullet));
  EXPECT_EQ(copied->getHitTimeMs(), bullet->getHitTimeMs());
  EXPECT_EQ(copied->getHeadPoint().x, bullet->getHeadPoint().x);
  delete copied;
}

}  // namespace
