/*
 * Checks the state a world keeps beside its geometry: the unit list, claim and unlock times of
 * boxes, the kill log and the fired event numbers. Much of it is about input at the limits, such
 * as a null unit, a repeated id, a negative index or a number out of range. Units go into the
 * world through the fixture, and the kill log takes its times from the manager's playback time, so
 * a test sets that before it records a hit.
 */
#include "game/encounter/WorldState.h"

#include <gtest/gtest.h>

#include "game/encounter/WorldObject.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

class WorldStateTest : public MatchTest {
 protected:
  WorldObject* unit(std::int32_t id, std::int32_t team, float x = 0.0f, float y = 0.0f) {
    auto* u = new WorldObject;
    u->setType(kTypeUnit);
    u->setId(id);
    u->setTeam(team);
    u->setPosition(x, y);
    world().addUnit(u);
    return u;
  }
};

TEST_F(WorldStateTest, ANewWorldHasItsDefaults) {
  WorldState fresh;
  EXPECT_FLOAT_EQ(fresh.signature, 12345678.0f);
  // Room for 512 hits is there before the first cast.
  EXPECT_GE(fresh.getHitBuffer().capacity(), 512u);
  EXPECT_NE(fresh.getWalls(), nullptr);
  EXPECT_FLOAT_EQ(fresh.closestPenetration.x, -100000.0f);
  EXPECT_FLOAT_EQ(fresh.closestTargetDistanceSq, 10000000.0f);
  EXPECT_TRUE(fresh.getUnits().empty());
}

// A null unit is ignored, so three remain. Two units share id 4, and the lookup returns the one
// added first, while the count by team sees both units of team 2.
TEST_F(WorldStateTest, UnitsAreFoundByIdAndCountedByTeam) {
  world().addUnit(nullptr);
  unit(4, 1);
  unit(9, 2);
  unit(4, 2);
  EXPECT_EQ(world().getUnits().size(), 3u);
  EXPECT_EQ(world().getUnitById(4), world().getUnits()[0]);
  EXPECT_EQ(world().getUnitById(5), nullptr);
  EXPECT_EQ(world().countUnitsOfTeam(2), 2);
  EXPECT_EQ(manager->getUnitById(9), world().getUnits()[1]);
  world().clearUnits();
  EXPECT_TRUE(world().getUnits().empty());
}

TEST_F(WorldStateTest, BoxTimesGrowOnDemandAndAnUnlockClearsAnEarlierClaim) {
  // A negative index is dropped on writing and reads as unclaimed, as does an index past the end.
  world().setBoxClaimTime(-1, 5.0f);
  EXPECT_FALSE(world().isBoxClaimed(-1));
  EXPECT_FALSE(world().isBoxClaimed(3));
  world().setBoxClaimTime(3, 100.0f);
  EXPECT_TRUE(world().isBoxClaimed(3));
  EXPECT_FALSE(world().isBoxClaimed(2));
  EXPECT_TRUE(world().isBoxClaimedBy(3, 100.0f));
  // The claim happens at 100, so at 99 it has not happened yet. This lets a caller ask about an
  // earlier moment of playback.
  EXPECT_FALSE(world().isBoxClaimedBy(3, 99.0f));
  world().setBoxUnlockTime(3, 50.0f);  // before the claim: the claim stays
  EXPECT_TRUE(world().isBoxClaimed(3));
  EXPECT_TRUE(world().isBoxUnlockedBy(3, 60.0f));
  EXPECT_FALSE(world().isBoxUnlockedBy(4, 60.0f));
  world().setBoxUnlockTime(3, 100.0f);  // at the claim: cleared
  EXPECT_FALSE(world().isBoxClaimed(3));
}

// Hits between the same two units share one entry. Within it the second hit of code 1 is dropped
// because its time and code are already there, even though its last argument differs; code 2 at
// the same time is a new event.
TEST_F(WorldStateTest, KillLogKeepsOneEventPerTimeAndCode) {
  WorldObject* a = unit(1, 1, 0.0f, 0.0f);
  WorldObject* b = unit(2, 2, 3.0f, 4.0f);
  manager->playbackTime = 64.0f;
  world().recordHit(a, b, 1, 10);
  world().recordHit(a, b, 1, 11);
  world().recordHit(a, b, 2, 12);
  ASSERT_EQ(world().getKillLog().size(), 1u);
  const auto& events = world().getKillLog()[0].events;
  ASSERT_EQ(events.size(), 2u);
  EXPECT_FLOAT_EQ(events[0].time, 64.0f);
  // The positions are 3 and 4 apart on the axes, which gives 5.
  EXPECT_FLOAT_EQ(events[0].distance, 5.0f);
  EXPECT_EQ(events[1].code, 2);
}

TEST_F(WorldStateTest, AKnownVictimFillsAnEntryThatHadTheShooterOnly) {
  WorldObject* a = unit(1, 1);
  WorldObject* b = unit(2, 2);
  world().recordHit(a, nullptr, 1, 0);
  // The entry with no victim is taken over and completed, so the log does not grow.
  world().recordHitResolvingVictim(a, b, 3, 0);
  ASSERT_EQ(world().getKillLog().size(), 1u);
  EXPECT_EQ(world().getKillLog()[0].victimId, 2);
  EXPECT_EQ(world().getKillLog()[0].events.size(), 2u);
  // Without a shooter no existing entry matches, so a new one begins, with -1 for the shooter's
  // id.
  world().recordHitResolvingVictim(nullptr, b, 3, 0);
  EXPECT_EQ(world().getKillLog().size(), 2u);
  EXPECT_EQ(world().getKillLog()[1].shooterId, -1);
}

TEST_F(WorldStateTest, EventNumbersOutside0To63AreRefused) {
  const struct {
    int number;
    bool stored;
  } cases[] = {{0, true}, {63, true}, {64, false}, {-1, false}, {1000000, false}};
  for (const auto& c : cases) {
    // A refused number returns false and reads back as not fired, so callers need no range check
    // of their own.
    EXPECT_EQ(world().setEventFired(c.number), c.stored) << c.number;
    EXPECT_EQ(world().isEventFired(c.number), c.stored) << c.number;
  }
}

}  // namespace
