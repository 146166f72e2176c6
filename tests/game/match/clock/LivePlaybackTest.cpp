// The watched playback against run-throughs: only the ticks the match plays
// live ask for effects and count the blast statistics, and every tick hashes
// the same whether it was watched or run through by a seek.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "engine/graphics/VfxHandle.h"
#include "engine/graphics/VfxInstance.h"
#include "engine/graphics/VisualEffects.h"
#include "game/encounter/Explosion.h"
#include "game/encounter/ProximityMine.h"
#include "game/encounter/WorldEffectSink.h"
#include "game/encounter/WorldState.h"
#include "game/match/VorskManager.h"
#include "game/orders/PlanEditor.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/script/RandomGenerator.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

// The turn just played runs from 1280 to 2560 ms; the next one is planned.
constexpr float kPlayedTurnStart = 1280.0f;
constexpr float kPlannedTurnStart = 2560.0f;
constexpr float kPlannedTurnEnd = 3840.0f;

// An effect that only ends.
class SilentEffect : public qvl::VfxInstance_c {
 public:
  void OnRelease() override { Kill(); }
  void OnKill() override {}
};

// A sink that notes the playback time of every explosion effect asked for.
class ExplosionSink : public WorldEffectSink {
 public:
  void spawnWallImpactSmoke(qvl::VfxHandle_c& handle, const qvl::Vector3_s& /*point*/,
                            const qvl::Vector3_s& /*direction*/, float /*startTime*/,
                            const MatchClock& /*clock*/) override {
    start(handle);
  }
  void spawnCutDebris(qvl::VfxHandle_c& handle, const WallSmoulder& /*owner*/,
                      const MatchClock& /*clock*/) override {
    start(handle);
  }
  void spawnExplosion(qvl::VfxHandle_c& handle, const Explosion& /*explosion*/,
                      const MatchClock& /*clock*/) override {
    const VorskManager* manager = VorskManager::getInstance();
    askedAt.push_back(manager->playbackTime);
    live.push_back(manager->livePlayback);
    start(handle);
  }
  void spawnMuzzleFlash(qvl::VfxHandle_c& handle, const MuzzleFlash& /*flash*/,
                        const MatchClock& /*clock*/) override {
    start(handle);
  }
  void spawnBulletTrail(qvl::VfxHandle_c& handle, const BulletTracer& /*bullet*/,
                        const MatchClock& /*clock*/) override {
    start(handle);
  }
  void spawnUnitImpact(qvl::VfxHandle_c& handle, const UnitImpact& /*impact*/,
                       bool /*unitFighting*/, const MatchClock& /*clock*/) override {
    start(handle);
  }
  void spawnThrownModel(qvl::VfxHandle_c& handle, const Grenade& /*thrown*/,
                        const MatchClock& /*clock*/) override {
    start(handle);
  }
  void spawnRocketModel(qvl::VfxHandle_c& handle, const Shot& /*shot*/,
                        const MatchClock& /*clock*/) override {
    start(handle);
  }
  void spawnThrownTrail(qvl::VfxHandle_c& handle, const ThrownObjectTrail& /*trail*/,
                        const MatchClock& /*clock*/) override {
    start(handle);
  }
  void spawnRocketTrail(qvl::VfxHandle_c& handle, const ShotTrail& /*trail*/,
                        const MatchClock& /*clock*/) override {
    start(handle);
  }
  void spawnBloodPool(qvl::VfxHandle_c& handle, const BloodPool& /*pool*/,
                      const MatchClock& /*clock*/) override {
    start(handle);
  }

  std::vector<float> askedAt;
  std::vector<bool> live;

 private:
  static void start(qvl::VfxHandle_c& handle) {
    qvl::VfxHandle_c made;
    qvl::VisualEffects_c::GetInstance()->StartInstance(made, new SilentEffect, 0);
    handle = made;
  }
};

class LivePlaybackTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    effects = qvl::CreateVisualEffects(nullptr);
    soldier = new PlayerData;
    soldier->name = StringTable::insert("Soldier");
    ASSERT_TRUE(soldier->registerObject());
    manager->addPlayerData(soldier);
    WorldEffectSink::attach(&sink);
  }
  void TearDown() override {
    WorldEffectSink::detach(&sink);
    manager->clearSnapshots();
    world().clearUnits();
    world().clearExplosions();
    MatchTest::TearDown();
    soldier->deleteObject();
    delete effects;
  }

  void addUnit(WorldState& base, std::int32_t id, std::int32_t team, float x, float y) {
    auto* unit = new Player(soldier, StringTable::empty());
    unit->setId(id);
    unit->setTeam(team);
    unit->setPosition(x, y);
    unit->pushPlan(PlanEditor::newPlanAt(x, y));
    base.addUnit(unit);
  }

  qvl::VisualEffects_c* effects = nullptr;
  PlayerData* soldier = nullptr;
  ExplosionSink sink;
};

TEST_F(LivePlaybackTest, OnlyTheWatchedTicksAskForEffectsAndCountKillsAndAllHashAlike) {
  // A mine arms after two seconds under an enemy of the active side and
  // goes off in the turn just played.
  auto* base = new WorldState;
  addUnit(*base, 1, 1, 600.0f, 600.0f);
  addUnit(*base, 2, 2, 200.0f, 200.0f);
  auto* mine = new ProximityMine;
  mine->setPosition(200.0f, 200.0f);
  base->getObjects().push_back(mine);
  manager->setBaseWorld(base, true);
  manager->turnStartTime = kPlannedTurnStart;
  manager->turnEndTime = kPlannedTurnEnd;
  manager->activeTeam = 1;
  manager->firstSeed = 4321;
  Sim::gameRandom().setSeed(manager->firstSeed);
  std::map<float, std::uint64_t> hashes;
  manager->setTickHashObserver([&](float time, std::uint64_t hash) { hashes[time] = hash; });

  // The seek to the played turn runs through unseen; then the turn is watched.
  manager->goToTime(kPlayedTurnStart);
  EXPECT_TRUE(sink.askedAt.empty());
  EXPECT_FALSE(manager->livePlayback);
  manager->play();
  while (manager->playing) {
    manager->tick();
    EXPECT_FALSE(manager->livePlayback) << "the flag holds only while the tick plays";
  }
  ASSERT_EQ(manager->playbackTime, kPlannedTurnStart);
  ASSERT_EQ(sink.askedAt.size(), 1u);
  EXPECT_GT(sink.askedAt[0], 2000.0f);
  EXPECT_LT(sink.askedAt[0], kPlannedTurnStart);
  EXPECT_TRUE(sink.live[0]);
  EXPECT_EQ(manager->largestExplosionKillCount, 1);
  EXPECT_EQ(static_cast<Player*>(world().getUnitById(2))->alive, 0);
  const std::map<float, std::uint64_t> watched = hashes;
  ASSERT_EQ(watched.size(), static_cast<std::size_t>(kPlannedTurnStart / 32.0f));

  // A seek from the beginning runs through the blast: every tick hashes as
  // watched, no effect is asked for on the way and no kill is counted; the
  // world it lands on shows the blast still in it.
  manager->largestExplosionKillCount = 0;
  manager->goToTime(0.0f);
  hashes.clear();
  manager->goToTime(2400.0f);
  ASSERT_EQ(hashes.size(), static_cast<std::size_t>(2400.0f / 32.0f));
  for (const auto& [time, hash] : hashes) EXPECT_EQ(hash, watched.at(time)) << time;
  EXPECT_EQ(manager->largestExplosionKillCount, 0);
  ASSERT_EQ(sink.askedAt.size(), 2u);
  EXPECT_EQ(sink.askedAt[1], 2400.0f) << "asked for by the shown world, once";
  EXPECT_FALSE(sink.live[1]);
  EXPECT_FALSE(manager->livePlayback);
}

}  // namespace
