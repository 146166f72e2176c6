// Turn records built from the match's current world: what a record holds,
// one record per playback time, the record the display reads at the
// playback time, and the records an encounter file carries.
#include <gtest/gtest.h>

#include <memory>

#include "game/encounter/Encounter.h"
#include "game/units/BloodPool.h"
#include "game/units/MuzzleFlash.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/script/StringTable.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

// Puts one unit of each team into an encounter and lets the manager build its world from it, so
// records are taken from real units.
class TurnRecordBuildTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    data = new PlayerData;
    data->name = StringTable::insert("Rifle");
    ASSERT_TRUE(data->registerObject());
    encounter = new Encounter;
    encounter->addUnit(50.0f, 200.0f, 1, data, "");
    encounter->addUnit(500.0f, 220.0f, 2, data, "");
    manager->useEncounter(encounter);
  }
  // Replaces the base teardown. The manager goes first, because its world's units are built on the
  // datablock, and the datablock is deleted while the Sim still runs.
  void TearDown() override {
    manager->deleteObject();
    data->deleteObject();
    Sim::shutdown();
  }
  // Looks the unit up afresh on each call; index 0 is the unit of team 1 and index 1 that of team
  // 2, in the encounter's order.
  Player* unit(std::size_t index) { return static_cast<Player*>(world().getUnits()[index]); }

  PlayerData* data = nullptr;
  Encounter* encounter = nullptr;
};

TEST_F(TurnRecordBuildTest, ARecordHoldsEveryUnitAndTheLiveEffects) {
  // Both units get the same destination below, so a difference between their records can come from
  // the active team alone.
  manager->activeTeam = 1;
  manager->playbackTime = 640.0f;
  for (std::size_t i = 0; i < 2; ++i) {
    unit(i)->destX = 300.0f;
    unit(i)->destY = 310.0f;
  }
  unit(1)->setHeading(90.0f);
  auto* flash = new MuzzleFlash;
  flash->start(world(), unit(0)->getId(), 1.0f, 0.0f, 640.0f);
  auto* pool = new BloodPool;
  pool->start(world(), unit(1)->getId(), 640.0f);

  // The argument becomes the record's kept flag. The record is handed to the caller and not added
  // to the manager's list.
  const std::unique_ptr<TurnRecord> record = manager->buildTurnRecord(true);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->time, 640.0f);
  EXPECT_TRUE(record->kept);
  ASSERT_EQ(record->units.size(), 2u);
  EXPECT_EQ(record->units[0].id, unit(0)->getId());
  EXPECT_EQ(record->units[0].x, 50.0f);
  // The active team's destinations are not recorded; the other side's are.
  EXPECT_EQ(record->units[0].destX, 0.0f);
  EXPECT_EQ(record->units[1].destX, 300.0f);
  EXPECT_EQ(record->units[1].destY, 310.0f);
  EXPECT_EQ(record->units[1].heading, 90.0f);
  ASSERT_EQ(record->spots.size(), 1u);
  // Muzzle flashes land among the spots and blood pools among the trails, both under the id of
  // their world object.
  EXPECT_EQ(record->spots[0].id, flash->getId());
  ASSERT_NE(record->findSpot(flash->getId()), nullptr);
  ASSERT_EQ(record->trails.size(), 1u);
  EXPECT_EQ(record->trails[0].key, pool->getId());
}

TEST_F(TurnRecordBuildTest, OneRecordIsAddedPerPlaybackTime) {
  manager->playbackTime = 320.0f;
  manager->addTurnRecordNow(false);
  manager->addTurnRecordNow(true);
  ASSERT_EQ(manager->getTurnRecords().count(), 1u);
  // The second add at 320 is refused as a whole: the first record stays and does not take on the
  // kept flag asked for.
  EXPECT_FALSE(manager->getTurnRecords().at(0)->kept);
  manager->playbackTime = 352.0f;
  manager->addTurnRecordNow(false);
  EXPECT_EQ(manager->getTurnRecords().count(), 2u);
}

TEST_F(TurnRecordBuildTest, TheRecordAtThePlaybackTime) {
  for (const float time : {320.0f, 960.0f}) {
    manager->playbackTime = time;
    manager->addTurnRecordNow(false);
  }
  manager->playbackTime = 640.0f;
  // The current record, at 640, is held beside the list, so the list still has two entries, at 320
  // and 960.
  manager->makeCurrentTurnRecord();
  ASSERT_NE(manager->getCurrentTurnRecord(), nullptr);
  EXPECT_TRUE(manager->getCurrentTurnRecord()->kept);
  const struct {
    float playbackTime;
    float want;  // -1: none
    std::size_t index;
  } cases[] = {
      {640.0f, 640.0f, 0},  // the current record, apart from the list
      {0.0f, -1.0f, 0},     {100.0f, 320.0f, 0}, {320.0f, 320.0f, 0},
      {321.0f, 960.0f, 1},  {2000.0f, -1.0f, 2},
  };
  // The search gives the first record at or after the playback time: 321 passes over 320 and
  // yields 960 at index 1. Time 0 yields none although later records exist, and 2000 yields none
  // with the index at the count, 2.
  for (const auto& c : cases) {
    manager->playbackTime = c.playbackTime;
    // A value no case expects, so an index left unwritten would show.
    std::size_t index = 99;
    const TurnRecord* found = manager->findTurnRecordAtPlaybackTime(&index);
    EXPECT_EQ(found != nullptr ? found->time : -1.0f, c.want) << c.playbackTime;
    // The index says something about the list only, so it is not checked for the current record or
    // at time 0.
    if (found != manager->getCurrentTurnRecord() && c.playbackTime > 0.0f) {
      EXPECT_EQ(index, c.index) << c.playbackTime;
    }
  }
  manager->deleteCurrentTurnRecord();
  manager->playbackTime = 640.0f;
  // With the current record gone, 640 falls through to the next one in the list.
  EXPECT_EQ(manager->findTurnRecordAtPlaybackTime()->time, 960.0f);
}

TEST_F(TurnRecordBuildTest, ASavedEncounterCarriesTheRecordsAndClearingDropsThem) {
  manager->playbackTime = 320.0f;
  manager->addTurnRecordNow(true);
  manager->makeCurrentTurnRecord();
  // A copy, because clearing the turn states destroys the records in the list.
  const TurnRecord built = *manager->getTurnRecords().at(0);
  ASSERT_TRUE(encounter->saveTo("memory:records/carried.enc", false));
  manager->clearTurnStates();
  ASSERT_EQ(manager->getTurnRecords().count(), 0u);
  Encounter loaded;
  ASSERT_TRUE(loaded.load("memory:records/carried.enc", false, true, false, nullptr));
  // Loading puts the records into the manager's list, not into the Encounter object, which is why
  // the list had to be emptied first.
  ASSERT_EQ(manager->getTurnRecords().count(), 1u);
  EXPECT_EQ(*manager->getTurnRecords().at(0), built);

  // Clearing the match must drop both the list and the current record, which are held apart.
  manager->clearMatch(0);
  EXPECT_EQ(manager->getTurnRecords().count(), 0u);
  EXPECT_EQ(manager->getCurrentTurnRecord(), nullptr);
}

}  // namespace
