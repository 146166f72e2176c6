// Shots: their flight, what stops them, their blast and their trail.
#include "game/encounter/Explosion.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WorldObjectFactory.h"
#include "game/units/FireRequest.h"
#include "game/units/Shot.h"
#include "game/units/ShotTrail.h"
#include "tests/game/support/CombatWorldTestSupport.h"

namespace {

class ShotTest : public CombatWorldTest {
 protected:
  void SetUp() override {
    CombatWorldTest::SetUp();
    data->weaponArg1 = 70.0f;
    shooter = addUnit(0.0f, 0.0f, 1);
  }
  Shot* fire(bool hitsLow, Player* target = nullptr) {
    auto* shot = new Shot(hitsLow);
    shot->setId(manager->takeNextObjectId());
    FireRequest request;
    request.world = &world();
    request.shooter = shooter;
    request.target = target;
    request.dirX = 1.0f;
    request.kind = 1;
    // The launch runs inside the expectation, so this line starts the flight as well as checking
    // it.
    EXPECT_TRUE(shot->launch(request));
    return shot;
  }
  // Ticks until the shot has left the world, at most the count.
  int flyOut(int maxTicks) {
    int ticks = 0;
    while (ticks < maxTicks && hasShot()) {
      tickWorld();
      ++ticks;
    }
    return ticks;
  }
  bool hasShot() const {
    for (WorldObject* object : manager->getCurrentWorld()->getObjects()) {
      if (object->getType() == kTypeShot) return true;
    }
    return false;
  }

