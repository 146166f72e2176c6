/*
 * Checks how hits between units become log entries, and how those become campaign statistics. The
 * first test queries a log entry built by hand. The others send hits through the world's
 * recordHit, which logs them and raises the counters for the shooter's or the victim's side.
 * Playback time, replay flags, match type and unit classes decide whether and where a hit counts,
 * so the tests change these between calls.
 */
#include <gtest/gtest.h>

#include "engine/files/MountManager.h"
#include "engine/files/Win7FileSystem.h"
#include "game/campaign/KillStatistics.h"
#include "game/campaign/StatisticIds.h"
#include "game/campaign/StatisticsManager.h"
#include "game/encounter/KillLog.h"
#include "tests/game/support/CombatWorldTestSupport.h"

namespace {

// In each event the second number is the code and the last one the value. Codes 1 and 2 are hits,
// and 6 is a kill that nobody has claimed yet.
TEST(KillLog, TheQueriesFindHitsKillsAndClaims) {
  KillLogEntry entry;
  EXPECT_FALSE(entry.hasClaimableKill());
  EXPECT_EQ(entry.claimLastOpenKill(), nullptr);
  entry.events = {{100, 6, 0, 1}};
  EXPECT_FALSE(entry.hasClaimableKill()) << "a kill without a hit";
  EXPECT_EQ(entry.claimLastOpenKill(), nullptr);
  entry.events = {{50, 1, 0, 0}, {100, 6, 0, 2}, {120, 14, 0, 0}, {130, 14, 0, 0}};
  EXPECT_TRUE(entry.hasHitEvent());
  EXPECT_EQ(entry.lastHitEvent(), &entry.events[0]);
  EXPECT_TRUE(entry.hasClaimableKill());
  EXPECT_EQ(entry.firstKillEvent(), &entry.events[1]);
  EXPECT_EQ(entry.lastEventOfKind14(), &entry.events[3]);
  // Claiming changes the code from 6 to 7 in place and returns a pointer into the entry. Code 7
  // still passes as a kill, so the later queries find the same event.
  KillLogEvent* claimed = entry.claimLastOpenKill();
  ASSERT_EQ(claimed, &entry.events[1]);
  EXPECT_EQ(claimed->code, 7);
  EXPECT_EQ(entry.claimLastOpenKill(), claimed) << "the claimed kill comes back";
  EXPECT_TRUE(entry.hasClaimableKill());
  EXPECT_EQ(entry.firstKillEvent(), claimed);
  entry.events = {{50, 2, 0, 0}, {100, 6, 0, 0}};
  EXPECT_FALSE(entry.hasClaimableKill()) << "a kill with value 0 cannot be claimed";
}

// The kill statistics over our statistics file, fed by the world's log.
class KillStatsTest : public CombatWorldTest {
 protected:
  // The base set-up comes first because it provides the manager and the world used below. The
  // mount must precede LoadStatistics, whose path goes through it.
  void SetUp() override {
    CombatWorldTest::SetUp();
    qvl::MountManager_c::Create()->Mount("Missions/", &m_data, true);
    statistics = qvl::StatisticsManager_c::Create();
    ASSERT_TRUE(statistics->LoadStatistics("Missions/statistics.xml"));
    manager->trackFirstPlayback = true;
    manager->turnStartTime = 5000;
    // Hits count at this time, below turnStartTime. The seek test moves it to 6000, beyond 5000,
    // and there they do not.
    manager->playbackTime = 100;
    manager->activeTeam = 1;
    manager->setMatchType(0);
    // Team 1 matches activeTeam, so its hits are our kills. The units stand 100 apart, which is
    // the distance the log is expected to hold.
    ours = addUnit(0, 0, 1);
    theirs = addUnit(100, 0, 2);
    ours->weaponClass = 4;
    theirs->weaponClass = 2;
  }
  // Takes things down in the reverse order of SetUp, with the unmount before m_data is destroyed.
  void TearDown() override {
    delete static_cast<qvl::EngineSystem_c*>(statistics);
    qvl::MountManager_c::GetInstance()->Unmount("Missions/");
    CombatWorldTest::TearDown();
  }
  // Row 0 holds all kills and row 8 all losses; adding the kind of our unit gives its own row, so
  // kind 3 uses rows 3 and 11. Column 0 covers all modes, 1 the campaign and 2 skirmishes.
  double value(int row, int column) { return statistics->GetStatistic(killstats::statisticOf(row, column)); }

