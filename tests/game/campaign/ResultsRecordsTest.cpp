/*
 * Sends match results through the console commands the scripts use and checks what they leave in
 * the statistics, awards, trophies, game records and server messages. A result command changes
 * counters in the statistics manager, awards watch those counters, and the award system writes the
 * preferences on its next Update once results have changed. The fixture builds the managers and
 * mounts the real data before the award system, because the system reads its definitions from
 * there as it is created. Counters add up within a test, so later expectations include the earlier
 * commands unless ResetValues runs in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/files/MountManager.h"
#include "engine/files/Win7FileSystem.h"
#include "engine/online/TrophyManager.h"
#include "game/campaign/AwardManager.h"
#include "game/campaign/ConsoleRegistration.h"
#include "game/campaign/GameAwardSystem.h"
#include "game/campaign/GameRecordsSystem.h"
#include "game/campaign/QVLHJSaveGame.h"
#include "game/campaign/StatReportSystem.h"
#include "game/campaign/StatisticIds.h"
#include "game/campaign/StatisticsManager.h"
#include "platform/script/Console.h"
#include "tests/game/support/CombatWorldTestSupport.h"

namespace {

using namespace statid;

// A trophy table with no service behind it: a trophy is unlocked once this run has asked for it.
// CountUnlocked stays at 0, so a rule that depends on the number of trophies sees none here.
class CountingTrophies_c : public qvl::TrophyManager_c {
 public:
  bool IsUnlocked(std::uint32_t, std::uint32_t trophy) override {
    return WasUnlockedThisRun(trophy);
  }
  std::int32_t CountUnlocked(std::uint32_t) override { return 0; }
};

// The award system over our statistics and awards files.
class ResultsRecordsTest : public CombatWorldTest {
 protected:
  // The order matters. The mount on Missions/ must stand before GameAwardSystem_c::Create, which
  // fills both managers from it, as no test here parses a file itself. The last assertion stops
  // the test when that load brought no statistics, since unknown ids would otherwise just read 0.
  void SetUp() override {
    CombatWorldTest::SetUp();
    Con::registerGameCampaignEntries();
    statistics = qvl::StatisticsManager_c::Create();
    awards = qvl::AwardManager_c::Create();
    trophies = new CountingTrophies_c();
    qvl::MountManager_c::Create()->Mount("Missions/", &data, true);
    store = qvl::SaveGameWin32_c::Create();
    ASSERT_EQ(store->SetFolder("memory:resultsrecords"), qvl::SAVEGAME_OK);
    prefs = QVLHJSaveGame_c::Create();
    system = GameAwardSystem_c::Create();
    ASSERT_TRUE(statistics->FindStatistic(kMpSecurePlayed));
  }
  // Undoes SetUp from the far end. The mount goes first because it points at a member of this
  // fixture, and the award system goes before the managers it was built over.
  void TearDown() override {
    qvl::MountManager_c::GetInstance()->Unmount("Missions/");
    delete static_cast<qvl::EngineSystem_c*>(system);
    QVLHJSaveGame_c::Destroy();
    delete static_cast<qvl::EngineSystem_c*>(trophies);
    delete static_cast<qvl::EngineSystem_c*>(awards);
    delete static_cast<qvl::EngineSystem_c*>(statistics);
    CombatWorldTest::TearDown();
  }
  // An id that no file defines also reads 0, so an expected 0.0 proves something only because the
  // first test checks that the ids in kAll are defined.
  double value(std::uint32_t id) { return statistics->GetStatistic(id); }
  // Every statistic that is not 0, by id.
  std::vector<std::uint32_t> changed() {
    std::vector<std::uint32_t> ids;
    for (std::uint32_t id : kAll) {
      if (value(id) != 0.0) ids.push_back(id);
    }
    return ids;
  }

  // Mounted by address in SetUp, so it has to live until TearDown has unmounted it.
  qvl::Win7FileSystem_c data{VORSK_SOURCE_DIR "/data/Missions"};
  qvl::StatisticsManager_c* statistics = nullptr;
  qvl::AwardManager_c* awards = nullptr;
  CountingTrophies_c* trophies = nullptr;
  QVLHJSaveGame_c* prefs = nullptr;
  qvl::SaveGame_c* store = nullptr;
  GameAwardSystem_c* system = nullptr;
};

// An undefined id ignores additions and reads 0, which the tests that expect 0 could not tell from
// a counter left alone.
TEST_F(ResultsRecordsTest, EveryIdTheResultsChangeIsDefinedByOurStatisticsFile) {
  for (std::uint32_t id : kAll) EXPECT_NE(statistics->FindStatistic(id), nullptr) << id;
}

TEST_F(ResultsRecordsTest, AMultiplayerSecureWinCountsItsModeAndSavesOnTheNextUpdate) {
  // The arguments are the result (1 win, 0 draw, -1 loss), then flag1, then flag2. Here flag1 is
  // clear and flag2 set, which picks the Flag2SetFlag1Clear counter below.
  Con::executef("MultiplayerResultSecure", "1", "0", "1");
  const std::vector<std::uint32_t> expected = {kMpSecurePlayed, kMpSecureSideFlag1Clear,
                                               kMpSecurePairFlag1Clear, kMpSecureFlag2SetFlag1Clear,
                                               kMpSecureWinsFlag1Clear};
  for (std::uint32_t id : expected) EXPECT_EQ(value(id), 1.0) << id;
  EXPECT_EQ(value(kMpSecureRatioFlag1Clear), 0.0) << "no loss yet";
  EXPECT_EQ(value(kMultiplayerPlayed), 1.0);
  EXPECT_EQ(value(kMultiplayerPlayedFlagClear), 1.0);
  EXPECT_EQ(value(kMultiplayerWins), 1.0);
  EXPECT_EQ(value(kMultiplayerResults), 1.0);
  EXPECT_EQ(value(kWins), 1.0);
  EXPECT_EQ(value(kWinsWithoutLoss), 1.0) << "no unit of the side is dead";
  EXPECT_EQ(value(kFavouriteMode), 0.0) << "the pair was counted after the favourite";
  EXPECT_TRUE(awards->FindAward(11)->IsAchieved());
  EXPECT_TRUE(system->GetResultsChanged());
  // Removing the file first means that the one found afterwards can only come from this Update.
  store->Remove(prefs->PrefsDescriptor());
  system->Update(0.016f);
  EXPECT_TRUE(store->Exists(prefs->PrefsDescriptor()));

  // A loss and a second win make two wins to one loss, so both the mode's ratio and the overall
  // ratio become 2 / 1 = 2. The second win has flag2 clear and goes to the other flag2 counter,
  // while the ratio spans both.
  Con::executef("MultiplayerResultSecure", "-1", "0", "1");
  Con::executef("MultiplayerResultSecure", "1", "0", "0");
  EXPECT_EQ(value(kMpSecureRatioFlag1Clear), 2.0);
  EXPECT_EQ(value(kMpSecureFlag2ClearFlag1Clear), 1.0);
  EXPECT_EQ(value(kMultiplayerWinLossRatio), 2.0);
  // The favourite is a zero-based index. It is worked out before the current result is counted, so
  // Secure appears here on the strength of the earlier commands.
  EXPECT_EQ(value(kFavouriteMode), 3.0) << "Secure is the fourth pair";
}

TEST_F(ResultsRecordsTest, AResultOfFiveCountsOnlyWhatDoesNotDependOnIt) {
  // With 1 win and 2 losses already there, the ratio 1 / 2 = 0.5 shows that the command recomputes
  // it even though 5 is no win, draw or loss and leaves those three counters as they were.
  statistics->SetStatistic(kMpSecureLossesFlag1Set, 2.0);
  statistics->SetStatistic(kMpSecureWinsFlag1Set, 1.0);
  Con::executef("MultiplayerResultSecure", "5", "1", "0");
  const std::vector<std::uint32_t> counted = {kMpSecurePlayed, kMpSecureSideFlag1Set,
                                              kMpSecurePairFlag1Set, kMpSecureFlag2ClearFlag1Set};
  for (std::uint32_t id : counted) EXPECT_EQ(value(id), 1.0) << id;
  EXPECT_EQ(value(kMpSecureRatioFlag1Set), 0.5);
  EXPECT_EQ(value(kMpSecureLossesFlag1Set), 2.0);
  EXPECT_EQ(value(kMpSecureWinsFlag1Set), 1.0);
  EXPECT_EQ(value(kMpSecureDrawsFlag1Set), 0.0);
  EXPECT_EQ(value(kWins) + value(kLosses) + value(kWinsWithoutLoss), 0.0) << "no outcome";
}

TEST_F(ResultsRecordsTest, AReplayInTheTheatreCountsSkirmishesButNoOutcomeAndNoMultiplayer) {
  // The theatre flag stops multiplayer results before they touch a counter or mark the results as
  // changed. Skirmish results still reach the skirmish counters, but not the overall ones such as
  // kWins.
  manager->playingReplayTheatre = true;
  Con::executef("MultiplayerResultHostage", "1", "1", "1");
  Con::executef("MultiplayerResultExtermination", "-1", "1");
  EXPECT_TRUE(changed().empty());
  EXPECT_FALSE(system->GetResultsChanged());
  Con::executef("SkirmishResultExtermination", "1", "1");
  EXPECT_EQ(value(kSkirmishesPlayed), 1.0);
  EXPECT_EQ(value(kSkirmishWins), 1.0);
  EXPECT_EQ(value(kSkExterminationSideFlag1Set), 1.0);
  EXPECT_EQ(value(kSkExterminationWinsFlag1Set), 1.0);
  EXPECT_EQ(value(kWins), 0.0);
  EXPECT_EQ(value(kWinsWithoutLoss), 0.0);
}

TEST_F(ResultsRecordsTest, AWinCountsTheSidesSurvivorsByWeaponClassAndTheScore) {
  // Survivors are counted for the active team. Team 1 gets four living units of classes 2, 2, 6
  // and 1 and one dead unit, and team 2 gets a unit of class 3, so the total is 4, with two in
  // class 2 and none in class 3.
  manager->activeTeam = 1;
  const int classes[] = {2, 2, 6, 1};
  for (int weaponClass : classes) addUnit(0, 0, 1)->weaponClass = weaponClass;
  // One dead unit is enough to deny the win without loss, and it must not be counted among the
  // survivors either.
  addUnit(0, 0, 1)->alive = 0;
  addUnit(0, 0, 2)->weaponClass = 3;
  Con::executef("SkirmishResultDisputed", "1", "0");
  EXPECT_EQ(value(kSurvivingUnits), 4.0);
  EXPECT_EQ(value(kSurvivorsClass2), 2.0);
  EXPECT_EQ(value(kSurvivorsClass6), 1.0);
  EXPECT_EQ(value(kSurvivorsClass3), 0.0) << "the other side";
  EXPECT_EQ(value(kWinsWithoutLoss), 0.0) << "one unit of the side is dead";
  EXPECT_EQ(value(kWinScoreAverage), 0.0);
  // One win and one loss bring both ratios to 1 / 1 = 1.
  Con::executef("SkirmishResultDisputed", "-1", "0");
  EXPECT_EQ(value(kSkirmishWinLossRatio), 1.0);
  EXPECT_EQ(value(kSkDisputedRatioFlag1Clear), 1.0);
  EXPECT_EQ(value(kLosses), 1.0);
}

TEST_F(ResultsRecordsTest, AMenuSkirmishWonInTheFirstTurnUnlocksItsTrophy) {
  // Each row after the first breaks one condition of the trophy. A turn lasts 4992 here, so a
  // start of 4992 is turn 1 and a start of 9984 is turn 2.
  const struct {
    const char* what;
    bool menu;
    int arena;
    float turnStart;
    bool trophy;
  } cases[] = {{"menu, arena 0, turn 1", true, 0, 4992.0f, true},
               {"menu, arena 0, turn 2", true, 0, 9984.0f, false},
               {"menu, arena 2", true, 2, 0.0f, false},
               {"not from the menu", false, 0, 0.0f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows share one fixture. Without these two resets the trophy of the first row would still
    // be unlocked in the others, and the counters would pass 1.
    trophies->ClearAll();
    statistics->ResetValues();
    manager->randomSkirmish = c.menu;
    manager->arenaNumber = c.arena;
    manager->turnStartTime = c.turnStart;
    manager->turnEndTime = c.turnStart + 4992.0f;
    Con::executef("SkirmishResultCharge", "1", "0", "1");
    EXPECT_EQ(trophies->WasUnlockedThisRun(23), c.trophy);
    // The menu counter needs the menu and arena 0 but not the early turn, so the second row counts
    // here while its trophy stays locked.
    EXPECT_EQ(value(kMenuSkirmishesPlayed), c.menu && c.arena == 0 ? 1.0 : 0.0);
    EXPECT_EQ(value(kSkChargeFlag2SetFlag1Clear), 1.0);
    EXPECT_EQ(value(kSkChargeWinsFlag1Clear), 1.0);
  }
}

TEST_F(ResultsRecordsTest, HostageIsTheFavouriteOnceEitherOfItsCountersIsAboveZero) {
  for (const char* flag1 : {"0", "1"}) {
    SCOPED_TRACE(flag1);
    statistics->ResetValues();
    // Charge leads with two results to one, yet a single Hostage result is enough to make Hostage,
    // index 4, the favourite. The result that follows is needed to see it, since the favourite is
    // worked out before the current mode is counted.
    Con::executef("MultiplayerResultCharge", "1", "0", "0");
    Con::executef("MultiplayerResultCharge", "1", "0", "0");
    Con::executef("MultiplayerResultHostage", "-1", flag1, "1");
    EXPECT_EQ(value(kFavouriteMode), 2.0) << "the Hostage pair is counted after";
    Con::executef("MultiplayerResultExtermination", "0", "0");
    EXPECT_EQ(value(kFavouriteMode), 4.0);
  }
  // Hostage's ratio takes the wins and losses of both flag2 halves.
  statistics->ResetValues();
  // Two wins, one in each flag2 half, stand against one loss in the clear half: 2 / 1 = 2. The
  // clear half alone would give 1 / 1 = 1, so the value shows that the halves are joined.
  Con::executef("MultiplayerResultHostage", "1", "1", "1");
  Con::executef("MultiplayerResultHostage", "1", "1", "0");
  Con::executef("MultiplayerResultHostage", "-1", "1", "0");
  EXPECT_EQ(value(kMpHostageRatioFlag1Set), 2.0);
  EXPECT_EQ(value(kMpHostageWinsFlag2SetFlag1Set), 1.0);
  EXPECT_EQ(value(kMpHostageLossesFlag2ClearFlag1Set), 1.0);
}

TEST_F(ResultsRecordsTest, MadeMatchesAreCountedByFlagAndMode) {
  // The plain command counts the match and its flag, and the commands with a mode in their name
  // count just that mode, so the total stays at 2 after four calls. The flag may be written as a
  // number or as a word.
  Con::executef("MatchCreated", "1");
  Con::executef("MatchCreated", "false");
  Con::executef("MatchCreated_Hostage", "true");
  Con::executef("MatchCreated_Charge", "0");
  EXPECT_EQ(value(kMatchesCreated), 2.0);
  EXPECT_EQ(value(kMatchesCreatedFlagSet), 1.0);
  EXPECT_EQ(value(kMatchesCreatedFlagClear), 1.0);
  EXPECT_EQ(value(kCreatedHostageFlagSet), 1.0);
  EXPECT_EQ(value(kCreatedChargeFlagClear), 1.0);
  system->RecordModeCreated(5, true);
  system->RecordSkirmishModeResult(-1, 1, false, false);
  // The five are the total, its two flag counters, and one counter each for Hostage and Charge.
  // The two direct calls with modes 5 and -1 must add nothing to them.
  EXPECT_EQ(changed().size(), 5u) << "a mode outside 0..4 counts nothing";
}

// What the scripts sent the game server.
std::vector<std::string> g_sent;
// Stands in for commandToServer. It leaves out argv[0], the command's own name, and joins the rest
// with single spaces, so a test can compare a whole message as one string. The list outlives a
// test, so whoever uses it clears it first.
void recordCommand(SimObject*, int argc, const char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) line += (i > 1 ? " " : "") + std::string(argv[i]);
  g_sent.push_back(line);
}

TEST_F(ResultsRecordsTest, RecordsAreFoundByTheExactNameInAnyModeOrInOne) {
  GameRecordsSystem_c* records = GameRecordsSystem_c::Create();
  // Secure is stored as mode 4 in the records, although the favourite statistic numbers it 3, so
  // the two numberings must not be mixed. The answer grows from 1 to 2 as records are added.
  EXPECT_STREQ(Con::executef("MultiplayerGameRecordsSecure", "Ann", "1", "-1"), "1");
  EXPECT_STREQ(Con::executef("AddResultToLog", "Bob", "42", "7"), "2");
  // Ann's record is a loss, so asking for a win fails, and so does asking in mode 3 or with a
  // small first letter. Bob's result 7 is no draw, so his mode matches but his result does not.
  const struct {
    const char* function;
    const char* name;
    const char* mode;
    bool found;
  } cases[] = {
      {"HasPrevouslyLostAgainstPlayerForGameMode", "Ann", "4", true},
      {"HasPrevouslyLostAgainstPlayerForGameMode", "Ann", "3", false},
      {"HasPrevouslyLostAgainstPlayer", "Ann", nullptr, true},
      {"HasPrevouslyLostAgainstPlayer", "ann", nullptr, false},
      {"HasPrevouslyWonAgainstPlayer", "Ann", nullptr, false},
      {"HasPrevouslyDrawAgainstPlayerForGameMode", "Bob", "42", false},
  };
  for (const auto& c : cases) {
    const char* answer =
        c.mode ? Con::executef(c.function, c.name, c.mode) : Con::executef(c.function, c.name);
    EXPECT_EQ(Con::toBool(answer), c.found) << c.function << " " << c.name;
  }
  // The result comes before the mode here, while AddResultToLog took the mode 42 first and the
  // result 7 second.
  EXPECT_TRUE(records->HasResultAgainstForMode("Bob", 7, 42));
  // The command stays registered after its system is gone and must answer 0 instead of using it.
  delete static_cast<qvl::EngineSystem_c*>(records);
  EXPECT_STREQ(Con::executef("AddResultToLog", "Bob", "1", "1"), "0") << "no records system";
}

TEST_F(ResultsRecordsTest, TheReporterTellsTheServerOfItsStatisticsAndNotesEveryChange) {
  // Takes the place of the real server command before the reporter exists, so that each message it
  // sends lands in g_sent.
  Con::addCommand(nullptr, "commandToServer", &recordCommand, "", 1, 8);
  g_sent.clear();
  StatReportSystem_c* reporter = StatReportSystem_c::Create();
  const std::string name = statistics->FindStatistic(kMpExterminationSideFlag1Clear)->GetName();
  statistics->AddToStatistic(kMpExterminationSideFlag1Clear, 1.0);
  statistics->SetStatistic(kMpHostageSideFlag1Set, 0.5);
  statistics->SetStatistic(kReportedStatistic7, 1e6);
  ASSERT_EQ(g_sent.size(), 3u);
  EXPECT_EQ(g_sent[0], "ReportStat " + name + " 1");
  // Comparing from the last space on leaves the statistic's name out of it. The numbers follow the
  // style of printf's %g, which keeps 0.5 as it is and changes to an exponent at a million.
  EXPECT_EQ(g_sent[1].substr(g_sent[1].rfind(' ')), " 0.5");
  EXPECT_EQ(g_sent[2].substr(g_sent[2].rfind(' ')), " 1e+06");
  // The flag is cleared first so that the next change alone can raise it. That statistic is not
  // reported to the server, which shows that noting a change and sending it are separate.
  reporter->ClearStatisticsChanged();
  statistics->AddToStatistic(kSkirmishesPlayed, 1.0);
  EXPECT_EQ(g_sent.size(), 3u) << "not a reported statistic";
  EXPECT_TRUE(reporter->GetStatisticsChanged());
  // The statistics outlive the reporter, so it has to detach from them as it goes; otherwise the
  // next addition would call a deleted object.
  delete static_cast<qvl::EngineSystem_c*>(reporter);
  statistics->AddToStatistic(kMpExterminationSideFlag1Clear, 1.0);
  EXPECT_EQ(g_sent.size(), 3u) << "the reporter left every statistic";
}

}  // namespace
