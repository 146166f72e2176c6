// A world in the middle of a fight and its snapshot play on alike: every
// combat object and unit copies its simulated state and hashes it, so the
// copy's state hash follows the original's tick by tick.
#include <vector>

#include "game/encounter/Grenade.h"
#include "game/encounter/ProximityMine.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/TripWire.h"
#include "game/units/Bullet.h"
#include "game/units/FireRequest.h"
#include "game/units/Shot.h"
#include "platform/script/RandomGenerator.h"
#include "tests/game/support/CombatWorldTestSupport.h"

namespace {

class CombatDeterminismTest : public CombatWorldTest {
 protected:
  template <typename T>
  void launch(T* object, Player* shooter, Player* target, float dirX, float dirY, bool hit,
              float distance = 0.0f) {
    object->setId(manager->takeNextObjectId());
    FireRequest request;
    request.world = &world();
    request.shooter = shooter;
    request.target = target;
    request.startX = shooter->getPosition().x;
    request.startY = shooter->getPosition().y;
    request.startZ = 40.0f;
    request.dirX = dirX;
    request.dirY = dirY;
    request.distance = distance;
    request.isHit = hit ? 1 : 0;
    object->launch(request);
  }
  std::vector<std::uint64_t> play(int ticks) {
    std::vector<std::uint64_t> hashes;
    for (int i = 0; i < ticks; ++i) {
      manager->playbackTime += 32.0f;
      world().step();
      manager->flushDeletedObjects();
      hashes.push_back(world().simulationHash());
    }
    return hashes;
  }
};

TEST_F(CombatDeterminismTest, ASnapshotOfAFightPlaysOnLikeTheFight) {
  data->weaponArg1 = 60.0f;
  data->weaponArg2 = 900.0f;
  Player* gunner = addUnit(0.0f, 0.0f, 1);
  Player* thrower = addUnit(0.0f, 200.0f, 1);
  Player* target = addUnit(400.0f, 0.0f, 2);
  Player* behindCover = addUnit(300.0f, 200.0f, 2, Player::kDucking);
  Player* walker = addUnit(600.0f, 90.0f, 2);
  addWall(150.0f, -100.0f, 8.0f, 400.0f, true);
  addWall(500.0f, -200.0f, 8.0f, 150.0f);
  Trigger wireZone("tripWireD");
  wireZone.rect = {580.0f, 100.0f, 60.0f, 0.0f};
  manager->addWorldEntity(new TripWire(&wireZone));

  launch(new Bullet, gunner, target, 1.0f, 0.0f, true);
  for (int i = 0; i < 12; ++i) launch(new Bullet, gunner, nullptr, 1.0f, 0.05f * i, false);
  launch(new Grenade, thrower, behindCover, 1.0f, 0.0f, false, 300.0f);
  launch(new Shot(true), gunner, nullptr, 1.0f, -0.2f, false);
  launch(new ProximityMine, thrower, nullptr, 0.0f, 0.0f, false);
  play(2);

  auto* snapshot = new WorldState;
  world().copyTo(*snapshot);
  EXPECT_EQ(snapshot->simulationHash(), world().simulationHash());
  const float time = manager->playbackTime;
  const std::int32_t seed = Sim::gameRandom().getSeed();
  const std::int32_t nextId = manager->getNextObjectId();
  const std::int32_t walkerId = walker->getId();
  const std::int32_t targetId = target->getId();

  walker->setPosition(600.0f, 100.0f);  // onto the wire, in the played world only
  std::vector<std::uint64_t> played = play(3);
  // The played world goes; the snapshot's walker is moved the same way.
  manager->setCurrentWorld(snapshot);
  manager->playbackTime = time;
  Sim::gameRandom().setSeed(seed);
  manager->setNextObjectId(nextId);
  static_cast<Player*>(world().getUnitById(walkerId))->setPosition(600.0f, 100.0f);
  EXPECT_EQ(play(3), played);

  // Play the copy on; the fight has happened in it.
  std::vector<std::uint64_t> later = play(60);
  EXPECT_EQ(later.size(), 60u);
  EXPECT_FALSE(world().getKillLog().empty());
  const auto* hitTarget = static_cast<const Player*>(world().getUnitById(targetId));
  EXPECT_EQ(hitTarget->alive, 0);
}

// A unit shot at from beyond its target distance turns on the shooter; the
// next tick lets that target go because it came from the shot. A snapshot
// taken in between must remember where the target came from, or the copy
// keeps the shooter where the world drops it.
TEST_F(CombatDeterminismTest, ASnapshotRemembersATargetTakenFromAShot) {
  Player* shooter = addUnit(600.0f, 0.0f, 2);
  Player* shotAt = addUnit(0.0f, 0.0f, 1);
  shotAt->sightReaction = 1;
  shotAt->maxTargetDistance = 300.0f;
  launch(new Bullet, shooter, shotAt, -1.0f, 0.3f, false);
  ASSERT_EQ(shotAt->targetId, shooter->getId());
  ASSERT_EQ(shotAt->targetFromShot, 1);

  auto* snapshot = new WorldState;
  world().copyTo(*snapshot);
  EXPECT_EQ(snapshot->simulationHash(), world().simulationHash());
  const float time = manager->playbackTime;
  const std::int32_t seed = Sim::gameRandom().getSeed();
  const std::int32_t nextId = manager->getNextObjectId();
  const std::int32_t shotAtId = shotAt->getId();
  const std::int32_t shooterId = shooter->getId();

  std::vector<std::uint64_t> played = play(4);
  EXPECT_EQ(shotAt->targetId, 0);
  EXPECT_EQ(shotAt->lastTargetId, shooterId);
  manager->setCurrentWorld(snapshot);
  manager->playbackTime = time;
  Sim::gameRandom().setSeed(seed);
  manager->setNextObjectId(nextId);
  EXPECT_EQ(play(4), played);
  const auto* copied = static_cast<const Player*>(world().getUnitById(shotAtId));
  EXPECT_EQ(copied->targetId, 0);
  EXPECT_EQ(copied->lastTargetId, shooterId);
}

}  // namespace