  Player* shooter = nullptr;
};

TEST_F(ShotTest, ALaunchSetsTheFlightAndMakesTheTrail) {
  Player* target = addUnit(900.0f, 0.0f, 2);
  Shot* shot = fire(false, target);
  EXPECT_EQ(shot->getSecondPoint().x, 300.0f);
  EXPECT_EQ(shot->getBlastRadius(), 70.0f);
  EXPECT_EQ(shot->getOwnerId(), shooter->getId());
  // The float comparison allows only a few rounding steps, so a quarter turn of 1.5708 would fail
  // against 1.57.
  EXPECT_FLOAT_EQ(shot->getDisplayAngle(), 1.57f);
  ShotTrail* trail = ShotTrail::findInWorld(world(), shot->getTrailId());
  ASSERT_NE(trail, nullptr);
  ASSERT_EQ(world().getKillLog().size(), 1u);
  EXPECT_EQ(world().getKillLog()[0].events.size(), 2u) << "missing shot and shot at";
  tickWorld();
  EXPECT_FLOAT_EQ(shot->getPosition().x, 9.6f);
  EXPECT_FLOAT_EQ(trail->getEndPoint().x, 9.6f);
  EXPECT_EQ(trail->getEndPoint().y, 30.0f);
}

TEST_F(ShotTest, WhatStopsAShotDependsOnItsStance) {
  struct Case {
    bool hitsLow;
    bool lowWall;
    int unitStance;  // -1: no unit in the way
    bool detonates;
  };
  const Case cases[] = {
      {true, true, -1, true},    // fired crouching: the first low wall
      {false, true, -1, false},  // fired standing: over low walls
      {false, false, -1, true},  // a full wall stops every shot
      {false, false, Player::kDucking, true},
      {false, true, Player::kDucking, false},  // over crouching units too
      {false, true, Player::kStanding, true},
      {true, true, Player::kProne, true},
  };
  for (const Case& c : cases) {
    world().getWalls()->clearAndNotify();
    addWall(100.0f, -50.0f, 8.0f, 100.0f, c.lowWall);
    Player* inWay = c.unitStance >= 0 ? addUnit(60.0f, 0.0f, 2, c.unitStance) : nullptr;
    // With a unit in the way, a low wall is taken out again so that the unit alone decides. A full
    // wall stays: in the fourth case the shot has to pass the ducking unit at 60 and detonate on
    // the wall at 100.
    if (inWay != nullptr && c.lowWall) world().getWalls()->clearAndNotify();
    fire(c.hitsLow);
    // 30 ticks carry a shot 288 units, well past the wall at 100, so one that has not detonated by
    // then was stopped by nothing.
    flyOut(30);
    EXPECT_EQ(!world().getExplosions().empty(), c.detonates)
        << c.hitsLow << c.lowWall << c.unitStance;
    if (inWay != nullptr) inWay->setPosition(5000.0f, 5000.0f);
    // A shot that hit nothing is still flying, and an old explosion would make the next case look
    // like a detonation. Both are marked here and removed by the flush.
    for (WorldObject* object : world().getObjects()) object->scheduleDelete();
    for (WorldObject* object : world().getExplosions()) object->scheduleDelete();
    manager->flushDeletedObjects();
  }
}

TEST_F(ShotTest, AShotNeverDetonatesOnItsOwnerOrTheDead) {
  Player* dead = addUnit(40.0f, 0.0f, 2);
  dead->alive = 0;
  // This puts the owner ahead of the shot, which starts at x 0, so the flight has to pass through
  // both the owner and the dead unit at 40.
  shooter->setPosition(20.0f, 0.0f);
  Trigger zone("gameZone");
  zone.rect = {-100.0f, -100.0f, 200.0f, 200.0f};
  manager->setGameZone(&zone);
  fire(true);
  const int ticks = flyOut(200);
  EXPECT_TRUE(world().getExplosions().empty());
  // Dropped once more than 500 beyond the zone's right edge at 100.
  EXPECT_EQ(ticks, 63);
  // The zone is a local object, so the manager must let go of it before the test returns. The
  // checks above are expectations, which do not end the test early.
  manager->setGameZone(nullptr);
}

TEST_F(ShotTest, TheBlastCutsTheWallsAndItsExplosionDoesTheHarm) {
  Player* victim = addUnit(110.0f, 30.0f, 2);
  addWall(100.0f, -50.0f, 8.0f, 100.0f);
  Shot* shot = fire(false);
  // The id is taken before the flight, so nothing is read through the shot pointer once the shot
  // may have left the world.
  const std::int32_t trailId = shot->getTrailId();
  flyOut(30);
  ASSERT_EQ(world().getExplosions().size(), 1u);
  const auto* blast = static_cast<const Explosion*>(world().getExplosions()[0]);
  EXPECT_EQ(blast->getMaxRadius(), 70.0f);
  EXPECT_EQ(blast->getKind(), 0);
  EXPECT_EQ(blast->getTeam(), 1);
  // Ids are handed out in rising order, and the explosion is made after the trail.
  EXPECT_GT(blast->getId(), trailId);
  EXPECT_EQ(victim->alive, 0);
  EXPECT_GT(world().getWalls()->getWalls().size(), 1u) << "the wall was cut in pieces";
  EXPECT_TRUE(manager->wallsDirty);
  // The trail stays 2000 ms after the blast.
  ShotTrail* trail = ShotTrail::findInWorld(world(), trailId);
  ASSERT_NE(trail, nullptr);
  EXPECT_TRUE(trail->isFinished());
  for (int tick = 0; tick < 62; ++tick) tickWorld();
  EXPECT_NE(ShotTrail::findInWorld(world(), trailId), nullptr);
  tickWorld();
  EXPECT_EQ(ShotTrail::findInWorld(world(), trailId), nullptr);
}

TEST_F(ShotTest, ShotsAndTrailsCopyWithTheirState) {
  Shot* shot = fire(true);
  tickWorld();
  auto* copy = dynamic_cast<Shot*>(cloneWorldObject(kTypeShot, *shot));
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->hitsLow());
  EXPECT_EQ(copy->getPosition().x, shot->getPosition().x);
  EXPECT_EQ(copy->getTrailId(), shot->getTrailId());
  // The copy was not put into the world, so the test must delete it; the original stays with the
  // world.
  delete copy;
  WorldObject* trail = createWorldObject(kTypeShotTrail);
  ASSERT_NE(trail, nullptr);
  WorldObject* trailCopy = cloneWorldObject(kTypeShotTrail, *trail);
  EXPECT_NE(trailCopy, nullptr);
  delete trailCopy;
  delete trail;
}

}  // namespace
