/*
 * Checks the way from XML definitions to statistics, from statistics to awards and from awards to
 * trophies, together with the saved block of values, the timed checks and the console commands. An
 * award watches the statistics it names, so their definitions are parsed before it; once it is
 * achieved it tells its listeners and unlocks its trophy, except during a replay in the theatre.
 * Most tests build the system through MakeSystem over the small texts below and control time
 * through g_ticks and g_now, which the award system reads during Update.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/io/MemStream.h"
#include "engine/core/io/MemWriteStream.h"
#include "engine/core/string/NameHash.h"
#include "engine/files/MountManager.h"
#include "engine/files/Win7FileSystem.h"
#include "engine/online/TrophyManager.h"
#include "game/campaign/AwardManager.h"
#include "game/campaign/ConsoleRegistration.h"
#include "game/campaign/GameAwardSystem.h"
#include "game/campaign/QVLHJSaveGame.h"
#include "game/campaign/StatisticsManager.h"
#include "platform/script/Console.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

using qvl::hashString;

// A trophy table without a service: a trophy counts as unlocked once asked.
class RecordingTrophies_c : public qvl::TrophyManager_c {
 public:
  bool IsUnlocked(std::uint32_t, std::uint32_t trophy) override {
    return WasUnlockedThisRun(trophy);
  }
  // Gives the real number of trophies unlocked in this run, because the rule for trophy 0 depends
  // on that count.
  std::int32_t CountUnlocked(std::uint32_t) override {
    std::int32_t count = 0;
    for (std::uint32_t t = 0; t < kTrophyLimit; ++t) count += WasUnlockedThisRun(t) ? 1 : 0;
    return count;
  }
};

// The time the injected clock reports.
std::uint32_t g_ticks = 0;
// The clock is a pair of free functions that cannot see the fixture, so its time lives in globals.
// MakeSystem sets them back, which keeps one test's time out of the next.
qvl::DateTime_s g_now;
std::uint32_t testTicks() {
  return g_ticks;
}
void testLocalTime(qvl::DateTime_s& time) {
  time = g_now;
}

class StatisticsAwardsTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    Con::registerGameCampaignEntries();
    statistics = qvl::StatisticsManager_c::Create();
    awards = qvl::AwardManager_c::Create();
    trophies = new RecordingTrophies_c();
  }
  // The system goes before the managers it was built over. It is still null in tests that never
  // made one, and deleting null does nothing.
  void TearDown() override {
    delete static_cast<qvl::EngineSystem_c*>(system);
    delete static_cast<qvl::EngineSystem_c*>(trophies);
    delete static_cast<qvl::EngineSystem_c*>(awards);
    delete static_cast<qvl::EngineSystem_c*>(statistics);
    MatchTest::TearDown();
  }
  // The award system over the given files' texts, on the injected clock.
  void MakeSystem(const char* statisticsXml, const char* awardsXml) {
    // A failed ASSERT in here leaves only this helper, not the test that called it. A null text
    // skips its step.
    if (statisticsXml) {
      ASSERT_TRUE(statistics->ParseStatistics(statisticsXml, "statistics"));
    }
    system = GameAwardSystem_c::Create();
    if (awardsXml) {
      ASSERT_TRUE(system->ParseAwards(awardsXml, "awards"));
    }
    // The tick must be set before SetClock, which starts the check interval from the clock's
    // current value. The first timed check is then due at 1000 plus kCheckIntervalMs.
    g_ticks = 1000;
    g_now = {};
    system->SetClock({&testTicks, &testLocalTime});
  }
  std::vector<std::uint8_t> ValueBlock() {
    // The block is a count of 4 bytes and then 12 bytes for each statistic, so this buffer holds
    // up to 85 of them: 4 + 85 * 12 = 1024.
    std::uint8_t bytes[1024];
    qvl::MemWriteStream_c out(bytes, sizeof bytes);
    EXPECT_TRUE(statistics->WriteValues(&out));
    return {bytes, bytes + out.GetSize()};
  }
  bool ReadBlock(const std::vector<std::uint8_t>& bytes) {
    qvl::MemStream_c in(bytes.data(), static_cast<int32_t>(bytes.size()), false);
    return statistics->ReadValues(&in);
  }

  qvl::StatisticsManager_c* statistics = nullptr;
  qvl::AwardManager_c* awards = nullptr;
  RecordingTrophies_c* trophies = nullptr;
  GameAwardSystem_c* system = nullptr;
};

// Wins appears twice, the second time with an initial value of 5 that must not take effect, and
// one element is no Statistic. FewestTurns starts at 10 so that an award can wait for it to fall.
const char* const kStatistics = R"(
<Statistic Name="Wins"/>
<Statistic Name="Losses"/>
<Other Name="Skipped"/>
<Statistic Name="FewestTurns"><InitialValue Double="10"/></Statistic>
<Statistic Name="Wins"><InitialValue Double="5"/></Statistic>
)";

// Award 1 waits for a rise from 0 to 10 and award 2 for a fall from 10 to 3. Award 3 needs two
// goals. Two awards share the id 7, one has no trophy, one has no id and one element has no known
// kind, and the award after them shows that reading went on.
const char* const kAwards = R"(
<Award><AwardStatistic><ID Uint="1"/><TrophyID Uint="11"/>
  <Statistic String="Wins"/><InitialValue Double="0"/><GoalValue Double="10"/></AwardStatistic></Award>
<Award><AwardStatistic><ID Uint="2"/><TrophyID Uint="12"/>
  <Statistic String="FewestTurns"/><InitialValue Double="10"/><GoalValue Double="3"/></AwardStatistic></Award>
<Award><AwardStatisticGroup>
  <StatisticToWatch><Statistic String="Wins"/><InitialValue Double="0"/><GoalValue Double="2"/></StatisticToWatch>
  <StatisticToWatch><Statistic String="Losses"/><InitialValue Double="0"/><GoalValue Double="2"/></StatisticToWatch>
  <ID Uint="3"/><TrophyID Uint="13"/></AwardStatisticGroup></Award>
<Award><AwardBasic><ID Uint="7"/><TrophyID Uint="7"/></AwardBasic></Award>
<Award><AwardBasic><ID Uint="8"/></AwardBasic></Award>
<Award><AwardBasic><TrophyID Uint="20"/></AwardBasic></Award>
<Award><NoKind/></Award>
<Award><AwardStatistic><ID Uint="7"/><TrophyID Uint="17"/>
  <Statistic String="Losses"/><GoalValue Double="1"/></AwardStatistic></Award>
<Award><AwardBasic><ID Uint="29"/><TrophyID Uint="29"/></AwardBasic></Award>
)";

TEST_F(StatisticsAwardsTest, TheStatisticsFileKeepsTheFirstDefinitionAndSkipsOtherElements) {
  ASSERT_TRUE(statistics->ParseStatistics(kStatistics, "statistics"));
  // Five elements give three statistics, since the second Wins and the Other element are dropped.
  EXPECT_EQ(statistics->GetCount(), 3);
  EXPECT_EQ(statistics->GetStatistic(hashString("Wins")), 0.0);
  EXPECT_EQ(statistics->GetStatistic(hashString("FewestTurns")), 10.0);
  EXPECT_EQ(statistics->FindStatistic(hashString("Skipped")), nullptr);
  EXPECT_STREQ(statistics->FindStatistic(hashString("Losses"))->GetName(), "Losses");
  // An id that names nothing reads 0 and changes nothing.
  statistics->AddToStatistic(hashString("Nothing"), 4.0);
  EXPECT_EQ(statistics->GetStatistic(hashString("Nothing")), 0.0);
  // The return value tells whether the value was replaced: 12 is not below 10, but 6 is.
  EXPECT_FALSE(statistics->SetStatisticIfLower(hashString("FewestTurns"), 12.0));
  EXPECT_TRUE(statistics->SetStatisticIfLower(hashString("FewestTurns"), 6.0));
  EXPECT_EQ(statistics->GetStatistic(hashString("FewestTurns")), 6.0);
  // A reset goes back to the initial value from the file, which is 10 here and not 0.
  statistics->ResetValues();
  EXPECT_EQ(statistics->GetStatistic(hashString("FewestTurns")), 10.0);
}

TEST_F(StatisticsAwardsTest, AValueWithoutItsAttributeDefinesZeroAndEndsTheFile) {
  // Reading goes from front to back and keeps what it had when it failed: A is whole, B exists
  // with the value 0, and C is never reached. The call still returns false.
  EXPECT_FALSE(statistics->ParseStatistics(
      "<Statistic Name=\"A\"/><Statistic Name=\"B\"><InitialValue/></Statistic>"
      "<Statistic Name=\"C\"/>",
      "statistics"));
  EXPECT_NE(statistics->FindStatistic(hashString("A")), nullptr);
  ASSERT_NE(statistics->FindStatistic(hashString("B")), nullptr);
  EXPECT_EQ(statistics->GetStatistic(hashString("B")), 0.0);
  EXPECT_EQ(statistics->FindStatistic(hashString("C")), nullptr);
  EXPECT_FALSE(statistics->ParseStatistics("<Statistic Name=", "statistics"));
  EXPECT_FALSE(statistics->LoadStatistics("Missions/none.xml"));
}

TEST_F(StatisticsAwardsTest, TheValueBlockSkipsUnknownIdsAndRefusesABlockCutShort) {
  ASSERT_TRUE(statistics->ParseStatistics(kStatistics, "statistics"));
  statistics->SetStatistic(hashString("Wins"), 3.5);
  statistics->SetStatistic(hashString("Losses"), 2.0);
  std::vector<std::uint8_t> block = ValueBlock();
  // Three statistics, each with a 4 byte id and an 8 byte value, follow the 4 byte count, which
  // makes 40 bytes.
  ASSERT_EQ(block.size(), 4u + 3 * 12);
  // A block with an id the file does not define before the known ones.
  std::vector<std::uint8_t> withUnknown = {4, 0, 0, 0};
  const std::uint32_t unknown = hashString("Unknown");
  // The id is written with its lowest byte first, as the block stores it. The eight bytes after it
  // fill the place of a value, and a reader that did not skip all of them would read the known ids
  // from the wrong place.
  for (int i = 0; i < 4; ++i) withUnknown.push_back(static_cast<std::uint8_t>(unknown >> (8 * i)));
  for (int i = 0; i < 8; ++i) withUnknown.push_back(0x40);
  // Leaves out the old count, because the new block already begins with its own count of 4.
  withUnknown.insert(withUnknown.end(), block.begin() + 4, block.end());

  statistics->ResetValues();
  ASSERT_TRUE(ReadBlock(withUnknown));
  EXPECT_EQ(statistics->GetStatistic(hashString("Wins")), 3.5);
  EXPECT_EQ(statistics->GetStatistic(hashString("Losses")), 2.0);
  EXPECT_EQ(statistics->GetStatistic(hashString("FewestTurns")), 10.0);

  statistics->ResetValues();
  // The blocks lack one byte at the end, claim over four billion values with three bytes left, or
  // stop within the count itself.
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } refused[] = {
      {"cut inside the last value", {block.begin(), block.end() - 1}},
      {"a count the bytes cannot hold", {0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3}},
      {"cut inside the count", {3, 0}},
  };
  for (const auto& c : refused) {
    EXPECT_FALSE(ReadBlock(c.bytes)) << c.what;
    // Wins would be 3.5 if part of a refused block had been applied, since the block was written
    // after it was set to that value.
    EXPECT_EQ(statistics->GetStatistic(hashString("Wins")), 0.0) << c.what << ": nothing applied";
  }
}

TEST_F(StatisticsAwardsTest, StatisticAwardsAreAchievedOnceGoingUpOrDown) {
  MakeSystem(kStatistics, kAwards);
  int heard = 0;
  // The call keeps a reference to a local variable, so the award must not be achieved after this
  // test's body has ended.
  awards->FindAward(1)->AddListenerCall([&heard](const qvl::Award_c*) { ++heard; });
  // Nine additions stop one short of the goal of 10, and the tenth reaches it.
  for (int i = 0; i < 9; ++i) statistics->AddToStatistic(hashString("Wins"), 1.0);
  EXPECT_FALSE(awards->FindAward(1)->IsAchieved());
  statistics->AddToStatistic(hashString("Wins"), 1.0);
  EXPECT_TRUE(awards->FindAward(1)->IsAchieved());
  statistics->AddToStatistic(hashString("Wins"), 1.0);
  // Neither going past the goal nor falling back to 0 may take the award away or tell the
  // listeners a second time.
  statistics->SetStatistic(hashString("Wins"), 0.0);
  EXPECT_EQ(heard, 1);
  EXPECT_TRUE(awards->FindAward(1)->IsAchieved());
  EXPECT_TRUE(trophies->WasUnlockedThisRun(11));

  // The goal of 3 lies below the initial 10, so this award is reached from above: 4 is not enough
  // and 3 is.
  statistics->SetStatistic(hashString("FewestTurns"), 4.0);
  EXPECT_FALSE(awards->FindAward(2)->IsAchieved());
  statistics->SetStatisticIfLower(hashString("FewestTurns"), 3.0);
  EXPECT_TRUE(awards->FindAward(2)->IsAchieved());
  EXPECT_TRUE(trophies->WasUnlockedThisRun(12));
}

TEST_F(StatisticsAwardsTest, AGroupNeedsEveryGoalInEitherOrderAndReachedGoalsStay) {
  for (bool winsFirst : {true, false}) {
    SCOPED_TRACE(winsFirst);
    // The second pass needs new awards and statistics. FindAward returns the first award of an id,
    // so an achieved award 3 left from the first pass would be found in place of the new one.
    awards->Clear();
    statistics->ClearAll();
    delete static_cast<qvl::EngineSystem_c*>(system);
    MakeSystem(kStatistics, kAwards);
    const std::uint32_t first = hashString(winsFirst ? "Wins" : "Losses");
    const std::uint32_t second = hashString(winsFirst ? "Losses" : "Wins");
    statistics->SetStatistic(first, 2.0);
    statistics->SetStatistic(first, 0.0);  // moves back: the goal stays reached
    EXPECT_FALSE(awards->FindAward(3)->IsAchieved());
    // The goal is 2, so 1 keeps the group open although the other goal was reached earlier.
    statistics->SetStatistic(second, 1.0);
    EXPECT_FALSE(awards->FindAward(3)->IsAchieved());
    statistics->SetStatistic(second, 2.0);
    EXPECT_TRUE(awards->FindAward(3)->IsAchieved());
    EXPECT_TRUE(trophies->WasUnlockedThisRun(13));
  }
}

TEST_F(StatisticsAwardsTest, GrantsReachTheFirstAwardOfAnIdAndUnlockItsTrophyOutsideTheTheatre) {
  MakeSystem(kStatistics, kAwards);
  // The awards are found through their ids, and a missing TrophyID shows as -1.
  EXPECT_EQ(awards->FindAward(0)->GetTrophyId(), 20) << "an award without an ID has id 0";
  EXPECT_EQ(awards->FindAward(8)->GetTrophyId(), -1);
  EXPECT_EQ(awards->FindAward(29)->GetTrophyId(), 29) << "the kindless award is skipped";

  int heard = 0;
  awards->FindAward(7)->AddListenerCall([&heard](const qvl::Award_c*) { ++heard; });
  // Asking twice achieves the award once, so the listener hears one call. The list of requests
  // still keeps each one, including 99, which names no award.
  system->UnlockTrophy(7);
  system->UnlockTrophy(7);
  system->UnlockTrophy(99);
  EXPECT_EQ(heard, 1);
  EXPECT_TRUE(trophies->WasUnlockedThisRun(7));
  EXPECT_EQ(system->GetUnlockedTrophies(), (std::vector<int>{7, 7, 99}));
  // The second award of id 7 still watches its statistic and unlocks its trophy.
  EXPECT_FALSE(trophies->WasUnlockedThisRun(17));
  // The second award with id 7 cannot be reached by FindAward, but it still listens to Losses, and
  // its goal of 1 is met by this single addition.
  statistics->AddToStatistic(hashString("Losses"), 1.0);
  EXPECT_TRUE(trophies->WasUnlockedThisRun(17));

  manager->playingReplayTheatre = true;
  system->UnlockTrophy(8);
  // In the theatre the award is still achieved, and only its trophy is held back.
  system->UnlockTrophy(0);
  EXPECT_TRUE(awards->FindAward(0)->IsAchieved());
  EXPECT_FALSE(trophies->WasUnlockedThisRun(20)) << "no trophy in a replay-theatre replay";
}

TEST_F(StatisticsAwardsTest, TheAwardsFileStopsAtTheFirstMissingAttribute) {
  ASSERT_TRUE(statistics->ParseStatistics(kStatistics, "statistics"));
  // Made directly and not through MakeSystem, which asserts that its texts parse, whereas these
  // are meant to fail.
  system = GameAwardSystem_c::Create();
  EXPECT_FALSE(
      system->ParseAwards("<Award><AwardBasic><ID Uint=\"1\"/></AwardBasic></Award>"
                          "<Award><AwardBasic><ID/></AwardBasic></Award>"
                          "<Award><AwardBasic><ID Uint=\"3\"/></AwardBasic></Award>",
                          "awards"));
  // As with statistics, what came before the broken element stays and what follows is not read.
  EXPECT_NE(awards->FindAward(1), nullptr);
  EXPECT_EQ(awards->FindAward(3), nullptr);
  // The id is unsigned, so a negative number fails the parse and is not turned into a large id.
  EXPECT_FALSE(
      system->ParseAwards("<Award><AwardBasic><ID Uint=\"-4\"/></AwardBasic></Award>", "awards"));
  EXPECT_FALSE(system->ParseAwards("<Award>", "awards"));
  // A watched statistic without its name.
  EXPECT_FALSE(system->ParseAwards(
      "<Award><AwardStatistic><ID Uint=\"5\"/><Statistic/></AwardStatistic></Award>", "awards"));
  EXPECT_FALSE(
      system->ParseAwards("<Award><AwardStatisticGroup><StatisticToWatch><Statistic/>"
                          "</StatisticToWatch></AwardStatisticGroup></Award>",
                          "awards"));
  // An award that fails halfway is not added, even though its ID had already been read.
  EXPECT_EQ(awards->FindAward(5), nullptr);
}

TEST_F(StatisticsAwardsTest, TheClockGrantsTheTimeOfDayAwardAt1111And2311Only) {
  // The refused times differ from a granted one in just the hour or just the minute, so both parts
  // have to be compared.
  const struct {
    int hour;
    int minute;
    bool granted;
  } cases[] = {{23, 11, true}, {23, 12, false}, {11, 11, true}, {12, 11, false}, {10, 11, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
    awards->Clear();
    delete static_cast<qvl::EngineSystem_c*>(system);
    // MakeSystem can return before it assigns a new system, and TearDown would then delete the old
    // one a second time.
    system = nullptr;
    statistics->ClearAll();
    MakeSystem(kStatistics, kAwards);
    g_now.hour = static_cast<std::uint16_t>(c.hour);
    g_now.minute = static_cast<std::uint16_t>(c.minute);
    // One millisecond short of the interval nothing is checked, and the next one completes it. The
    // time passed to Update plays no part, as it is the same in both calls.
    g_ticks += GameAwardSystem_c::kCheckIntervalMs - 1;
    system->Update(0.016f);
    EXPECT_FALSE(awards->FindAward(29)->IsAchieved()) << "the interval has not passed";
    g_ticks += 1;
    system->Update(0.016f);
    EXPECT_EQ(awards->FindAward(29)->IsAchieved(), c.granted);
  }
}

TEST_F(StatisticsAwardsTest, TrophyZeroFollowsTheTwentyNinthTrophy) {
  MakeSystem(kStatistics, nullptr);
  // Unlocks trophies 1 to 28, one short of the 29 that trophy 0 waits for.
  for (std::uint32_t t = 1; t < 29; ++t) trophies->UnlockTrophy(0, t);
  g_ticks = 0xFFFFF000u;  // the tick count wraps inside the next interval
  // Setting the clock again restarts the interval at the new tick; otherwise it would still count
  // from the 1000 that MakeSystem left.
  system->SetClock({&testTicks, &testLocalTime});
  g_ticks += GameAwardSystem_c::kCheckIntervalMs;
  system->Update(0.016f);
  EXPECT_FALSE(trophies->WasUnlockedThisRun(0)) << "28 trophies";
  trophies->UnlockTrophy(0, 29);
  // The count is looked at only when an interval ends, so the 29th trophy takes effect with the
  // next check and not at once.
  g_ticks += GameAwardSystem_c::kCheckIntervalMs;
  system->Update(0.016f);
  EXPECT_TRUE(trophies->WasUnlockedThisRun(0));
}

TEST_F(StatisticsAwardsTest, ChangedResultsSaveThePreferencesOnTheNextUpdate) {
  qvl::MountManager_c::Create();
  qvl::SaveGame_c* store = qvl::SaveGameWin32_c::Create();
  ASSERT_EQ(store->SetFolder("memory:awardsaves"), qvl::SAVEGAME_OK);
  QVLHJSaveGame_c* prefs = QVLHJSaveGame_c::Create();
  // A file from an earlier test in the same folder would make the check after the first Update
  // fail. That Update must write nothing, because no result has changed yet.
  store->Remove(prefs->PrefsDescriptor());
  MakeSystem(kStatistics, kAwards);
  system->Update(0.016f);
  EXPECT_FALSE(store->Exists(prefs->PrefsDescriptor()));
  system->SetResultsChanged();
  system->Update(0.016f);
  system->Update(0.016f);
  EXPECT_TRUE(store->Exists(prefs->PrefsDescriptor()));
  EXPECT_FALSE(system->GetResultsChanged());
  // The fixture does not know about this save game, so the test that created it also destroys it.
  QVLHJSaveGame_c::Destroy();
}

TEST_F(StatisticsAwardsTest, TheConsoleUnlocksATrophyOnceAndNeverInTheTheatre) {
  MakeSystem(kStatistics, kAwards);
  Con::executef("UnlockTrophy", "9");
  // This command takes no number and unlocks trophy 4. The ids 128 and -1 are refused, which
  // leaves trophies 9 and 4 and a count of 2.
  Con::executef("UnlockNotOnMyWatchTrophy");
  Con::executef("UnlockTrophy", "128");
  Con::executef("UnlockTrophy", "-1");
  EXPECT_TRUE(trophies->WasUnlockedThisRun(9));
  EXPECT_TRUE(trophies->WasUnlockedThisRun(4));
  EXPECT_EQ(trophies->CountUnlocked(0), 2);
  manager->playingReplayTheatre = true;
  Con::executef("UnlockTrophy", "5");
  EXPECT_FALSE(trophies->WasUnlockedThisRun(5));
}

TEST_F(StatisticsAwardsTest, OurDataDefinesAwardsZeroToTwentyNineEachWithItsOwnTrophy) {
  qvl::MountManager_c* mounts = qvl::MountManager_c::Create();
  qvl::Win7FileSystem_c data(VORSK_SOURCE_DIR "/data/Missions");
  // The game's own data is read as the system is created, so it must be mounted before that. The
  // file system is a local variable, so it is unmounted again before the test ends.
  mounts->Mount("Missions/", &data, true);
  system = GameAwardSystem_c::Create();
  EXPECT_GT(statistics->GetCount(), 0);
  for (std::uint32_t id = 0; id < 30; ++id) {
    const qvl::Award_c* award = awards->FindAward(id);
    ASSERT_NE(award, nullptr) << id;
    // The trophy id is signed because -1 stands for no trophy. Equal numbers mean that granting
    // award 12, for example, unlocks trophy 12.
    EXPECT_EQ(award->GetTrophyId(), static_cast<std::int32_t>(id));
  }
  mounts->Unmount("Missions/");
}

}  // namespace
