/*
 * Checks that the preferences file keeps its values through a save and a load, that files of older
 * versions still load, and that damaged ones are refused. A second description of the format, the
 * list from layout(), writes the fixtures from sampleRecord() and also works out what each version
 * should give back. In the tests load() puts bytes into an in-memory store and runs the real
 * loader, and the result is compared with the sample after normaliseAsRead() has applied the
 * changes that the reader makes. Statistics and mission progress follow the preferences in the
 * same file. The remaining tests cover the states of saving and loading, the conditions that hold
 * a save back, and the cutting of long texts.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/io/BinaryWriter.h"
#include "engine/core/io/StringStream.h"
#include "engine/files/MountManager.h"
#include "engine/files/SaveGame.h"
#include "engine/system/Engine.h"
#include "engine/system/FlowProgress.h"
#include "game/campaign/ConsoleRegistration.h"
#include "game/campaign/PrefsFile.h"
#include "game/campaign/QVLHJSaveGame.h"
#include "game/campaign/SaveProblemMessages.h"
#include "game/campaign/StatisticsManager.h"
#include "game/encounter/SaveSlotCodec.h"
#include "platform/script/ConsoleVariables.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

using W = qvl::BinaryWriter_c;

// The file's layout as a list, written here apart from the program's
// reader: the version each item first appeared in, how it is written and
// the field it fills. The fixtures are what this list writes.
struct Item {
  // An item is in a file when this is at most the file's version. The same test picks what
  // writeFixture writes and what the older-file test expects.
  std::uint32_t since;
  std::function<void(W&, const PrefsRecord&)> write;
  // Copies the one field from the second record to the first, so expected records can be built
  // item by item.
  std::function<void(PrefsRecord&, const PrefsRecord&)> copy;
};

// One length byte, then the bytes without a terminator, so a text can hold 255 bytes at most.
// "text 1" is written as 6 and its six characters.
void writeText(W& w, const std::string& text) {
  w.WriteU8(static_cast<std::uint8_t>(text.size()));
  w.WriteBytes(text.data(), static_cast<std::int32_t>(text.size()));
}

// The field is pasted after "r.", "d." and "s.", so team1Colour[0] works as well as a plain name.
// The writer may be a function or a lambda, which is called on the spot. The lambdas made here
// capture nothing, so a field chosen by a loop index needs an Item written out by hand.
#define ITEM(version, field, how)                                     \
  Item {                                                              \
    version, [](W& w, const PrefsRecord& r) { how(w, r.field); },     \
        [](PrefsRecord& d, const PrefsRecord& s) { d.field = s.field; } \
  }
#define STR(v, f) ITEM(v, f, writeText)
#define FLAG(v, f) ITEM(v, f, [](W& w, bool b) { w.WriteBool(b); })
#define BYTE(v, f) ITEM(v, f, [](W& w, std::uint8_t b) { w.WriteU8(b); })
// Takes signed and unsigned fields alike, and the cast keeps the bits: -3 is written as
// 0xFFFFFFFD.
#define WORD(v, f) ITEM(v, f, [](W& w, auto x) { w.WriteU32(static_cast<std::uint32_t>(x)); })
#define REAL(v, f) ITEM(v, f, [](W& w, float x) { w.WriteFloat(x); })

// The order is that of the file, not of the struct: mapOption1 comes after the flags, and the
// flags of one byte sit between runs of words. A value moved here shifts everything behind it.
void writeSettings(W& w, const SavedMatchSettings& s) {
  for (std::uint32_t x : {s.mapOption2, s.mapOption3, s.flags, s.mapOption1, s.levelWidth,
                          s.levelHeight, s.roomSize, s.deterioration})
    w.WriteU32(x);
  w.WriteBool(s.symmetrical);
  for (std::uint32_t x : {s.rooms, s.doors, s.windows, s.cover, s.randomSeed, s.firstWord})
    w.WriteU32(x);
  for (bool b : {s.firstByte, s.darkMode, s.thirdByte}) w.WriteBool(b);
  for (std::uint32_t x : {s.secondWord, s.baseSpawning, s.aiDifficulty, s.aiStyle}) w.WriteU32(x);
  // The two squads alternate. The sample's {1, 2, 3, 0, 0} and {0, 0, 0, 4, 5} become 1 0 2 0 3 0
  // 0 4 0 5.
  for (std::size_t k = 0; k < 5; ++k) {
    w.WriteU32(s.squad1[k]);
    w.WriteU32(s.squad2[k]);
  }
}

// Preset names have a length of four bytes, unlike the one-byte length of the other texts.
void writeLongText(W& w, const std::string& text) {
  w.WriteU32(static_cast<std::uint32_t>(text.size()));
  w.WriteBytes(text.data(), static_cast<std::int32_t>(text.size()));
}

// There is no count: ten slots are always written, each opened by a flag that says whether a
// preset follows. The sample gives present, absent, present and then seven absent. Squad sizes go
// out unchecked, so the overfull squad reaches the reader as it is.
void writeTeamPresets(W& w, const TeamPresetList& p) {
  for (int i = 0; i < 10; ++i) {
    const SquadPreset* squad = p.at(i);
    w.WriteBool(squad != nullptr);
    if (!squad) continue;
    writeLongText(w, squad->name);
    w.WriteU32(squad->value);
    for (std::uint8_t c : squad->side1) w.WriteU8(c);
    for (std::uint8_t c : squad->side2) w.WriteU8(c);
  }
}

// Ten flagged slots as for the teams, with the symmetry flag between the fourth and the fifth
// number.
void writeMapPresets(W& w, const MapPresetList& p) {
  for (int i = 0; i < 10; ++i) {
    const LevelPreset* level = p.at(i);
    w.WriteBool(level != nullptr);
    if (!level) continue;
    const LevelPreset& l = *level;
    writeLongText(w, l.name);
    for (std::uint32_t x : {l.levelWidth, l.levelHeight, l.roomSizePercentage, l.deteriorationPercentage})
      w.WriteU32(x);
    w.WriteBool(l.symmetrical);
    for (std::uint32_t x : {l.numberOfRoomsPercentage, l.numberOfDoorsPercentage,
                            l.numberOfWindowsPercentage, l.coverPercentage, l.randomSeed})
      w.WriteU32(x);
  }
}

// The order of this list is the order in the file, and it does not follow the versions:
// gameListMerged, from version 17, stands among items of version 1. A new item therefore goes
// where the program writes it, with its own version number. An item in the wrong place garbles
// everything after it.
std::vector<Item> layout() {
  std::vector<Item> items = {
      STR(1, StartupProject), STR(1, t1colour), STR(1, t2colour), STR(1, speccolour),
      STR(1, friendCivColour), STR(1, enemyCivColour), STR(1, defaultdarkStatus),
      STR(1, level3darkStatus), STR(1, darkStatus), STR(1, ignoreGames), STR(1, currentProfile),
      STR(1, profilesList)};
  // Name and settings alternate for each of the 64 slots; they are not two separate blocks.
  for (std::size_t i = 0; i < 64; ++i) {
    items.push_back({1, [i](W& w, const PrefsRecord& r) { writeText(w, r.savedNames[i]); },
                     [i](PrefsRecord& d, const PrefsRecord& s) { d.savedNames[i] = s.savedNames[i]; }});
    items.push_back(
        {1, [i](W& w, const PrefsRecord& r) { writeText(w, r.savedSettings[i]); },
         [i](PrefsRecord& d, const PrefsRecord& s) { d.savedSettings[i] = s.savedSettings[i]; }});
  }
  const std::vector<Item> rest = {
      STR(1, altServerToUse), STR(1, hotseatP1), STR(1, hotseatP2), STR(1, loginUsername),
      STR(1, loginPw),
      FLAG(1, waypointMoveColCheck), FLAG(1, savePassword), FLAG(1, tooltipsDisabled),
      FLAG(1, haventLoggedInBefore), FLAG(1, midSaveEnabled), FLAG(1, useAIProcess),
      FLAG(1, haventShownIGCWarning), FLAG(17, gameListMerged),
      WORD(1, altServerPortToUse), BYTE(2, turnOutcomeAllowance), BYTE(7, tutorialFlags),
      WORD(1, netPort), WORD(1, netRegionMask), WORD(11, eulaAcceptedHash),
      STR(1, audioDriver), FLAG(1, forceMaxDistanceUpdate), FLAG(1, environmentEnabled),
      REAL(1, masterVolume), REAL(1, sfxVolume), REAL(1, musicVolume), REAL(1, menumusicVolume),
      STR(1, master0), STR(1, serverName), STR(1, playerName), WORD(1, serverPort),
      WORD(1, serverMaxPlayers), WORD(1, serverRegionMask), STR(1, screenShotFormat),
      FLAG(1, fullScreen),
      WORD(20, displayWidth), WORD(20, displayHeight), WORD(20, displayRefreshRate),
      FLAG(3, unitIndicators), FLAG(3, hintsBar), FLAG(21, padHints), FLAG(22, reservedFlagB),
      WORD(16, inviteFilter), WORD(20, language),
      REAL(23, team1Colour[0]), REAL(23, team1Colour[1]), REAL(23, team1Colour[2]),
      REAL(23, team2Colour[0]), REAL(23, team2Colour[1]), REAL(23, team2Colour[2]),
      WORD(12, reservedWordA), WORD(12, reservedWordB), WORD(13, secureIntroCount),
      WORD(13, hostageIntroCount), WORD(13, chargeIntroCount), WORD(14, onlinePlanningHintCount),
      STR(1, saveIMString), WORD(1, saveTurn), WORD(1, saveKartboxesCollected1),
      WORD(1, saveKartboxesCollected2), WORD(1, saveKartescapedScore1),
      WORD(1, saveKartescapedScore2), WORD(1, saveKartboxesKilled), WORD(1, saveKartMinIMStage),
      WORD(1, saveKartcurrentIdSeed), FLAG(1, saveHasSave), FLAG(1, saveKartFriendlyDied),
      FLAG(1, saveKartenemyDied),
      ITEM(15, skirmishSettings, writeSettings), ITEM(15, customGameSettings, writeSettings),
      Item{4, [](W& w, const PrefsRecord& r) { writeTeamPresets(w, r.teamPresets); },
           [](PrefsRecord& d, const PrefsRecord& s) { d.teamPresets = s.teamPresets; }},
      Item{9, [](W& w, const PrefsRecord& r) { writeMapPresets(w, r.mapPresets); },
           [](PrefsRecord& d, const PrefsRecord& s) { d.mapPresets = s.mapPresets; }},
  };
  items.insert(items.end(), rest.begin(), rest.end());
  return items;
}

// The statistic that SetUp registers with the initial value 3. The fixtures store 42 for it, so a
// loaded value and an untouched one can be told apart.
constexpr std::uint32_t kPlayed = 0x51A7u;

// Every field away from its default, in the profile the tests run as.
PrefsRecord sampleRecord() {
  PrefsRecord r;
  // One counter runs through the texts and the numbers, so that two swapped fields show up. The 21
  // texts end at "text 21", the first signed number is 1022 and the first unsigned one is 2037.
  // loginPw is left out and stays empty, because the program does not write it.
  int n = 0;
  for (std::string* s :
       {&r.StartupProject, &r.t1colour, &r.t2colour, &r.speccolour, &r.friendCivColour,
        &r.enemyCivColour, &r.defaultdarkStatus, &r.level3darkStatus, &r.darkStatus,
        &r.ignoreGames, &r.profilesList, &r.altServerToUse, &r.hotseatP1, &r.hotseatP2,
        &r.loginUsername, &r.audioDriver, &r.master0, &r.serverName, &r.playerName,
        &r.screenShotFormat, &r.saveIMString})
    *s = "text " + std::to_string(++n);
  // Must be the profile that the tests run under. A file of another profile is answered with
  // defaults, and the comparisons would fail.
  r.currentProfile = "Default";
  for (int i = 0; i < 64; ++i) {
    r.savedNames[i] = "slot " + std::to_string(i);
    r.savedSettings[i] = "settings " + std::to_string(i);
  }
  // Flipping works whichever way each default stands, and keeps working if a default changes.
  for (bool* b : {&r.waypointMoveColCheck, &r.savePassword, &r.tooltipsDisabled,
                  &r.haventLoggedInBefore, &r.midSaveEnabled, &r.useAIProcess,
                  &r.haventShownIGCWarning, &r.gameListMerged, &r.forceMaxDistanceUpdate,
                  &r.environmentEnabled, &r.fullScreen, &r.unitIndicators, &r.hintsBar,
                  &r.padHints, &r.reservedFlagB, &r.saveHasSave, &r.saveKartFriendlyDied,
                  &r.saveKartenemyDied})
    *b = !*b;
  for (std::int32_t* x : {&r.altServerPortToUse, &r.netPort, &r.netRegionMask, &r.eulaAcceptedHash,
                          &r.serverPort, &r.serverMaxPlayers, &r.serverRegionMask, &r.saveTurn,
                          &r.saveKartboxesCollected1, &r.saveKartboxesCollected2,
                          &r.saveKartescapedScore1, &r.saveKartescapedScore2,
                          &r.saveKartboxesKilled, &r.saveKartMinIMStage, &r.saveKartcurrentIdSeed})
    *x = 1000 + ++n;
  // Replaces the counted value with one that has its top bit set, to show that all 32 bits survive
  // the signed field. The -3 below does the same for a negative number.
  r.eulaAcceptedHash = static_cast<std::int32_t>(0xDEADBEEFu);
  r.saveKartMinIMStage = -3;
  for (std::uint32_t* x : {&r.displayWidth, &r.displayHeight, &r.displayRefreshRate,
                           &r.reservedWordA, &r.reservedWordB, &r.hostageIntroCount,
                           &r.secureIntroCount, &r.chargeIntroCount, &r.onlinePlanningHintCount})
    *x = 2000 + ++n;
  r.inviteFilter = PrefsRecord::kFromNobody;
  r.language = 3;
  r.turnOutcomeAllowance = 2;
  r.tutorialFlags = 5;
  r.masterVolume = 0.25f;
  r.sfxVolume = 0.5f;
  r.musicVolume = 0.125f;
  r.menumusicVolume = 0.75f;
  r.team1Colour = {0.5f, 0.25f, 0.125f, 1.0f};
  r.team2Colour = {0.75f, 0.5f, 0.0625f, 1.0f};
  SavedMatchSettings s;
  s.mapOption1 = 1;
  s.mapOption2 = 2;
  s.mapOption3 = 3;
  s.flags = 0x21;  // read back with 16 set as well
  s.levelWidth = 1200;
  s.randomSeed = 77;
  s.symmetrical = true;
  s.firstWord = 4;
  s.darkMode = true;
  s.secondWord = 15;
  s.aiStyle = 2;
  s.squad1 = {1, 2, 3, 0, 0};
  s.squad2 = {0, 0, 0, 4, 5};
  r.skirmishSettings = s;
  // Only this word differs between the two blocks, 4 in one and 2 in the other, which is enough to
  // notice if they are read in the wrong order.
  s.firstWord = 2;
  r.customGameSettings = s;
  // Slot 1 has no name: absent. The second squad of slot 2 holds too many.
  r.teamPresets = {{"Assault", 7, {2, 1, 1, 0, 1}, {1, 1, 1, 1, 1}},
                      {"", 1, {3, 0, 0, 0, 0}, {}},
                      {"Heavy", 9, {1, 0, 0, 0, 0}, {9, 9, 9, 9, 9}}};
  LevelPreset wide;
  wide.name = "Wide";
  wide.levelWidth = 1600;
  wide.symmetrical = true;
  wide.randomSeed = 123456;
  r.mapPresets = {wide};
  return r;
}

// What reading the sample back gives: the flag of the random opponent
// set, the overfull squad cut to ten, the nameless slot empty.
void normaliseAsRead(PrefsRecord& r) {
  // The sample's 0x21 becomes 0x31.
  r.skirmishSettings.flags |= SavedMatchSettings::kRandomOpponent;
  r.customGameSettings.flags |= SavedMatchSettings::kRandomOpponent;
  // The file holds three colour channels per team, so the fourth cannot come from it and is 1
  // after a load.
  r.team1Colour[3] = r.team2Colour[3] = 1.0f;
  TeamPresetList squads;
  for (int i = 0; i < static_cast<int>(r.teamPresets.slots().size()); ++i) {
    SquadPreset squad = r.teamPresets.slots()[static_cast<std::size_t>(i)];
    // Clears the whole slot, not just the name: the value 1 and the squad of three in the sample's
    // second slot are lost as well.
    if (squad.name.empty()) squad = SquadPreset();
    for (auto* side : {&squad.side1, &squad.side2}) {
      int total = 0;
      for (std::uint8_t& c : *side) {
        // Each entry may take only what is left of ten, from the first entry on. For {9, 9, 9, 9,
        // 9} the first takes 9, the second takes 1 and the others 0, which gives {9, 1, 0, 0, 0}.
        // Each side has its own ten.
        c = static_cast<std::uint8_t>(std::min(10 - total, static_cast<int>(c)));
        total += c;
      }
    }
    squads.set(i, squad);
  }
  r.teamPresets = squads;
}

// The bytes a file of the version holds, before compression: the layout,
// then (from version 8) a statistics block with one value, and an empty
// mission progress block of version 6.
std::string writeFixture(std::uint32_t version) {
  qvl::StringStream_c out;
  W w(&out, qvl::kLittleEndian);
  // The version comes first and is not part of the layout list, since it decides which items
  // follow.
  w.WriteU32(version);
  const PrefsRecord sample = sampleRecord();
  for (const Item& item : layout()) {
    if (item.since <= version) item.write(w, sample);
  }
  // The block is a count, then an id and a double for each statistic. Older fixtures have nothing
  // here, not even a zero count.
  if (version >= 8) {
    w.WriteU32(1);
    w.WriteU32(kPlayed);
    w.WriteDouble(42.0);
  }
  // Written for every version of the file. The mission block has a version number of its own,
  // which stays 6 whatever the file's version is.
  qvl::FlowProgress_c().Save(&out);
  w.WriteU32(6);
  w.WriteBool(true);
  w.WriteU32(0x1234);
  w.WriteU8(0);
  w.WriteU8(0);
  for (int i = 0; i < 3; ++i) w.WriteU32(0);
  w.WriteU32(640);
  // The size is passed because the bytes contain zeros, at which a plain C string would end.
  return std::string(reinterpret_cast<const char*>(out.GetData()), static_cast<std::size_t>(out.GetSize()));
}

// Several neighbours lie on either side of a change: 7 and 8 around the statistics, 13 and 15
// around the match settings, 22 and 23 around the team colours. Each number needs its file in the
// fixtures folder.
const std::uint32_t kFixtureVersions[] = {1, 2, 7, 8, 13, 15, 20, 22, 23};

std::string fixturePath(std::uint32_t version) {
  return std::string(VORSK_SOURCE_DIR "/tests/fixtures/prefs/prefs_v") + std::to_string(version) +
         ".bin";
}

// Binary mode keeps line-end bytes as they are. A file that cannot be opened gives an empty
// string, not an error.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An engine whose clock stands at 0. It is needed only to hold the quit flag in the test of
// held-back saves.
class TestEngine : public qvl::Engine_c {
 public:
  std::uint32_t GetTickCountMs() override { return 0; }
};

class PrefsFileTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    Con::registerGameCampaignEntries();
    qvl::MountManager_c::Create();
    store = qvl::SaveGameWin32_c::Create();
    ASSERT_EQ(store->SetFolder("memory:prefsfile"), qvl::SAVEGAME_OK);
    statistics = qvl::StatisticsManager_c::Create();
    statistics->AddStatistic(kPlayed, "Played", 3.0);
    prefs = QVLHJSaveGame_c::Create();
    // Each test begins without a stored file, whatever an earlier one left in the store.
    store->Remove(prefs->PrefsDescriptor());
    scriptSaveProblemAnswers({});
  }
  void TearDown() override {
    QVLHJSaveGame_c::Destroy();
    delete static_cast<qvl::EngineSystem_c*>(statistics);
    MatchTest::TearDown();
  }

  // Stores the bytes as the store keeps the file, then loads and applies it.
  void load(const std::string& bytes, bool pack = true) {
    std::vector<std::uint8_t> slot;
    if (pack) {
      ASSERT_TRUE(packSaveSlot(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), slot));
    } else {
      slot.assign(bytes.begin(), bytes.end());
    }
    ASSERT_EQ(store->Write(prefs->PrefsDescriptor(), slot.data(), static_cast<std::int32_t>(slot.size())),
              qvl::SAVEGAME_OK);
    prefs->LoadPrefsFile(nullptr);
    prefs->FinishPendingStep();
  }
  // Steps the save states headless until they settle.
  void settle() {
    // The limit of 20 steps turns a state machine that never settles into a failed check instead
    // of an endless loop.
    for (int i = 0; i < 20 && prefs->NeedsStep(); ++i) prefs->Step();
  }

  qvl::SaveGame_c* store = nullptr;
  qvl::StatisticsManager_c* statistics = nullptr;
  QVLHJSaveGame_c* prefs = nullptr;
};

TEST_F(PrefsFileTest, EveryFieldComesBackFromAVersion23File) {
  PrefsRecord sample = sampleRecord();
  sample.loginPw = "secret";
  prefs->Prefs() = sample;
  statistics->SetStatistic(kPlayed, 11.0);
  prefs->SavePrefsFile(false);
  EXPECT_EQ(prefs->StateManager().GetPendingState(), SaveStateManager_c::kIdle);
  settle();
  // The record and the statistics are wiped between saving and loading, so whatever matches
  // afterwards must have come from the file.
  prefs->ResetToDefaults();
  statistics->ResetValues();
  prefs->LoadPrefsFile(nullptr);
  prefs->FinishPendingStep();
  EXPECT_EQ(prefs->StateManager().GetState(), SaveStateManager_c::kIdle);
  PrefsRecord expected = sampleRecord();
  normaliseAsRead(expected);
  EXPECT_EQ(prefs->Prefs(), expected) << "loginPw is never written";
  EXPECT_EQ(prefs->Prefs().teamPresets.at(2)->side2, (std::array<std::uint8_t, 5>{9, 1, 0, 0, 0}));
  EXPECT_EQ(prefs->Prefs().teamPresets.slots()[1], SquadPreset()) << "an empty-named slot is absent";
  EXPECT_EQ(statistics->GetStatistic(kPlayed), 11.0);
  EXPECT_STREQ(Con::getVariable("pref::StartupProject"), "text 1") << "the variables are the fields";
  EXPECT_EQ(Con::getIntVariable("pref::saveKartMinIMStage"), -3);
}

TEST_F(PrefsFileTest, ThePasswordNeverReachesTheFile) {
  prefs->Prefs().loginPw = "hunter2-secret";
  qvl::StringStream_c bytes;
  ASSERT_TRUE(prefs->SerialisePrefs(bytes));
  const std::string written(reinterpret_cast<const char*>(bytes.GetData()),
                            static_cast<std::size_t>(bytes.GetSize()));
  // The stream holds the bytes as they are before packing, so a plain search would find the text.
  // Looking for only the first part also catches a shortened copy.
  EXPECT_EQ(written.find("hunter2"), std::string::npos);
  EXPECT_EQ(prefs->Prefs().loginPw, "hunter2-secret") << "the value lives until the next load";
}

TEST_F(PrefsFileTest, TheFixturesAreWhatTheLayoutListWrites) {
  const bool rewrite = std::getenv("VORSK_WRITE_FIXTURES") != nullptr;
  for (std::uint32_t version : kFixtureVersions) {
    const std::string bytes = writeFixture(version);
    // The temporary stream is closed at the end of this statement, so the next line reads the
    // complete file. With the variable set the check compares the new files with their own source;
    // only a run without it tests the files already there.
    if (rewrite) std::ofstream(fixturePath(version), std::ios::binary) << bytes;
    EXPECT_EQ(readFile(fixturePath(version)), bytes) << "version " << version;
  }
}

// Each older file sets what it holds and leaves every later item at its
// default: its presets, statistics and settings only from their versions on.
TEST_F(PrefsFileTest, AnOlderFileGivesTheDefaultsForEveryLaterItem) {
  PrefsRecord sample = sampleRecord();
  normaliseAsRead(sample);
  for (std::uint32_t version : kFixtureVersions) {
    prefs->ResetToDefaults();
    statistics->ResetValues();
    PrefsRecord expected = prefs->Prefs();
    // Loading an older file leaves both preset lists empty, whatever ResetToDefaults put in them.
    // Versions 1 and 2 have no team presets, and versions up to 8 have no map presets.
    expected.teamPresets = TeamPresetList();
    expected.mapPresets = MapPresetList();
    for (const Item& item : layout()) {
      if (item.since <= version) item.copy(expected, sample);
    }
    // The fixtures are kept unpacked, so load() packs them first as the store expects.
    load(readFile(fixturePath(version)));
    ASSERT_EQ(prefs->StateManager().GetState(), SaveStateManager_c::kIdle) << version;
    EXPECT_EQ(prefs->Prefs(), expected) << "version " << version;
    EXPECT_EQ(statistics->GetStatistic(kPlayed), version >= 8 ? 42.0 : 3.0) << version;
    const SavedMatchSettings defaults;
    EXPECT_EQ(prefs->Prefs().skirmishSettings.levelWidth, version >= 15 ? 1200u : defaults.levelWidth);
    const float alpha1 = prefs->Prefs().team1Colour[3];
    EXPECT_EQ(alpha1, 1.0f);
    EXPECT_EQ(prefs->Prefs().team1Colour[0], version >= 23 ? 0.5f : 0.341f) << version;
  }
}

TEST_F(PrefsFileTest, AnotherProfilesFileGivesDefaultsAndInitialStatistics) {
  std::string bytes = readFile(fixturePath(23));
  ASSERT_FALSE(bytes.empty());
  // Moved away from 3 so that the last check shows a return to the initial value.
  statistics->SetStatistic(kPlayed, 8.0);
  PrefsRecord other = sampleRecord();
  prefs->Prefs() = other;
  prefs->Prefs().currentProfile = "Default";
  // The same file under a profile of another name.
  const std::size_t at = bytes.find("Default");
  ASSERT_NE(at, std::string::npos);
  // Both names have seven letters, so the length byte before the name stays right and nothing
  // behind it moves.
  bytes.replace(at, 7, "Someone");
  load(bytes);
  EXPECT_EQ(prefs->StateManager().GetState(), SaveStateManager_c::kIdle);
  EXPECT_EQ(prefs->Prefs().StartupProject, "Vorsk");
  EXPECT_EQ(prefs->Prefs().currentProfile, "Default");
  EXPECT_TRUE(prefs->Prefs().teamPresets.empty());
  EXPECT_EQ(statistics->GetStatistic(kPlayed), 3.0);
}

TEST_F(PrefsFileTest, ADamagedFileFailsTheLoadAndTheStoredFileIsKept) {
  const std::string whole = readFile(fixturePath(23));
  std::string future = whole;
  // The version is little-endian and comes first, so changing the first byte turns 23 into 24.
  future[0] = 24;
  std::vector<std::uint8_t> lyingSize;
  ASSERT_TRUE(packSaveSlot(reinterpret_cast<const std::uint8_t*>(whole.data()), whole.size(), lyingSize));
  // Changes the size stored at the front of the packed slot, so it no longer agrees with the data
  // behind it. This case goes in unpacked by load(), since it is packed already.
  lyingSize[0] ^= 0x10;
  struct Case {
    const char* what;
    std::string bytes;
    bool pack;
  } cases[] = {{"truncated", whole.substr(0, whole.size() / 2), true},
               {"cut near its end", whole.substr(0, whole.size() - 60), true},
               {"version 24", future, true},
               {"lying size", std::string(lyingSize.begin(), lyingSize.end()), false},
               {"not compressed", "plain bytes", false}};
  for (const Case& c : cases) {
    prefs->ResetToDefaults();
    // Marks the record in memory. A load that fails half way must leave it as it was, not partly
    // filled from the file.
    prefs->Prefs().hotseatP1 = "kept";
    load(c.bytes, c.pack);
    EXPECT_EQ(prefs->StateManager().GetState(), SaveStateManager_c::kLoadFailed) << c.what;
    EXPECT_EQ(prefs->Prefs().hotseatP1, "kept") << c.what;
    // The failed state is checked first because these steps leave it: the save problems are asked
    // about and the states return to idle.
    settle();
    EXPECT_EQ(prefs->StateManager().GetState(), SaveStateManager_c::kIdle) << c.what;
    EXPECT_EQ(takeAskedSaveProblems(), (std::vector<int>{3, 5, 7})) << c.what;
    EXPECT_TRUE(store->Exists(prefs->PrefsDescriptor())) << c.what;
  }
}

// With no file in the store, the load goes on to write the first one itself. The initial-save flag
// is cleared once that write has succeeded.
TEST_F(PrefsFileTest, AFileWithNoDataIsCreatedByTheInitialSave) {
  prefs->LoadPrefsFile(nullptr);
  prefs->FinishPendingStep();
  EXPECT_TRUE(store->Exists(prefs->PrefsDescriptor()));
  EXPECT_FALSE(prefs->StateManager().m_initialSave) << "the initial save succeeded";
  settle();
  EXPECT_EQ(prefs->StateManager().GetState(), SaveStateManager_c::kIdle);
}

TEST_F(PrefsFileTest, NothingIsSavedWhileQuittingOrReplayingACompletedMission) {
  manager->missionReplay = true;
  prefs->SavePrefsFile(false);
  EXPECT_FALSE(store->Exists(prefs->PrefsDescriptor()));
  // Cleared so that the next check depends on the quit flag alone.
  manager->missionReplay = false;
  {
    // The engine lives only in this block, so its quit flag is gone before the console saves
    // below.
    TestEngine engine;
    engine.SetQuit(true);
    prefs->SavePrefsFile(false);
    EXPECT_FALSE(store->Exists(prefs->PrefsDescriptor()));
  }
  Con::executef("savegame_Save");
  EXPECT_FALSE(store->Exists(prefs->PrefsDescriptor())) << "the deferred-save flag is clear";
  // The console command saves only while this flag is set, unlike SavePrefsFile, which does not
  // need it.
  manager->deferredSaveFlag = true;
  Con::executef("savegame_Save");
  EXPECT_TRUE(store->Exists(prefs->PrefsDescriptor()));
}

// The limit is what one length byte can count. After 254 letters the three-byte euro sign would
// end at byte 257, so it is dropped whole and 254 remain; after 253 it would end at 256 and is
// dropped too. After 252 it ends exactly at 255 and stays.
TEST(PrefsStrings, ALongTextIsCutAtACharacterBoundaryAtOrBelow255Bytes) {
  const std::string euro = "\xE2\x82\xAC";
  struct Case {
    std::string text;
    std::size_t length;
  } cases[] = {{std::string(300, 'a'), 255},
               {std::string(254, 'a') + euro + std::string(43, 'b'), 254},
               {std::string(253, 'a') + euro + "b", 253},
               {std::string(252, 'a') + euro + "bb", 255},
               {"short", 5}};
  for (const Case& c : cases) EXPECT_EQ(prefsStringLength(c.text), c.length) << c.text.size();
}

}  // namespace
