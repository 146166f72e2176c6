/*
 * Checks the campaign's mission manager against the mission and language files in the data folder,
 * and first, from plain tables, the two functions that split mission names and map texts. The
 * fixture mounts both folders, builds the text, statistics, flow and mission systems in that
 * order, and takes them down in reverse. Its tests set, activate, restart or complete missions,
 * then read the outcome from the per-mission progress bits, the statistics, the dossier table and
 * the message state. Expected counts and texts come from the data files, so an edit there can fail
 * a test here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/io/BinaryWriter.h"
#include "engine/core/io/ByteOrder.h"
#include "engine/core/io/StringStream.h"
#include "engine/core/string/NameHash.h"
#include "engine/files/MountManager.h"
#include "engine/files/Win7FileSystem.h"
#include "engine/system/FlowSystem.h"
#include "engine/system/Localisation.h"
#include "game/campaign/ConsoleRegistration.h"
#include "game/campaign/HJMission.h"
#include "game/campaign/IMSequence.h"
#include "game/campaign/MissionManager.h"
#include "game/campaign/StatisticIds.h"
#include "game/campaign/StatisticsManager.h"
#include "platform/script/Console.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

// One space after a separator is dropped, but a space before it stays: "Iron Road - Rail Yard"
// gives "Iron Road " with its trailing space. The ideographic comma in "One\xE3\x80\x81Two" is
// three bytes long and all three must go. A name without a separator is all tail, with an empty
// head.
TEST(MissionTexts, TheNameAndTheMapTextAreCutAtTheirSeparators) {
  const struct {
    const char* name;
    const char* head;
    const char* tail;
  } names[] = {
      {"Cold Harbour, The Docks", "Cold Harbour", "The Docks"},
      {"Night Shift-Warehouse", "Night Shift", "Warehouse"},  // no letter lost
      {"Iron Road - Rail Yard", "Iron Road ", "Rail Yard"},
      {"One\xE3\x80\x81Two", "One", "Two"},
      {"A-B, C", "A-B", "C"},  // the comma comes first
      {"Last Light", "", "Last Light"},
      {"Ends with,", "Ends with", ""},
      {"Ends with, ", "Ends with", ""},
      {"", "", ""},
  };
  for (const auto& c : names) {
    // Both outputs start as "x" so that a splitter which returns early without writing them is
    // caught by the rows that expect empty strings.
    std::string head = "x";
    std::string tail = "x";
    splitMissionName(c.name, head, tail);
    EXPECT_EQ(head, c.head) << c.name;
    EXPECT_EQ(tail, c.tail) << c.name;
  }
  // The cut is at the last colon, so a title may contain one itself: "Rail yard: east: Stop it."
  // splits after "east". Without a colon both parts are empty, unlike a mission name, which then
  // becomes the tail.
  const struct {
    const char* text;
    const char* title;
    const char* body;
  } maps[] = {
      {"Docks: Clear the yard.", "Docks", "Clear the yard."},
      {"Rail yard: east: Stop it.", "Rail yard: east", "Stop it."},
      {"Tower:End", "Tower", "End"},
      {"Tower:", "Tower", ""},
      {"No colon", "", ""},
  };
  for (const auto& c : maps) {
    std::string title = "x";
    std::string body = "x";
    splitMapText(c.text, title, body);
    EXPECT_EQ(title, c.title) << c.text;
    EXPECT_EQ(body, c.body) << c.text;
  }
}

// The mission manager over our campaign data, with its texts and statistics.
class MissionsTest : public MatchTest {
 protected:
  void SetUp() override {
    Con::registerGameCampaignEntries();
    MatchTest::SetUp();
    qvl::MountManager_c* mounts = qvl::MountManager_c::Create();
    // The mounts come before the systems because the statistics and texts below are opened through
    // these paths.
    mounts->Mount("Missions/", &m_missionFiles, true);
    mounts->Mount("Language/", &m_languageFiles, true);
    m_texts = qvl::Localisation_c::Create();
    m_texts->SetBasePath("Language");
    ASSERT_TRUE(m_texts->Init(qvl::LANGUAGE_EN_GB));
    m_statistics = qvl::StatisticsManager_c::Create();
    ASSERT_TRUE(m_statistics->LoadStatistics("Missions/statistics.xml"));
    qvl::FlowSystem_c::Create();
    missions = MissionManager_c::Create();
    // Every test starts from cleared progress. The reset also unlocks dossiers 1 and 2, which is
    // why they turn up in tests that never unlock anything.
    missions->ResetProgress(false);
  }
  void TearDown() override {
    MissionManager_c::Destroy();
    delete static_cast<qvl::EngineSystem_c*>(qvl::FlowSystem_c::GetInstance());
    delete static_cast<qvl::EngineSystem_c*>(m_statistics);
    delete static_cast<qvl::EngineSystem_c*>(m_texts);
    // The mount manager was given the addresses of two members of this fixture, which are
    // destroyed soon after TearDown, so both mounts are removed here.
    qvl::MountManager_c::GetInstance()->Unmount("Language/");
    qvl::MountManager_c::GetInstance()->Unmount("Missions/");
    MatchTest::TearDown();
  }
  HJMission& mission(const char* id) {
    HJMission* found = missions->GetMissionByIdText(id);
    EXPECT_NE(found, nullptr) << id;
    return *found;
  }
  // Progress is keyed by the hash of the id text. The tests below show these bits: 1 for complete,
  // 8 for medal 2 of ordinary play, and 32, 64 and 128 for medals 1, 2 and 3 of any play.
  std::uint8_t bits(const char* id) { return missions->GetFlowProgress().GetMissionBits(qvl::hashString(id)); }
  // Keeps the manager's order, since the mission screen test checks the order as well as the ids.
  std::vector<std::int32_t> shownDossierIds() {
    std::vector<std::int32_t> ids;
    for (const DossierEntry* entry : missions->GetShownDossiers()) ids.push_back(entry->id);
    return ids;
  }

  qvl::Win7FileSystem_c m_missionFiles{VORSK_SOURCE_DIR "/data/Missions"};
  qvl::Win7FileSystem_c m_languageFiles{VORSK_SOURCE_DIR "/data/Language"};
  qvl::Localisation_c* m_texts = nullptr;
  qvl::StatisticsManager_c* m_statistics = nullptr;
  MissionManager_c* missions = nullptr;
};

TEST_F(MissionsTest, OurMissionsReadTheirAttributes) {
  // An assertion that ends the test, because the lookups below make no sense if the mission list
  // failed to load.
  ASSERT_EQ(qvl::FlowSystem_c::GetInstance()->GetMissions().Count(), 5);
  const HJMission& intro = mission("INTRO");
  EXPECT_STREQ(intro.style.Data(), "default");
  EXPECT_EQ(intro.technician, 0);
  const HJMission& m01 = mission("M01");
  EXPECT_STREQ(m01.script.Data(), "MissionM01");
  EXPECT_STREQ(m01.location.Data(), "Docks");
  EXPECT_STREQ(m01.style.Data(), "industrial");
  EXPECT_EQ(m01.technician, 1);
  EXPECT_STREQ(m01.getNameHead().Data(), "Cold Harbour");
  EXPECT_STREQ(m01.getNameTail().Data(), "The Docks");
  EXPECT_STREQ(m01.mapTextTitle.Data(), "Docks");
  EXPECT_STREQ(m01.mapTextBody.Data(), "Clear the crane yard.");
  // Counts the characters of "The Docks" with its space and without a terminator.
  EXPECT_EQ(m01.getNameTail().CharCount(), 9);
  EXPECT_EQ(mission("M02").technician, 2) << "the colour in any case";
  EXPECT_EQ(mission("M02").dossiers.size(), 4u) << "five listed, four kept";
  const HJMission& m03 = mission("M03");
  EXPECT_EQ(m03.technician, 6);
  EXPECT_EQ(m03.collectableItemId, 3u);
  EXPECT_EQ(m03.eventTriggerId, 5u);
  EXPECT_STREQ(m03.mapTextTitle.Data(), "Rail yard: east");
  const HJMission& m04 = mission("M04");
  EXPECT_TRUE(m04.endGame);
  EXPECT_FALSE(m03.endGame);
  EXPECT_EQ(m04.technician, 0) << "a colour outside the list";
  EXPECT_STREQ(m04.getNameHead().Data(), "");
  EXPECT_STREQ(m04.getNameTail().Data(), "Last Light");
}

TEST_F(MissionsTest, TheCurrentMissionGivesItsUnitDelaysAndCountsItsStart) {
  EXPECT_TRUE(missions->GetUnitDelays().empty());
  // The count comes from this hook, which both SetCurrentMission and RestartCurrentMission run.
  // That is why the restart below raises M01's count from 1 to 2.
  missions->SetMissionStartedHook([](HJMission& started) { MissionManager_c::CountMissionStart(started); });
  missions->SetCurrentMission(&mission("M01"));
  const auto& delays = missions->GetUnitDelays();
  ASSERT_EQ(delays.size(), 2u);
  EXPECT_EQ(delays[0].unitId, 5);
  EXPECT_EQ(delays[0].type, 0);
  EXPECT_EQ(delays[0].value, 1.5f);
  EXPECT_EQ(delays[1].unitId, 6);
  EXPECT_EQ(bits("M01"), qvl::FlowProgress_c::kPlaying);
  EXPECT_EQ(m_statistics->GetStatistic(statid::kMissionsStarted), 1.0);
  EXPECT_EQ(m_statistics->GetStatistic(statid::kM01Started), 1.0);
  missions->RestartCurrentMission();
  EXPECT_EQ(m_statistics->GetStatistic(statid::kM01Started), 2.0);
  EXPECT_TRUE(missions->GetIMState().played().empty()) << "no messages loaded yet";

  // The messages and the mission text are loaded by activation, not by becoming current. The
  // restart above therefore had no messages to play, while the next one starts the sequence from
  // its beginning.
  missions->ActivateCurrentMission();
  const HJMission& m01 = mission("M01");
  ASSERT_NE(m01.messages, nullptr);
  ASSERT_NE(m01.lookupMissionText(), nullptr);
  missions->RestartCurrentMission();
  EXPECT_TRUE(missions->GetIMState().isPlayed(0)) << "the instructions count as played";
  EXPECT_TRUE(missions->GetIMState().isPlayed(1)) << "\"Turn 1\" waits for the instructions' event";
  EXPECT_FALSE(missions->GetIMState().isPlayed(2));
  // M01 was never completed, so once its playing bit moves on to M02 no bit is left. Its data
  // stays loaded until M02 is activated.
  missions->SetCurrentMission(&mission("M02"));
  EXPECT_EQ(bits("M01"), 0) << "the playing bit follows the current mission";
  missions->ActivateCurrentMission();
  EXPECT_EQ(m01.messages, nullptr) << "another mission's data unloads";
  EXPECT_EQ(m01.lookupMissionText(), nullptr);
  missions->UnloadMissionData();
  EXPECT_EQ(mission("M02").messages, nullptr);
}

// The last argument of SetMissionComplete marks a replay. A won replay with medal 3 sets bit 128
// alone: no complete bit, no history entry and no place in the completed list.
TEST_F(MissionsTest, AReplaySetsOnlyTheAnyPlayMedal) {
  HJMission& m01 = mission("M01");
  missions->SetMissionComplete(m01, true, 3, true);
  EXPECT_EQ(bits("M01"), 128);
  EXPECT_TRUE(missions->GetFlowProgress().MissionHistory().GetEntries().IsEmpty());
  EXPECT_TRUE(missions->GetCompletedMissionIds().empty());
  EXPECT_EQ(missions->GetMedal(m01, true), 3);
  EXPECT_EQ(missions->GetMedal(m01, false), 0);

  missions->SetCurrentMission(&m01);
  missions->SetMissionComplete(m01, true, 2, false);
  // 1 is complete, 8 is the ordinary medal and 64 the same medal for any play, while 128 remains
  // from the replay. Any-play medals add up rather than replace each other.
  EXPECT_EQ(bits("M01"), 1 | 8 | 64 | 128) << "complete, medal 2 of both plays, the playing bit gone";
  EXPECT_EQ(missions->GetMedal(m01, false), 2);
  EXPECT_EQ(missions->GetCompletedMissionIds(), std::vector<std::uint32_t>{qvl::hashString("M01")});
  missions->SetMissionComplete(m01, true, 0, false);
  EXPECT_EQ(missions->GetCompletedMissionIds().size(), 1u) << "listed once";
  // One of the four counted missions is complete, and 1 / 4 is 25 percent.
  EXPECT_FLOAT_EQ(missions->GetCompletionPercent(), 25.0f) << "INTRO is not counted";
}

// M03 is won first to show that an ordinary win does not end the campaign; only M04 carries the
// endGame attribute. M04 must then be both won and played outside a replay.
TEST_F(MissionsTest, CompletingTheLastMissionOutsideAReplayEndsTheCampaign) {
  missions->SetMissionComplete(mission("M03"), true, 3, false);
  missions->SetMissionComplete(mission("M04"), false, 0, false);
  missions->SetMissionComplete(mission("M04"), true, 2, true);
  EXPECT_FALSE(missions->GetGameEnded()) << "lost, or won in a replay";
  missions->SetMissionComplete(mission("M04"), true, 1, false);
  EXPECT_TRUE(missions->GetGameEnded());
}

TEST_F(MissionsTest, ClearingTheProgressKeepsTheAnyPlayMedalsAndUnlocksTheIntroDossiers) {
  missions->SetMissionComplete(mission("M01"), true, 1, false);
  missions->SetMissionComplete(mission("M02"), true, 3, false);
  missions->GetDossierTable().unlockDossier(5);
  missions->SetGameEnded(true);
  // Goes through the console command, so its registration in SetUp is covered too.
  Con::executef("missions_ClearProgress");
  // The complete bit and the ordinary medal are gone and only the any-play bit for medal 1 is
  // left. Dossier 5, unlocked by hand above, is locked again.
  EXPECT_EQ(bits("M01"), 32);
  EXPECT_EQ(bits("M02"), 128);
  EXPECT_FALSE(missions->GetGameEnded());
  EXPECT_FALSE(missions->IsMissionComplete(mission("M01")));
  EXPECT_EQ(missions->GetDossierTable().unlockedIds, (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(missions->GetCompletionPercent(), 0.0f);
}

TEST_F(MissionsTest, AVersion2BlockRestoresTheEndingAndTheLastSeenMissionOnly) {
  missions->SetMissionComplete(mission("M01"), true, 1, false);
  // Builds an old save by hand: the flow progress first, then the block's version, the ended flag
  // and the hash of the last seen mission, all little-endian. ReadProgress expects them in this
  // order from the start of the stream, hence the seek.
  qvl::StringStream_c bytes;
  ASSERT_TRUE(missions->GetFlowProgress().Save(&bytes));
  qvl::BinaryWriter_c writer(&bytes, qvl::kLittleEndian);
  writer.WriteU32(2);
  writer.WriteBool(true);
  writer.WriteU32(qvl::hashString("M01"));
  bytes.Seek(0, qvl::Stream_c::kSeekStart);
  // Leaves an event in the message state so that the empty list checked below proves that reading
  // clears it.
  missions->GetIMState().signalEvent("turn0");
  ASSERT_TRUE(missions->ReadProgress(&bytes));
  EXPECT_TRUE(missions->GetGameEnded());
  EXPECT_EQ(missions->GetLastSeenMissionId(), qvl::hashString("M01"));
  EXPECT_TRUE(missions->IsMissionComplete(mission("M01")));
  EXPECT_EQ(missions->GetDossierTable().unlockedIds, (std::vector<std::int32_t>{1, 2}))
      << "only the reset's own";
  EXPECT_TRUE(missions->GetIMState().events().empty());
  // M01 counts as complete through its restored bits, yet the completed list is empty: this
  // version does not hold it, and the entry made above was cleared by the reading.
  EXPECT_TRUE(missions->GetCompletedMissionIds().empty());
}

TEST_F(MissionsTest, AMissionLeftPlayingComesBackAsTheCurrentOne) {
  missions->SetCurrentMission(&mission("M03"));
  qvl::StringStream_c bytes;
  ASSERT_TRUE(missions->WriteProgress(&bytes));
  // Without this the last check would pass even if reading restored nothing. The mission is found
  // again by the playing bit that was saved with the progress.
  missions->ClearCurrentMission();
  bytes.Seek(0, qvl::Stream_c::kSeekStart);
  ASSERT_TRUE(missions->ReadProgress(&bytes));
  EXPECT_EQ(missions->GetCurrentMission(), &mission("M03"));
}

TEST_F(MissionsTest, TheNextMissionFollowsAWonMissionWithoutOutro) {
  EXPECT_EQ(missions->FindNextMission(), nullptr) << "nothing finished yet";
  missions->SetMissionComplete(mission("M01"), true, 1, false);
  EXPECT_EQ(missions->FindNextMission(), &mission("M02"));
  missions->SetMissionComplete(mission("M02"), true, 1, false);
  // A won mission with an outro gives no next mission, but it remains the active one.
  EXPECT_EQ(missions->FindNextMission(), nullptr) << "M02 has an outro";
  EXPECT_EQ(missions->GetActiveMission(), &mission("M02"));
}

TEST_F(MissionsTest, TheMissionScreenShowsTheNewestDossiersFirst) {
  missions->LoadMissionScreenData();
  EXPECT_EQ(shownDossierIds(), (std::vector<std::int32_t>{2, 1}));
  EXPECT_EQ(missions->GetChatSequences().size(), 1u) << "INTRO's chat";
  EXPECT_EQ(missions->GetOutroSequence(), nullptr);

  missions->SetMissionComplete(mission("M01"), true, 1, false);
  missions->SetMissionComplete(mission("M02"), true, 1, false);
  // The intro is loaded before the screen data on purpose, to show that loading the screen data
  // frees it. An unknown id, tried at the end, leaves no intro.
  missions->LoadIntro(qvl::hashString("M03"));
  ASSERT_NE(missions->GetIntroSequence(), nullptr);
  missions->LoadMissionScreenData();
  EXPECT_EQ(shownDossierIds(), (std::vector<std::int32_t>{7, 6, 5, 4, 3, 2, 1}));
  EXPECT_EQ(missions->GetChatSequences().size(), 1u);
  EXPECT_EQ(missions->GetTickerLines().size(), 2u);
  EXPECT_NE(missions->GetOutroSequence(), nullptr);
  EXPECT_EQ(missions->GetIntroSequence(), nullptr) << "freed with the screen data";
  missions->LoadIntro(qvl::hashString("nothing"));
  EXPECT_EQ(missions->GetIntroSequence(), nullptr);
}

// A result of 0 means that there is no statistic, either because the mission has no row, as with
// INTRO, or because the column is past the last one, as with 4.
TEST_F(MissionsTest, TheMissionStatisticsTableHasOurMissionsAndTheGivenRows) {
  EXPECT_EQ(MissionManager_c::getMissionStatHash(0xdd003dabu, 0), 0x3986e4d3u);
  EXPECT_EQ(MissionManager_c::getMissionStatHash(0xdd003da8u, 3), 0x14a79832u);
  EXPECT_EQ(MissionManager_c::getMissionStatHash(qvl::hashString("M04"), 1), statid::kM04Won);
  EXPECT_EQ(MissionManager_c::getMissionStatHash(qvl::hashString("INTRO"), 0), 0u);
  EXPECT_EQ(MissionManager_c::getMissionStatHash(qvl::hashString("M01"), 4), 0u);
}

}  // namespace
