// Thrown objects: the throw, the flight, wall and ground bounces, the trail
// and its replay, prediction mode and the three ways of going off.
#include <cmath>
#include <vector>

#include "game/encounter/Explosion.h"
#include "game/encounter/Grenade.h"
#include "game/encounter/ThrownObjectTrail.h"
#include "game/encounter/ThrownObjectType6.h"
#include "game/encounter/ThrownObjectType7.h"
#include "game/encounter/WorldObjectFactory.h"
#include "game/units/FireRequest.h"
#include "tests/game/support/CombatWorldTestSupport.h"

namespace {

class ThrownObjectTest : public CombatWorldTest {
 protected:
  void SetUp() override {
    CombatWorldTest::SetUp();
    // The weapon's numbers as the thrown objects read them: the first is the blast radius, the
    // second the flight limit in milliseconds, and the fourth the noise value or the trigger
    // distance, depending on the object.
    data->weaponArg1 = 80.0f;
    data->weaponArg2 = 3000.0f;
    data->weaponArg4 = 60.0f;
    thrower = addUnit(0.0f, 0.0f, 1);
  }
  // The distance decides the speed of the throw, so a distance of 0 gives a throw that only rises
  // and falls in place. The direction should have length 1.
  FireRequest throwAlong(float dirX, float dirY, float distance, float height = 40.0f) {
    FireRequest request;
    request.world = &world();
    request.shooter = thrower;
    request.startX = 0.0f;
    request.startY = 0.0f;
    request.startZ = height;
    request.dirX = dirX;
    request.dirY = dirY;
    request.distance = distance;
    request.kind = 2;
    return request;
  }
  // Gives the object its id before the launch, so the trail that the launch creates gets a later
  // one. The launch puts the object into the world, which is why the tests do not delete it.
  template <typename T>
  T* launched(const FireRequest& request) {
    auto* object = new T;
    object->setId(manager->takeNextObjectId());
    EXPECT_TRUE(object->launch(request));
    return object;
  }