  qvl::Win7FileSystem_c m_data{VORSK_SOURCE_DIR "/data/Missions"};
  qvl::StatisticsManager_c* statistics = nullptr;
  Player* ours = nullptr;
  Player* theirs = nullptr;
};

TEST_F(KillStatsTest, EveryStatisticOfTheTableIsDefined) {
  for (int row = 0; row < killstats::kRows; ++row) {
    for (int column = 0; column < killstats::kColumns; ++column)
      EXPECT_NE(statistics->FindStatistic(killstats::statisticOf(row, column)), nullptr) << row << " " << column;
  }
  EXPECT_NE(statistics->FindStatistic(statid::kFavouriteKind), nullptr);
}

// The second call repeats both time and kind and is dropped. The third has another kind, so it
// joins the same entry as a second event.
TEST_F(KillStatsTest, AHitIsRecordedOncePerTimeAndKindAndCountsItsMode) {
  world().recordHit(ours, theirs, 1, 0);
  world().recordHit(ours, theirs, 1, 0);
  world().recordHit(ours, theirs, 6, 1);
  ASSERT_EQ(world().getKillLog().size(), 1u);
  EXPECT_EQ(world().getKillLog()[0].events.size(), 2u);
  EXPECT_EQ(world().getKillLog()[0].events[0].distance, 100.0f);
  EXPECT_EQ(value(0, 0), 1.0) << "the kill event itself is no hit";
  EXPECT_EQ(value(3, 0), 1.0) << "weapon class 4 is kind 3";
  EXPECT_EQ(value(0, 2), 1.0) << "a skirmish";
  EXPECT_EQ(value(0, 1), 0.0);

  world().recordHit(theirs, ours, 0, 0);
  EXPECT_EQ(value(8, 0), 1.0);
  EXPECT_EQ(value(11, 0), 1.0);
  EXPECT_EQ(value(0, 0), 1.0) << "the enemy's hit counts as our loss only";
}

TEST_F(KillStatsTest, NothingCountsInASeekAReplayOrATutorialColumn) {
  manager->playbackTime = 6000;  // past the furthest time played
  world().recordHit(ours, theirs, 1, 0);
  manager->playbackTime = 200;
  manager->playingReplay = true;
  world().recordHit(ours, theirs, 1, 0);
  manager->playingReplay = false;
  manager->playingReplayTheatre = true;
  // Kind 2 is used because kind 1 is already logged at time 200 and would be dropped as a repeat,
  // which would hide the effect of the theatre flag.
  world().recordHit(ours, theirs, 2, 0);
  manager->playingReplayTheatre = false;
  EXPECT_EQ(value(0, 0), 0.0);
  EXPECT_EQ(world().getKillLog()[0].events.size(), 3u) << "the log itself keeps them";

  // Match type 2 raises the overall column only.
  manager->setMatchType(2);
  world().recordHit(ours, theirs, 0, 0);
  EXPECT_EQ(value(0, 0), 1.0);
  for (int column = 1; column < killstats::kColumns; ++column) EXPECT_EQ(value(0, column), 0.0) << column;
}

TEST_F(KillStatsTest, TheCampaignCountsItsSpecialUnitsAndIgnoresHostages) {
  manager->setMatchType(1);
  theirs->unitClass = 9;
  world().recordHit(theirs, ours, 0, 0);  // a loss: our kind 3
  // The loss goes to row 11 for our weapon class, not to row 14, because the special class belongs
  // to the enemy here.
  manager->playbackTime = 150;
  ours->unitClass = 8;
  world().recordHit(ours, theirs, 0, 0);  // a kill by our special unit
  EXPECT_EQ(value(14, 0), 0.0);
  EXPECT_EQ(value(6, 0), 1.0);
  EXPECT_EQ(value(6, 1), 1.0);
  theirs->unitClass = 7;
  // The time moves on before each further hit; otherwise it would repeat the one at 150 and be
  // dropped for that reason alone.
  manager->playbackTime = 160;
  world().recordHit(ours, theirs, 0, 0);
  EXPECT_EQ(value(0, 0), 1.0) << "a hostage victim counts for nothing";
  ours->weaponClass = 1;
  // Ordinary unit classes on both sides leave the shooter's weapon class as the only reason not to
  // count.
  ours->unitClass = 2;
  theirs->unitClass = 2;
  manager->playbackTime = 170;
  world().recordHit(ours, theirs, 0, 0);
  EXPECT_EQ(value(0, 0), 1.0) << "a class-1 shooter counts for nothing";
}

// The result is a candidate number, one below the kind: kind 3 is candidate 2. On a tie the lower
// candidate wins.
TEST_F(KillStatsTest, TheFavouriteKindTakesTheBestScoreAndTheLowestOfEqualOnes) {
  EXPECT_EQ(killstats::favouriteKind(), 0) << "all equal";
  statistics->SetStatistic(killstats::statisticOf(3, 0), 2.0);  // kind 3 kills: candidate 2
  statistics->SetStatistic(killstats::statisticOf(12, 0), 1.0);  // kind 4 losses: candidate 3
  EXPECT_EQ(killstats::favouriteKind(), 2);
  // The survivor count is cut to a whole number, so 2.9 weighs 2 and only ties, while 3.0 wins.
  statistics->SetStatistic(statid::kSurvivorsClass6, 2.9);  // candidate 4 weighs 2, as much as 2
  EXPECT_EQ(killstats::favouriteKind(), 2);
  statistics->SetStatistic(statid::kSurvivorsClass6, 3.0);
  EXPECT_EQ(killstats::favouriteKind(), 4);
  // Recording the hit also refreshes the stored favourite. Kind 3 rises from 2 to 3 and ties with
  // candidate 4, so candidate 2 takes over.
  world().recordHit(ours, theirs, 1, 0);
  EXPECT_EQ(statistics->GetStatistic(statid::kFavouriteKind), 2.0) << "kind 3 now scores 3 + 0, kind 5 3";
}

}  // namespace
