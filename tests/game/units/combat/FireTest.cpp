// Weapon fire: misses before the first hit with a shrinking spread, the coin
// between two hitting shots fired at each other, the capped throw, the
// shotgun's pellets, the sniper's bullet and the weapon that never fires.
#include <cmath>
#include <string>
#include <vector>

#include "game/encounter/Grenade.h"
#include "game/units/Bullet.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "game/units/Shot.h"
#include "platform/script/RandomGenerator.h"
#include "tests/game/support/CombatWorldTestSupport.h"

namespace {

constexpr float kEast = 90.0f;

class FireTest : public CombatWorldTest {
 protected:
  void SetUp() override {
    CombatWorldTest::SetUp();
    Sim::gameRandom().setSeed(12345);
    shooter = addUnit(0.0f, 0.0f, 1);
    shooter->setHeading(kEast);
    target = addUnit(300.0f, 0.0f, 2);
  }
  template <typename T>
  std::vector<T*> objectsOf() {
    std::vector<T*> out;
    for (WorldObject* object : world().getObjects()) {
      if (auto* typed = dynamic_cast<T*>(object)) out.push_back(typed);
    }
    return out;
  }
  // The bullet last sent off and its angle off the heading (degrees).
  float lastBulletOffset() {
    const std::vector<Bullet*> bullets = objectsOf<Bullet>();
    EXPECT_FALSE(bullets.empty());
    if (bullets.empty()) return 0.0f;
    const Vec2 p = bullets.back()->getPosition();
    const qvl::Vector3_s& head = bullets.back()->getHeadPoint();
    return std::atan2(head.y - p.y, head.x - p.x) * 180.0f / 3.14159265f;
  }
  Player* shooter = nullptr;
  Player* target = nullptr;
};

TEST_F(FireTest, ThreeMissesWithAShrinkingSpreadThenAHit) {
  data->bulletsBeforeHit = 3;
  shooter->setTarget(target, false);
  const float limits[] = {10.0f + 20.0f * 3 / 20, 10.0f + 20.0f * 2 / 20, 10.0f + 20.0f / 20};
  for (float limit : limits) {
    shooter->fire(false, 0, 0);
    const Bullet* bullet = objectsOf<Bullet>().back();
    EXPECT_FALSE(bullet->willHit());
    EXPECT_LE(std::fabs(lastBulletOffset()), limit + 0.01f);
  }
  shooter->fire(false, 0, 0);
  EXPECT_TRUE(objectsOf<Bullet>().back()->willHit());
  EXPECT_NEAR(lastBulletOffset(), 0.0f, 0.001f);
  // While that hit is on its way, a further shot does not hit again.
  shooter->fire(false, 0, 0);
  EXPECT_FALSE(objectsOf<Bullet>().back()->willHit());
  EXPECT_EQ(shooter->shotsAtTarget, 5);
  EXPECT_EQ(shooter->timeSinceShot, 0.0f);
  ASSERT_GE(shooter->hitUnitIds.Count(), 1);
  EXPECT_EQ(shooter->hitUnitIds[0], target->getId());
}

// Two units fire hitting shots at each other; exactly one hit stays.
TEST_F(FireTest, TheDoubleHitCoinKeepsExactlyOneHit) {
  struct Case {
    float apartMs;
    int turn;
  };
  const Case cases[] = {{0, 0}, {0, 1}, {32, 0}, {32, 1}};
  for (const Case& c : cases) {
    manager->setCurrentWorld(new WorldState);
    Player* a = addUnit(0, 0, 1);
    Player* b = addUnit(300, 0, 2);
    a->setHeading(kEast);
    b->setHeading(-kEast);
    a->setTarget(b, false);
    b->setTarget(a, false);
    manager->playbackTime = static_cast<float>(c.turn) * 4992.0f + 320.0f;
    const int turnIndex = manager->getPlaybackTurnIndex();
    a->fire(false, 0, 0);
    manager->playbackTime += c.apartMs;
    b->fire(false, 0, 0);
    const std::vector<Bullet*> bullets = objectsOf<Bullet>();
    ASSERT_EQ(bullets.size(), 2u);
    const int hits = (bullets[0]->willHit() ? 1 : 0) + (bullets[1]->willHit() ? 1 : 0);
    if (b->mutualKill != 0) {
      EXPECT_EQ(hits, 2);
      continue;
    }
    EXPECT_EQ(hits, 1) << c.apartMs << " " << c.turn;
    // The coin: parity of both ids and the turn index names the team that keeps its hit.
    const int winner = ((a->getId() + b->getId() + turnIndex + 1) % 2) + 1;
    EXPECT_TRUE(bullets[winner == 2 ? 1 : 0]->willHit()) << c.apartMs << " " << c.turn;
  }
}

TEST_F(FireTest, AtExactlyOneTickApartTheEarlierUnitInTheListDoesNotDecide) {
  // b comes before a in the list: b fires second, 32 ms later, but a decides.
  manager->setCurrentWorld(new WorldState);
  Player* b = addUnit(300, 0, 2);
  Player* a = addUnit(0, 0, 1);
  a->setHeading(kEast);
  b->setHeading(-kEast);
  a->setTarget(b, false);
  b->setTarget(a, false);
  a->fire(false, 0, 0);
  manager->playbackTime += 32.0f;
  b->fire(false, 0, 0);
  const std::vector<Bullet*> bullets = objectsOf<Bullet>();
  ASSERT_EQ(bullets.size(), 2u);
  // b did not decide: a's bullet keeps its hit and b's shot misses.
  EXPECT_TRUE(bullets[0]->willHit());
  EXPECT_FALSE(bullets[1]->willHit());
}

TEST_F(FireTest, AThrowFartherThanTheLongestIsCapped) {
  data->projectileType = 2;
  data->weaponArg3 = 380.0f;
  shooter->fire(false, 1000.0f, 0.0f);
  const std::vector<Grenade*> thrown = objectsOf<Grenade>();
  ASSERT_EQ(thrown.size(), 1u);
  ASSERT_EQ(shooter->thrownObjectIds.Count(), 1);
  EXPECT_EQ(shooter->thrownObjectIds[0], thrown[0]->getId());
  const float cappedX = thrown[0]->getSecondPoint().x;
  // The same throw at a point exactly at the cap lands where the capped one does.
  manager->setCurrentWorld(new WorldState);
  Player* other = addUnit(0.0f, 0.0f, 1);
  other->fire(false, 380.0f, 0.0f);
  const std::vector<Grenade*> exact = objectsOf<Grenade>();
  ASSERT_EQ(exact.size(), 1u);
  EXPECT_EQ(exact[0]->getSecondPoint().x, cappedX);
}

TEST_F(FireTest, EachWeaponKindSendsItsObject) {
  struct Case {
    int projectile;
    const char* weapon;
    int bullets;
    int shots;
  };
  const Case cases[] = {
      {0, "sniper", 1, 0},
      {0, "ShotGun", 8, 0},
      {0, "machinegun", 1, 0},
      {1, "rocket", 0, 1},
      {9, "odd", 1, 0},  // unknown kinds fire as guns
  };
  for (const Case& c : cases) {
    manager->setCurrentWorld(new WorldState);
    data->projectileType = c.projectile;
    data->weaponType = StringTable::insert(c.weapon);
    Player* unit = addUnit(0, 0, 1);
    unit->setWeaponClass();
    unit->setHeading(kEast);
    unit->fire(false, 300.0f, 0.0f);
    EXPECT_EQ(static_cast<int>(objectsOf<Bullet>().size()), c.bullets) << c.weapon;
    EXPECT_EQ(static_cast<int>(objectsOf<Shot>().size()), c.shots) << c.weapon;
    if (c.bullets == 1 && c.projectile == 0) {
      EXPECT_EQ(objectsOf<Bullet>()[0]->getWeaponCode(), std::string(c.weapon) == "sniper" ? 9 : 0);
    }
    if (c.bullets == 8) {
      for (const Bullet* pellet : objectsOf<Bullet>()) EXPECT_EQ(pellet->getWeaponCode(), 10);
    }
  }
}

TEST_F(FireTest, AUnitWithoutAWeaponNeverFires) {
  data->projectileType = 5;
  shooter->timeSinceShot = 777.0f;
  shooter->fire(true, 10, 10);
  EXPECT_EQ(shooter->timeSinceShot, 777.0f);
  EXPECT_TRUE(world().getObjects().empty());
}

}  // namespace