  Player* thrower = nullptr;
};

TEST_F(ThrownObjectTest, AThrowStartsFromTheRequestWithTwoThirdsOfItsSpeed) {
  struct Case {
    float dirX;
    float dirY;
    float velocityX;
    float heading;
  };
  // A distance of 100 gives a speed of 66, with the sign following the direction. Thrown along -x
  // the heading is pi.
  for (const Case& c : {Case{1.0f, 0.0f, 66.0f, 0.0f}, Case{-1.0f, 0.0f, -66.0f, 3.14159265f}}) {
    Grenade* grenade = launched<Grenade>(throwAlong(c.dirX, c.dirY, 100.0f));
    EXPECT_FLOAT_EQ(grenade->getSecondPoint().x, c.velocityX);
    EXPECT_EQ(grenade->getSecondPoint().y, 0.0f);
    EXPECT_FLOAT_EQ(grenade->getHeading(), c.heading);
    EXPECT_EQ(grenade->getTeam(), 1);
    EXPECT_EQ(grenade->getOwnerId(), thrower->getId());
    EXPECT_EQ(grenade->getExplosionRadius(), 80.0f);
    EXPECT_EQ(grenade->getFlightTimeLimit(), 3000.0f);
  }
  // Each throw: the object, its trail and a missing-shot event.
  EXPECT_EQ(world().getObjects().size(), 4u);
  ASSERT_EQ(world().getKillLog().size(), 1u);
  // Both throws happen at the same playback time with the same code, and the log keeps one event
  // for such a pair.
  EXPECT_EQ(world().getKillLog()[0].events.size(), 1u);
  EXPECT_EQ(world().getKillLog()[0].events[0].code, 6);
}

TEST_F(ThrownObjectTest, TheHeightRisesThenFallsAndBouncesOffTheGround) {
  Grenade* grenade = launched<Grenade>(throwAlong(1.0f, 0.0f, 0.0f));
  // From 40 the steps are 2, 1.95 and 1.89875. They shrink by 0.05 and then by 0.05125, so the
  // fall step grows as well.
  const float expected[] = {42.0f, 43.95f, 45.84875f};
  for (float height : expected) {
    tickWorld();
    EXPECT_FLOAT_EQ(grenade->getHeight(), height);
  }
  float before = 0.0f;
  for (int tick = 3; tick < 90 && grenade->getHeight() > 10.0f; ++tick) {
    // Both values must be read before the tick, which changes them.
    before = grenade->getVerticalVelocity();
    const float fall = grenade->getFallStep();
    tickWorld();
    if (grenade->getHeight() <= 10.0f) {
      // On the ground the fall is taken off first and the result is turned round at 0.85. The
      // bounce off a low wall uses the other order.
      EXPECT_FLOAT_EQ(grenade->getVerticalVelocity(), (before - fall) * -0.85f);
    }
  }
  EXPECT_LE(grenade->getHeight(), 10.0f);
  EXPECT_GT(grenade->getVerticalVelocity(), 0.0f);
}

TEST_F(ThrownObjectTest, AGrenadeGoesOffWhenItsFlightTimeIsUp) {
  data->weaponArg2 = 1800.0f;
  Player* victim = addUnit(100.0f, 0.0f, 2);
  Grenade* grenade = launched<Grenade>(throwAlong(1.0f, 0.0f, 0.0f));
  // With no speed it stays here, 10 from the victim. The thrower at 0 is 90 away, outside the
  // blast radius of 80.
  grenade->setPosition(90.0f, 0.0f);
  const std::int32_t trailId = grenade->getTrailId();
  EXPECT_NE(trailId, -1);
  // A tick is 32 ms and the limit must be exceeded: 56 ticks give 1792, the 57th gives 1824.
  for (int tick = 0; tick < 56; ++tick) tickWorld();  // 1792 ms of flight
  EXPECT_EQ(victim->alive, 1);
  EXPECT_TRUE(world().getExplosions().empty());
  tickWorld();  // 1824 > 1800
  EXPECT_EQ(victim->alive, 0);
  ASSERT_EQ(world().getExplosions().size(), 1u);
  const auto* blast = static_cast<const Explosion*>(world().getExplosions()[0]);
  EXPECT_EQ(blast->getMaxRadius(), 80.0f);
  EXPECT_EQ(blast->getKind(), Explosion::kKindThrown);
  EXPECT_EQ(blast->getValue(), 0) << "it never bounced";
  EXPECT_EQ(blast->getTeam(), 1);
  // Ids are handed out in order, so the blast, made at the end of the flight, has a later one than
  // the trail.
  EXPECT_GT(blast->getId(), trailId);
  // Only the trail is left; it goes 2000 ms later.
  ASSERT_EQ(objectsBesideDeathMarks().size(), 1u);
  auto* trail = dynamic_cast<ThrownObjectTrail*>(objectsBesideDeathMarks()[0]);
  ASSERT_NE(trail, nullptr);
  // The trail's end time is the moment of the blast, and its remaining life counts from there.
  EXPECT_EQ(trail->getEndTime(), manager->playbackTime);
  // 62 ticks are 1984 ms, still short of 2000; the next makes 2016.
  for (int tick = 0; tick < 62; ++tick) tickWorld();
  EXPECT_EQ(objectsBesideDeathMarks().size(), 1u);
  tickWorld();
  EXPECT_TRUE(objectsBesideDeathMarks().empty());
}

// The throw starts at 330 a second, about 10.5 a tick, and meets the wall at x = 30 within a few
// ticks.
TEST_F(ThrownObjectTest, AFullWallTurnsTheThrowBackAtSixTenthsOfItsSpeed) {
  addWall(30.0f, -50.0f, 8.0f, 100.0f);
  Grenade* grenade = launched<Grenade>(throwAlong(1.0f, 0.0f, 500.0f));
  while (!grenade->hasBounced() && grenade->getFlightTime() < 1000.0f) {
    const float speed = grenade->getSecondPoint().x;
    const float x = grenade->getPosition().x;
    tickWorld();
    if (grenade->hasBounced()) {
      // The wall turns the speed at 0.6, and the usual slowdown of 0.992 still applies in the same
      // tick.
      EXPECT_FLOAT_EQ(grenade->getSecondPoint().x, -speed * 0.6f * 0.992f);
      EXPECT_EQ(grenade->getPosition().x, x) << "the bouncing tick does not move";
    }
  }
  EXPECT_TRUE(grenade->hasBounced());
  // Later ticks must keep it on the thrower's side, so the bounce did not leave it inside the
  // wall.
  for (int tick = 0; tick < 10; ++tick) tickWorld();
  EXPECT_LT(grenade->getPosition().x, 30.0f);
}

TEST_F(ThrownObjectTest, ALowWallIsFlownOverOrHitFromTheSide) {
  struct Case {
    float startHeight;
    bool bounces;
  };
  // The wall is 25 high: a throw more than 5 above it passes, a low one is
  // turned back as by a full wall.
  for (const Case& c : {Case{60.0f, false}, Case{20.0f, true}}) {
    world().getWalls()->clearAndNotify();
    addWall(10.0f, -50.0f, 8.0f, 100.0f, true);
    Grenade* grenade = launched<Grenade>(throwAlong(1.0f, 0.0f, 200.0f, c.startHeight));
    // At 132 a second it covers about 4.2 a tick, so six ticks carry a passing throw beyond the
    // wall's far side at 18.
    for (int tick = 0; tick < 6; ++tick) tickWorld();
    EXPECT_EQ(grenade->hasBounced(), c.bounces) << c.startHeight;
    EXPECT_EQ(grenade->getSecondPoint().x < 0.0f, c.bounces) << c.startHeight;
    // Deletion is only queued here; the flush removes the grenade, so the next case does not have
    // the old one still flying.
    grenade->scheduleDelete();
    manager->flushDeletedObjects();
  }
}

// The same throw is made twice, and the second follows the first exactly until it meets the wall,
// so the recorded flight tells where to build.
TEST_F(ThrownObjectTest, AThrowComingDownOntoALowWallBouncesUp) {
  // A free flight first, to find where the throw comes down through 30.
  Grenade* reference = launched<Grenade>(throwAlong(1.0f, 0.0f, 200.0f));
  // Index 0 is the start, so index n holds the state after n ticks.
  std::vector<float> xs{reference->getPosition().x};
  std::vector<float> heights{reference->getHeight()};
  for (int tick = 0; tick < 80; ++tick) {
    tickWorld();
    xs.push_back(reference->getPosition().x);
    heights.push_back(reference->getHeight());
  }
  // Finds the first tick that starts below 30 after the height had been at or above it. 30 is the
  // wall's 25 plus the margin of 5, so from here on the wall counts as in the way.
  std::size_t k = 2;
  while (k < heights.size() && !(heights[k - 1] < 30.0f && heights[k - 2] >= 30.0f)) ++k;
  ASSERT_LT(k, heights.size());
  reference->scheduleDelete();
  manager->flushDeletedObjects();

  // The wall lies across the tick-k move.
  addWall((xs[k - 1] + xs[k]) * 0.5f, -50.0f, 8.0f, 100.0f, true);
  Grenade* grenade = launched<Grenade>(throwAlong(1.0f, 0.0f, 200.0f));
  // Stops one tick short, with the grenade just before the wall, so the values read below are
  // those the bounce starts from.
  for (std::size_t tick = 1; tick < k; ++tick) tickWorld();
  EXPECT_FALSE(grenade->hasBounced());
  const float vertical = grenade->getVerticalVelocity();
  const float fall = grenade->getFallStep();
  const float speed = grenade->getSecondPoint().x;
  tickWorld();
  EXPECT_TRUE(grenade->hasBounced());
  // Here the speed is turned round at 0.75 first and the fall taken off afterwards.
  EXPECT_FLOAT_EQ(grenade->getVerticalVelocity(), vertical * -0.75f - fall);
  EXPECT_FLOAT_EQ(grenade->getSecondPoint().x, speed * 0.992f) << "it keeps its course";
}

// The trail stores only the start and the bounces. A sample computes the rest from the last
// keyframe, so it has to match the live grenade on each tick, across bounces too.
TEST_F(ThrownObjectTest, TheTrailReplaysTheFlightBetweenItsKeyframes) {
  Grenade* grenade = launched<Grenade>(throwAlong(0.6f, 0.8f, 300.0f, 40.0f));
  ThrownObjectTrail* trail = ThrownObjectTrail::findInWorld(world(), grenade->getTrailId());
  ASSERT_NE(trail, nullptr);
  EXPECT_EQ(trail->getKeyframes().size(), 1u);
  // 90 ticks are 2880 ms, under the limit of 3000, so the grenade still exists at each comparison.
  for (int tick = 0; tick < 90; ++tick) {
    tickWorld();
    float sampled[3];
    trail->sample(manager->playbackTime, sampled);
    // A sample is ordered x, height, y.
    EXPECT_FLOAT_EQ(sampled[0], grenade->getPosition().x) << tick;
    EXPECT_FLOAT_EQ(sampled[1], grenade->getHeight()) << tick;
    EXPECT_FLOAT_EQ(sampled[2], grenade->getPosition().y) << tick;
  }
  EXPECT_GT(trail->getKeyframes().size(), 1u) << "a ground bounce adds a keyframe";
  float atKeyframe[3];
  const ThrownObjectKeyframe& second = trail->getKeyframes()[1];
  trail->sample(second.time, atKeyframe);
  EXPECT_EQ(atKeyframe[0], second.x);
  EXPECT_EQ(atKeyframe[1], second.height);
  EXPECT_EQ(trail->getKeyframeTime(1), second.time);
  // An index past the end gives 0, and a trail without keyframes samples as zeros.
  EXPECT_EQ(trail->getKeyframeTime(99), 0.0f);
  ThrownObjectTrail empty;
  empty.sample(100.0f, atKeyframe);
  EXPECT_EQ(atKeyframe[0], 0.0f);
}

// A prediction runs the same flight as a real throw but must leave no object, event, id or
// casualty behind, because it may be run any number of times before the throw is made.
TEST_F(ThrownObjectTest, APredictionRecordsThePathAndLeavesTheWorldAlone) {
  Player* target = addUnit(200.0f, 0.0f, 2);
  FireRequest request = throwAlong(1.0f, 0.0f, 200.0f);
  request.target = target;
  const std::int32_t nextId = manager->getNextObjectId();

  Grenade predicted;
  std::vector<ThrownObjectKeyframe> path;
  predicted.predictPath(request, path);
  EXPECT_TRUE(predicted.isPredictionEnded());
  EXPECT_TRUE(world().getObjects().empty());
  EXPECT_TRUE(world().getExplosions().empty());
  EXPECT_TRUE(world().getKillLog().empty());
  EXPECT_EQ(manager->getNextObjectId(), nextId);
  EXPECT_EQ(target->alive, 1);
  // The first multiple of 32 ms above 3000 is 94 ticks, 3008 ms.
  EXPECT_EQ(predicted.getFlightTime(), 3008.0f);
  ASSERT_GE(path.size(), 2u);
  EXPECT_EQ(path[0].time, 0.0f);
  // The distance of 200 times 0.66.
  EXPECT_EQ(path[0].velocityX, 132.0f);

  // The real throw passes the same keyframes, at playback times.
  Grenade* real = launched<Grenade>(request);
  ThrownObjectTrail* trail = ThrownObjectTrail::findInWorld(world(), real->getTrailId());
  // 93 ticks, 2976 ms, end just before the blast, so the trail has its bounces and the grenade
  // still flies. Playback began at 0, so its times equal those of the prediction.
  for (int tick = 0; tick < 93; ++tick) tickWorld();
  ASSERT_EQ(trail->getKeyframes().size(), path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    EXPECT_EQ(trail->getKeyframes()[i].x, path[i].x);
    EXPECT_EQ(trail->getKeyframes()[i].height, path[i].height);
    EXPECT_EQ(trail->getKeyframes()[i].time, path[i].time);
  }
  // The target in the request adds the second event.
  EXPECT_EQ(world().getKillLog()[0].events.size(), 2u) << "missing shot and shot at";
}

TEST_F(ThrownObjectTest, ANoiseMakerMakesANoiseWhenItsTimeIsUp) {
  Player* listener = addUnit(30.0f, 0.0f, 2);
  ThrownObjectType6* maker = launched<ThrownObjectType6>(throwAlong(1.0f, 0.0f, 0.0f));
  EXPECT_EQ(maker->getNoiseValue(), 60.0f);
  EXPECT_EQ(maker->getType(), kTypeThrownObjectType6);
  // 93 ticks are 2976 ms, still within the limit, so nothing may be heard yet.
  for (int tick = 0; tick < 93; ++tick) tickWorld();
  EXPECT_EQ(listener->heardNoise, 0);
  tickWorld();  // 3008 ms of flight
  // The noise value comes from the weapon's fourth number, 60 here.
  EXPECT_EQ(listener->heardNoise, 60);
  EXPECT_TRUE(world().getExplosions().empty());
  // The trail and the noise stay; the maker has gone.
  EXPECT_EQ(world().getObjects().size(), 2u);
}

TEST_F(ThrownObjectTest, TheRollingObjectGoesOffOnlyOnceStoppedAndApproached) {
  data->weaponArg4 = 40.0f;
  ThrownObjectType7* roller = launched<ThrownObjectType7>(throwAlong(1.0f, 0.0f, 50.0f));
  // This kind leaves at twice the distance, 50 giving 100.
  EXPECT_EQ(roller->getSecondPoint().x, 100.0f);
  EXPECT_EQ(roller->getProximityRadius(), 40.0f);
  Player* runner = addUnit(0.0f, 0.0f, 2);
  // The runner keeps up with it; it goes off in the tick it stops.
  float lastSpeed = 0.0f;
  for (int tick = 0; tick < 200 && world().getExplosions().empty(); ++tick) {
    EXPECT_FALSE(roller->isArmed());
    lastSpeed = roller->getSecondPoint().x;
    // The runner stays 5 away the whole time, well inside the trigger distance of 40, so only the
    // rolling keeps it from going off.
    runner->setPosition(roller->getPosition().x, 5.0f);
    tickWorld();
  }
  EXPECT_EQ(world().getExplosions().size(), 1u);
  // The speed drops to 0.96 of itself each tick, and below 10 the object counts as stopped. From
  // 100 that takes 57 ticks, well inside the loop's limit of 200.
  EXPECT_LT(lastSpeed * 0.96f, 10.0f);
  EXPECT_GE(lastSpeed, 10.0f);
  EXPECT_EQ(runner->alive, 0);
}

// A copy shares the trail's id and does not enter the world, so it is deleted here, as are the
// objects made by the factory below.
TEST_F(ThrownObjectTest, CopiesKeepTheFlight) {
  Grenade* grenade = launched<Grenade>(throwAlong(1.0f, 0.0f, 100.0f));
  tickWorld();
  WorldObject* copy = cloneWorldObject(kTypeGrenade, *grenade);
  ASSERT_NE(copy, nullptr);
  const auto* copied = dynamic_cast<const Grenade*>(copy);
  EXPECT_EQ(copied->getHeight(), grenade->getHeight());
  EXPECT_EQ(copied->getTrailId(), grenade->getTrailId());
  EXPECT_EQ(copied->getSpin().y, grenade->getSpin().y);
  delete copy;
  for (int type :
       {kTypeGrenade, kTypeThrownObjectType6, kTypeThrownObjectType7, kTypeThrownObjectTrail}) {
    WorldObject* made = createWorldObject(type);
    ASSERT_NE(made, nullptr) << type;
    EXPECT_EQ(made->getType(), type);
    delete made;
  }
}

}  // namespace
