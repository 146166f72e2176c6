// Whom a unit engages: taking a target and its aiming cost, the free
// re-acquire, dropping, the reaction to being shot at, the ignore rules, the
// choice of the nearest or prioritised enemy in view, and the face-off time.
#include "game/encounter/Encounter.h"
#include "game/encounter/Trigger.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "tests/game/support/CombatWorldTestSupport.h"

namespace {

constexpr float kEast = 90.0f;

class TargetingTest : public CombatWorldTest {
 protected:
  void SetUp() override {
    CombatWorldTest::SetUp();
    viewer = addUnit(0.0f, 0.0f, 1);
    viewer->setHeading(kEast);
    viewer->refreshViewCopies();
  }
  Player* viewer = nullptr;
};

TEST_F(TargetingTest, TakingATargetCostsAimingTimeOnlyWhenItChanges) {
  data->newTargetAdd = 300;
  Player* enemy = addUnit(200, 50, 2);
  viewer->timeToAim = 100.0f;
  viewer->setTarget(enemy, false);
  EXPECT_EQ(viewer->targetId, enemy->getId());
  EXPECT_EQ(viewer->timeToAim, 400.0f);
  EXPECT_NEAR(viewer->getHeading(), 104.04f, 0.01f);  // turned to face it
  EXPECT_EQ(viewer->turnHeading, kEast);
  viewer->setTarget(enemy, false);
  EXPECT_EQ(viewer->timeToAim, 400.0f);
  viewer->setTarget(enemy, true);
  EXPECT_EQ(viewer->timeToAim, 700.0f);
  data->maxAimTime = 500;
  viewer->setTarget(enemy, true);
  EXPECT_EQ(viewer->timeToAim, 500.0f);
  // Dropping remembers where the target was and turns back to the heading
  // it had when it last took one.
  viewer->setTarget(nullptr, false);
  EXPECT_EQ(viewer->targetId, 0);
  EXPECT_EQ(viewer->lastTargetId, enemy->getId());
  EXPECT_EQ(viewer->lastTargetX, 200.0f);
  EXPECT_NEAR(viewer->getHeading(), 104.04f, 0.01f);
  viewer->setTarget(nullptr, true);
  EXPECT_EQ(viewer->lastTargetId, -1);
}

TEST_F(TargetingTest, ReacquiringTheLostUnitSoonAtAlmostTheSamePlacesIsFree) {
  struct Case {
    int add;
    float enemyMove;
    float elapsed;
    float expected;
  };
  const Case cases[] = {
      {600, 10, 1000, 0},     // free
      {600, 70, 1000, 600},   // the enemy moved more than 60
      {600, 10, 3000, 600},   // too late
      {599, 10, 1000, 599},   // below 600 it always costs
  };
  for (const Case& c : cases) {
    data->newTargetAdd = c.add;
    Player* enemy = addUnit(200, 0, 2);
    viewer->lastTargetId = enemy->getId();
    viewer->lastTargetX = 200.0f - c.enemyMove;
    viewer->lastTargetY = 0.0f;
    viewer->ownXAtSighting = 5.0f;
    viewer->ownYAtSighting = 0.0f;
    viewer->sightingTime = 1000;
    manager->playbackTime = 1000.0f + c.elapsed;
    viewer->targetId = 0;
    viewer->timeToAim = 0.0f;
    viewer->setTarget(enemy, false);
    EXPECT_EQ(viewer->timeToAim, c.expected) << c.add << " " << c.enemyMove << " " << c.elapsed;
  }
}

TEST_F(TargetingTest, TheNearestEnemyInViewIsChosenUnlessOneIsPrioritised) {
  Player* far = addUnit(400, 0, 2);
  Player* near = addUnit(200, 10, 2);
  addUnit(-100, 0, 2);        // behind
  addUnit(100, 0, 1);         // a team-mate
  Player* dead = addUnit(50, 0, 2);
  dead->alive = 0;
  Player::TargetChoice choice = viewer->chooseTarget(world());
  EXPECT_EQ(choice.best, near);
  EXPECT_EQ(choice.rank, -1);
  EXPECT_EQ(viewer->seesEnemy, 1);
  EXPECT_EQ(viewer->seenEnemyIds.Count(), 2);
  viewer->prioritiseUnit(far->getId());
  choice = viewer->chooseTarget(world());
  EXPECT_EQ(choice.best, far);
  EXPECT_NE(choice.rank, -1);
  // An ignored enemy is seen but never chosen.
  viewer->unprioritiseUnit(far->getId());
  viewer->ignoreUnit(near->getId());
  EXPECT_EQ(viewer->chooseTarget(world()).best, far);
  // Beyond maxTargetDistance nothing competes.
  viewer->maxTargetDistance = 399.0f;
  EXPECT_EQ(viewer->chooseTarget(world()).best, nullptr);
}

TEST_F(TargetingTest, TakingOrDroppingByTheSightReaction) {
  Player* enemy = addUnit(200, 0, 2);
  viewer->sightReaction = 1;
  viewer->takeOrDropTarget(world(), viewer->chooseTarget(world()));
  EXPECT_EQ(viewer->targetId, enemy->getId());
  EXPECT_EQ(viewer->engaged, 1);
  // Continue-on-sight lets the enemy go.
  viewer->sightReaction = 0;
  viewer->takeOrDropTarget(world(), viewer->chooseTarget(world()));
  EXPECT_EQ(viewer->targetId, 0);
  EXPECT_EQ(viewer->engaged, 0);
  EXPECT_EQ(viewer->lastTargetId, enemy->getId());
  // A unit without health drops whatever it holds.
  viewer->sightReaction = 1;
  viewer->takeOrDropTarget(world(), viewer->chooseTarget(world()));
  viewer->health = 0;
  viewer->takeOrDropTarget(world(), viewer->chooseTarget(world()));
  EXPECT_EQ(viewer->targetId, 0);
}

TEST_F(TargetingTest, BeingShotAtMakesAnEngagingUnitTurnOnTheShooter) {
  Player* shooter = addUnit(-200, 0, 2);
  viewer->sightReaction = 1;
  viewer->reactToShot(shooter);
  EXPECT_EQ(viewer->targetId, shooter->getId());
  EXPECT_EQ(viewer->targetFromShot, 1);
  Player* other = addUnit(-300, 0, 2);
  viewer->reactToShot(other);  // it has a target already
  EXPECT_EQ(viewer->targetId, shooter->getId());
  Player* calm = addUnit(0, 100, 1);
  calm->sightReaction = 0;
  calm->reactToShot(shooter);
  EXPECT_EQ(calm->targetId, 0);
}

TEST_F(TargetingTest, IgnoreRulesForHostagesAndZones) {
  Player* enemy = addUnit(200, 0, 2);
  EXPECT_FALSE(viewer->isIgnored(enemy));
  for (const char* name : {"zoneA", "zoneB"}) {
    auto* zone = new Trigger(name);
    zone->setRect(name[4] == 'A' ? RectF{150, -50, 100, 100} : RectF{500, -50, 100, 100});
    manager->getEncounter()->addTrigger(zone);
  }
  viewer->targetZoneIds.PushBack(StringTable::insert("zoneB"));
  EXPECT_TRUE(viewer->isExcludedByZones(enemy));  // inside no target zone
  viewer->targetZoneIds.PushBack(StringTable::insert("zoneA"));
  EXPECT_FALSE(viewer->isExcludedByZones(enemy));
  viewer->ignoreZoneIds.PushBack(StringTable::insert("zoneA"));
  EXPECT_TRUE(viewer->isExcludedByZones(enemy));
  viewer->ignoreZoneIds.Clear();
  viewer->ignoredIds.PushBack(enemy->getId());
  EXPECT_TRUE(viewer->isIgnored(enemy));
}

TEST_F(TargetingTest, FaceOffTimes) {
  Player* enemy = addUnit(200, 0, 2);
  data->timeBetweenRounds = 300;
  data->bulletsBeforeHit = 2;
  data->newTargetAdd = 100;
  bool facing = false;
  float before = 0.0f;
  EXPECT_EQ(viewer->timeToKill(*enemy, facing, &before), 300.0f * 2 + 100.0f);
  EXPECT_TRUE(facing);
  // Facing away, the enemy's own aiming and a new target's cost are added.
  enemy->setHeading(-kEast);
  EXPECT_EQ(enemy->timeToKill(*viewer, facing, &before), 700.0f);
  viewer->setHeading(-kEast);
  EXPECT_EQ(viewer->timeToKill(*enemy, facing, &before), 800.0f);
  EXPECT_FALSE(facing);
  EXPECT_EQ(before, 700.0f);
  addWall(100, -20, 8, 40);
  EXPECT_EQ(viewer->timeToKill(*enemy, facing, nullptr), -1.0f);
  data->projectileType = 2;
  EXPECT_EQ(viewer->timeToKill(*enemy, facing, nullptr), 10000.0f);
}

}  // namespace
