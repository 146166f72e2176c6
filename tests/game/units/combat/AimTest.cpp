// Aim time and bullets before hit: the stance, distance and cover terms, the
// caps, and the mutual-kill roll.
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/script/RandomGenerator.h"
#include "tests/game/support/CombatWorldTestSupport.h"

namespace {

// The settings make the ramps easy to follow: distance runs from 100 to 300 and cover from 0.5 to
// 1, so 200 and 0.75 both lie halfway. The shooter stands at the origin, which makes a target's x
// its distance.
class AimTest : public CombatWorldTest {
 protected:
  void SetUp() override {
    CombatWorldTest::SetUp();
    data->bulletsBeforeHit = 3;
    data->maxBBH = 20;
    data->distanceRangeStart = 100.0f;
    data->distanceRangeEnd = 300.0f;
    // A Bonus is added in full as soon as the range start is passed, and a Mult is scaled by how
    // far along the range the value lies. The BBH pairs count bullets and the TTA pairs count aim
    // time.
    data->distanceBBHBonus = 1.0f;
    data->distanceBBHMult = 2.0f;
    data->distanceTTABonus = 100;
    data->distanceTTAMult = 400;
    data->coverRangeStart = 0.5f;
    data->coverRangeEnd = 1.0f;
    data->coverBBHBonus = 1.0f;
    data->coverBBHMult = 4.0f;
    data->coverTTABonus = 50;
    data->coverTTAMult = 200;
    shooter = addUnit(0.0f, 0.0f, 1);
  }
  Player* shooter = nullptr;
};

// The result is a whole number. At distance 101 the ramp is 1 / 200 = 0.005, so the sum is 3 + 1 +
// 0.005 x 2 = 4.01 and 4 is expected.
TEST_F(AimTest, BulletsBeforeHitAddTheDistanceAndCoverTerms) {
  struct Case {
    float distance;
    float cover;
    int stanceBBH;
    int expected;
  };
  const Case cases[] = {
      {50.0f, 0.0f, 0, 3},     // n = 3: three misses before the first hit
      {100.0f, 0.0f, 0, 3},    // exactly at the range start: no term
      {101.0f, 0.0f, 0, 4},    // just beyond: the full bonus, the ramp at 0
      {200.0f, 0.0f, 0, 5},    // 3 + 1 + 0.5 x 2
      {400.0f, 0.0f, 0, 6},    // the ramp capped at 1
      {50.0f, 0.5f, 0, 3},     // cover exactly at its range start: nothing
      {50.0f, 0.75f, 0, 6},    // 3 + 1 + 0.5 x 4
      {50.0f, 0.0f, 2, 5},     // the stance's value adds
      {400.0f, 1.0f, 30, 20},  // capped at maxBBH, before and after the terms
  };
  for (const Case& c : cases) {
    Player* target = addUnit(c.distance, 0.0f, 2);
    shooter->stanceBBH = c.stanceBBH;
    EXPECT_EQ(shooter->bulletsBeforeHit(target, c.cover), c.expected)
        << c.distance << " " << c.cover << " " << c.stanceBBH;
  }
}

TEST_F(AimTest, AimingOnTheMoveHalvesBulletsBeforeHitExceptProne) {
  // At 400 the distance ramp is at its cap, so the value before halving is 3 + 1 + 2 = 6.
  Player* target = addUnit(400.0f, 0.0f, 2);
  shooter->moved = 1;
  shooter->aimMode = Player::kAimAtPoint;
  EXPECT_EQ(shooter->bulletsBeforeHit(target, 0.0f), 3);  // 6 x 0.5
  shooter->stance = Player::kProne;
  EXPECT_EQ(shooter->bulletsBeforeHit(target, 0.0f), 6);
  // The cap also holds for a prone shooter. Full cover would add 1 + 4 to the 6 and give 11, and
  // even the base of 3 is above the new limit of 2.
  data->maxBBH = 2;
  EXPECT_EQ(shooter->bulletsBeforeHit(target, 1.0f), 2);
}

TEST_F(AimTest, TheAimTimeModifierAndReadiness) {
  Player* near = addUnit(100.0f, 0.0f, 2);
  Player* mid = addUnit(200.0f, 0.0f, 2);
  // Both inputs lie exactly on their range starts, so neither bonus applies yet.
  EXPECT_EQ(shooter->aimTimeModifier(near, 0.5f), 0.0f);
  EXPECT_EQ(shooter->aimTimeModifier(mid, 0.0f), 300.0f);
  // The two terms add up: distance gives 100 + 0.5 x 400 = 300 and cover gives 50 + 0.5 x 200 =
  // 150.
  EXPECT_EQ(shooter->aimTimeModifier(mid, 0.75f), 300.0f + 150.0f);
  // With the shooter's own aim time and its floor at zero, the distance modifier of 300 is all
  // that must be aimed away.
  shooter->timeToAim = 0.0f;
  shooter->timeToAimFloor = 0.0f;
  // The comparison is strict: 300 of aimed time against 300 needed is not ready, and 301 is.
  shooter->aimedTime = 300.0f;
  EXPECT_EQ(shooter->isReadyToFire(mid, 0.0f), 0.0f);
  shooter->aimedTime = 301.0f;
  EXPECT_EQ(shooter->isReadyToFire(mid, 0.0f), 1.0f);
  // Once a shot has been fired at the target, the modifier no longer counts: no aimed time is
  // needed while timeToAim is 0, but a timeToAim of 1 still holds the fire back.
  shooter->aimedTime = 0.0f;
  shooter->shotsAtTarget = 1;
  EXPECT_EQ(shooter->isReadyToFire(mid, 0.0f), 1.0f);
  shooter->timeToAim = 1.0f;
  EXPECT_EQ(shooter->isReadyToFire(mid, 0.0f), 0.0f);
}

TEST_F(AimTest, TheStanceAimingCostByStanceAndMovement) {
  struct Case {
    int stance;
    int moved;
    int walking;
    float expected;
  };
  // Walking is varied for a standing unit on the move, where it lowers the cost from 2000 to 1500.
  const Case cases[] = {
      {Player::kStanding, 1, 0, 2000.0f}, {Player::kStanding, 1, 1, 1500.0f},
      {Player::kStanding, 0, 0, 400.0f},  {Player::kDucking, 1, 0, 1000.0f},
      {Player::kDucking, 0, 0, 250.0f},   {Player::kProne, 1, 0, 1500.0f},
      {Player::kProne, 0, 0, 500.0f},
  };
  for (const Case& c : cases) {
    shooter->stance = c.stance;
    shooter->moved = static_cast<std::uint8_t>(c.moved);
    shooter->walking = static_cast<std::uint8_t>(c.walking);
    EXPECT_EQ(shooter->stanceAimCost(), c.expected) << c.stance << c.moved << c.walking;
  }
  // The loop leaves the shooter prone and still, so the state is set again before the aim mode's
  // factor of 0.7 is checked.
  shooter->stance = Player::kStanding;
  shooter->moved = 1;
  shooter->walking = 0;
  shooter->aimMode = Player::kAimAtPoint;
  EXPECT_FLOAT_EQ(shooter->stanceAimCost(), 2000.0f * 0.7f);
  Player* target = addUnit(50.0f, 0.0f, 2);
  shooter->targetId = target->getId();
  EXPECT_EQ(shooter->stanceAimCost(), 0.0f) << "nothing while it holds a live target";
}

TEST_F(AimTest, TheMutualKillRollFollowsTheWeaponClasses) {
  Player* other = addUnit(50.0f, 0.0f, 2);
  // A fixed seed gives the same rolls in every run, so the counts below cannot fail by chance.
  Sim::gameRandom().setSeed(77);
  struct Case {
    int a;
    int b;
    int low;
    int high;
  };
  // The bands lie 50 either side of the expected wins in 1000 rolls: about 900 for classes 4 and
  // 4, and about 500 for 2 and 3. Class 4 against 5 must not win once.
  for (const Case& c : {Case{4, 4, 850, 950}, Case{4, 5, 0, 0}, Case{2, 3, 450, 550}}) {
    shooter->weaponClass = c.a;
    other->weaponClass = c.b;
    int wins = 0;
    for (int i = 0; i < 1000; ++i) wins += shooter->rollMutualKill(other) ? 1 : 0;
    EXPECT_GE(wins, c.low) << c.a << c.b;
    EXPECT_LE(wins, c.high) << c.a << c.b;
  }
}

// The settings are fractions, but the value is cut to a whole number, not rounded: 2.7 gives 2 and
// 1.5 gives 1.
TEST_F(AimTest, TheStanceBulletsBeforeHitValue) {
  data->stanceStandingMovedBBH = 2.7f;
  data->stanceStandingWalkingBBH = 1.5f;
  data->stanceDuckingStillBBH = 3.2f;
  shooter->moved = 1;
  EXPECT_EQ(shooter->stanceBBHValue(), 2);
  shooter->walking = 1;
  EXPECT_EQ(shooter->stanceBBHValue(), 1);
  // Walking stays set from the step before, yet the value for ducking still is returned, so
  // walking does not matter once the unit has stopped.
  shooter->moved = 0;
  shooter->stance = Player::kDucking;
  EXPECT_EQ(shooter->stanceBBHValue(), 3);
  // A stance outside the known ones adds nothing.
  shooter->stance = 7;
  EXPECT_EQ(shooter->stanceBBHValue(), 0);
}

// The estimate is the stance's aiming cost plus its bullets times the time between rounds: 2 x 300
// = 600 when standing and moving, 1 x 300 = 300 when ducking and still. The factor of 0.7 shows in
// the moving case and not in the still one, which keeps its full 250.
TEST_F(AimTest, TheOpponentsKillCostEstimate) {
  data->stanceStandingMovedBBH = 2.0f;
  data->stanceDuckingStillBBH = 1.0f;
  data->timeBetweenRounds = 300;
  data->fireAdd = 100;
  EXPECT_FLOAT_EQ(shooter->estimateKillCost(false, true, true), 2000.0f * 0.7f + 600.0f);
  EXPECT_FLOAT_EQ(shooter->estimateKillCost(false, false, true), 2000.0f + 600.0f);
  EXPECT_FLOAT_EQ(shooter->estimateKillCost(true, true, false), 250.0f + 300.0f);
}

}  // namespace
