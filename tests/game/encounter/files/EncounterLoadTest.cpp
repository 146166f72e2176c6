/*
 * Checks encounters at the level of paths: loading plain files and turn archives, merging two
 * turns into the next one, saving to a store slot and rewriting files from the console. The
 * fixture defines script functions that the loader calls for an archive; they copy their arguments
 * into global variables, which the tests read back, and $bidAnswer decides whether the turns are
 * merged or go to bidding. turnOf builds turns whose numbers depend on the side, so a result shows
 * which turn it came from.
 */
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/core/io/StringStream.h"
#include "engine/files/MountManager.h"
#include "engine/files/SaveGame.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/EncounterSource.h"
#include "game/encounter/Trigger.h"
#include "game/match/MatchSettings.h"
#include "game/sim/TurnFileMerge.h"
#include "platform/script/Console.h"
#include "platform/script/ConsoleVariables.h"
#include "platform/script/ScriptInterpreter.h"
#include "tests/engine/files/TarFixture.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

// Encounter bytes contain zeros, so the string is built with an explicit length; taken as a C
// string it would stop at the first one.
std::string bytesOf(const Encounter& encounter) {
  qvl::StringStream_c stream;
  EXPECT_TRUE(encounter.writeToStream(stream));
  return std::string(reinterpret_cast<const char*>(stream.GetData()),
                     static_cast<std::size_t>(stream.GetSize()));
}

bool saveBytes(const char* path, const std::string& bytes) {
  return saveEncounterBytes(path, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                            static_cast<std::int32_t>(bytes.size()), false);
}

// A side's turn: one trigger of its own, one of no side, a wall and a room.
std::string turnOf(int side, float turnStart, const char* name) {
  // Side 1 gives seed 101, trigger x 10 and room x 1; side 2 gives 102, 20 and 2. The expected
  // values in the tests below rest on these.
  Encounter encounter;
  encounter.name = StringTable::insert(name);
  encounter.turnStartTime = turnStart;
  encounter.turnLength = 4992.0f;
  encounter.randomSeed = 100 + side;
  auto* own = new Trigger(StringTable::insert(side == 1 ? "move1" : "move2"), true);
  own->team = side;
  own->setRect({static_cast<float>(side * 10), 0, 5, 5});
  encounter.addTrigger(own);
  encounter.addTrigger(new Trigger(StringTable::insert(side == 1 ? "gameZone" : "start2"), true));
  encounter.addRoom(static_cast<float>(side), 0, 10, 10);
  return bytesOf(encounter);
}

// Builds 29 fields separated by tabs. The scripts receive field 7 as the mode, field 5 (here 3) as
// the number and field 0 (here 42) as the game; the remaining fields are filler.
std::string header(const std::string& field7) {
  std::string text = "42";
  for (int i = 1; i < 29; ++i) text += "\t" + std::string(i == 5 ? "3" : i == 7 ? field7 : "x");
  return text;
}

// Needs the interpreter running before the script functions are evaluated, and those defined
// before a turn archive is loaded. Tests set $bidAnswer first, as needsProcessBidding returns it
// unchanged.
class EncounterLoadTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    qvl::MountManager_c::Create();
    script::InitInterpreter();
    // getTriggerByName gives the trigger's rect as text, such as "20 0 5 5", or nothing if there
    // is no such trigger, so the recorded strings show which turn an encounter holds.
    ASSERT_TRUE(script::Evaluate(
        "function needsProcessBidding(%mode, %n) { $bidAsked = %mode @ \"/\" @ "
        "%n; return $bidAnswer; }"
        "function endOfTurnCollation(%mode, %id, %n) {"
        "  $collated = %mode SPC %n SPC %id.getTriggerByName(\"move2\"); }"
        "function processBiddingTurn(%mode, %n, %game, %a, %b, %c) {"
        "  $bid = %mode SPC %n SPC %game;"
        "  $bidTurns = %a.getTriggerByName(\"move1\") SPC %b.getTriggerByName(\"move2\");"
        "  $bidLoaded = %c.getTriggerByName(\"move2\") @ \"|\" @"
        "    %c.getTriggerByName(\"move1\"); }",
        "bidding.cs"));
  }
  std::string load(const char* path, Encounter& encounter) {
    std::string error;
    EXPECT_TRUE(encounter.load(path, false, false, true, &error)) << error;
    return error;
  }
};

TEST_F(EncounterLoadTest, APlainFileLoadsAndGivesItsNameAsHeader) {
  ASSERT_TRUE(saveBytes("enc/plain.enc", turnOf(1, 0, "Docks")));
  Encounter encounter;
  load("enc/plain.enc", encounter);
  EXPECT_STREQ(encounter.name, "Docks");
  EXPECT_STREQ(Encounter::readHeader("enc/plain.enc"), "Docks");
  // A file that is not there gives an empty string, not a null pointer.
  EXPECT_STREQ(Encounter::readHeader("enc/none.enc"), "");
  Encounter missing;
  std::string error;
  EXPECT_FALSE(missing.load("enc/none.enc", false, false, true, &error));
  EXPECT_EQ(error, "enc/none.enc: cannot be opened");
}

TEST_F(EncounterLoadTest, ATurnArchiveMergesUnlessTheScriptsAskForExactlyOne) {
  const std::string archive = qvl::test::tarMember("a.enc", turnOf(1, 5000, "a")) +
                              qvl::test::tarMember("b.enc", turnOf(2, 10000, "b")) +
                              qvl::test::tarMember("Header.txt", header("Charge")) +
                              qvl::test::tarEnd();
  ASSERT_TRUE(saveBytes("enc/turn.tar", archive));
  // The answer is compared as text: "1 " and "true" count as no, and only the exact string "1"
  // further down leads to bidding.
  for (const char* answer : {"0", "1 ", "true", ""}) {
    Con::setVariable("$bidAnswer", answer);
    Encounter merged;
    load("enc/turn.tar", merged);
    EXPECT_EQ(std::string(Con::getVariable("$bidAsked")), "Charge/3");
    EXPECT_EQ(std::string(merged.name), header("Charge"))
        << "the merged turn is named by the header";
    // The second turn's start, the later of the two, plus one turn length: 10000 + 4992.
    EXPECT_EQ(merged.turnStartTime, 14992.0f) << "a loaded archive's turns are collated";
    // move1 and gameZone from the first turn and move2 from the second; the second turn's start2,
    // which has no side, is dropped.
    ASSERT_EQ(merged.getTriggers().size(), 3u) << answer;
    EXPECT_STREQ(merged.getTriggers()[2]->name, "move2");
  }
  EXPECT_EQ(std::string(Con::getVariable("$collated")), "Charge 3 20 0 5 5")
      << "the scripts see the merged turn";

  Con::setVariable("$bidAnswer", "1");
  Encounter bidding;
  load("enc/turn.tar", bidding);
  EXPECT_EQ(std::string(Con::getVariable("$bid")), "Charge 3 42");
  EXPECT_EQ(std::string(Con::getVariable("$bidTurns")), "10 0 5 5 20 0 5 5")
      << "both turns reach the scripts";
  EXPECT_EQ(std::string(Con::getVariable("$bidLoaded")), "|10 0 5 5")
      << "the load holds the first turn";
  // Nothing was merged: these are the first turn's own move1 and gameZone.
  ASSERT_EQ(bidding.getTriggers().size(), 2u);
  EXPECT_EQ(manager->getGameZone(), nullptr) << "the turns were read as side encounters";
}

TEST_F(EncounterLoadTest, ArchivesOfTwoOrFourMembersAreReadAsPlainFiles) {
  const std::string member = qvl::test::tarMember("a.enc", turnOf(1, 0, "a"));
  // One archive lacks the header and the other has a member too many; only exactly three members
  // make a turn archive.
  for (const std::string& archive :
       {member + member + qvl::test::tarEnd(),
        member + member + qvl::test::tarMember("Header.txt", "h") + member + qvl::test::tarEnd()}) {
    ASSERT_TRUE(saveBytes("enc/odd.tar", archive));
    Encounter encounter;
    std::string error;
    EXPECT_FALSE(encounter.load("enc/odd.tar", false, false, true, &error))
        << "tar bytes are no encounter";
    // A tar member starts with its file name, so the reader takes the letters "a.en" for the
    // version word.
    EXPECT_NE(error.find("unknown format version"), std::string::npos) << error;
  }
}

TEST_F(EncounterLoadTest, ALongHeaderIsCutOnlyForTheHeaderQuery) {
  const std::string text = header(std::string(600, 'h'));
  ASSERT_GT(text.size(), 600u);
  const std::string archive = qvl::test::tarMember("a.enc", turnOf(1, 0, "a")) +
                              qvl::test::tarMember("b.enc", turnOf(2, 0, "b")) +
                              qvl::test::tarMember("Header.txt", text) + qvl::test::tarEnd();
  ASSERT_TRUE(saveBytes("enc/long.tar", archive));
  // Field 7 starts at character 15 and runs to 614, so this cut and the one at 255 both fall
  // inside it. Had the fields been taken from cut text, the scripts would have seen 496 or 240
  // letters and not 600.
  EXPECT_EQ(std::string(Encounter::readHeader("enc/long.tar")), text.substr(0, 511));
  Con::setVariable("$bidAnswer", "0");
  Encounter merged;
  load("enc/long.tar", merged);
  EXPECT_EQ(std::string(merged.name), text.substr(0, 255))
      << "the name keeps what a short string holds";
  EXPECT_EQ(std::string(Con::getVariable("$bidAsked")), std::string(600, 'h') + "/3")
      << "all 600 reached the scripts";
}

TEST_F(EncounterLoadTest, CollatingMovesTheTurnOnByWholeTicksAndKeepsTheSetUp) {
  ASSERT_TRUE(saveBytes("enc/t1.enc", turnOf(1, 5000, "one")));
  ASSERT_TRUE(saveBytes("enc/t2.enc", turnOf(2, 10000, "two")));
  std::string error;
  ASSERT_TRUE(mergeTurnFiles("enc/t1.enc", "enc/t2.enc", "enc/next.enc", nullptr, true, 1, &error))
      << error;
  Encounter next;
  load("enc/next.enc", next);
  EXPECT_EQ(next.turnStartTime, 14992.0f);
  EXPECT_EQ(next.turnLength, 4992.0f);
  // The seed is the first turn's (100 + 1), while the new start time builds on the second turn's.
  EXPECT_EQ(next.randomSeed, 101);
  ASSERT_EQ(next.getTriggers().size(), 3u);
  EXPECT_STREQ(next.getTriggers()[0]->name, "move1");
  EXPECT_STREQ(next.getTriggers()[1]->name, "gameZone");
  EXPECT_STREQ(next.getTriggers()[2]->name, "move2");
  ASSERT_EQ(next.getRooms().size(), 1u) << "the first turn's rooms stay";
  EXPECT_EQ(next.getRooms()[0].x, 1.0f);
  EXPECT_EQ(manager->getGameZone(), nullptr) << "merging touches no live zone";
  // The first entry is the function's name and the count of 4 includes it. The array is a
  // temporary that lives until the whole expression ends, so data() stays valid during the call.
  EXPECT_STREQ(Con::execute(4, std::array<const char*, 4>{"collateTurnFiles", "enc/t1.enc",
                                                          "enc/t2.enc", "enc/next2.enc"}
                                   .data()),
               "1");
}

TEST_F(EncounterLoadTest, AMergeWithABadInputFailsAndWritesNothing) {
  ASSERT_TRUE(saveBytes("enc/good.enc", turnOf(1, 0, "good")));
  ASSERT_TRUE(saveBytes("enc/bad.enc", "\x12\0\0\0garbage"));
  std::string error;
  // Once the second input is bad and once the first is missing, so either side alone is enough to
  // stop the merge.
  EXPECT_FALSE(
      mergeTurnFiles("enc/good.enc", "enc/bad.enc", "enc/out.enc", nullptr, true, 1, &error));
  EXPECT_FALSE(
      mergeTurnFiles("enc/missing.enc", "enc/good.enc", "enc/out.enc", nullptr, true, 1, &error));
  // Looked up after both failures: the output must not exist, not even in part.
  EXPECT_EQ(Encounter::loadFrom("enc/out.enc"), nullptr);
  EXPECT_STREQ(Con::execute(4, std::array<const char*, 4>{"collateTurnFiles", "enc/good.enc",
                                                          "enc/bad.enc", "enc/out.enc"}
                                   .data()),
               "0");
}

TEST_F(EncounterLoadTest, AStoreSlotRoundTrip) {
  qvl::SaveGame_c* store = qvl::SaveGameWin32_c::Create();
  // The folder must be set before the first path under savegame/ is used, as those paths go to
  // this store.
  ASSERT_EQ(store->SetFolder("memory:loadtest"), qvl::SAVEGAME_OK);
  Encounter encounter;
  // Uses enc/plain.enc if it is already there and saves it otherwise, so the test works alone as
  // well as after the one that writes this file.
  ASSERT_TRUE(encounter.load("enc/plain.enc", false, false, true) ||
              saveBytes("enc/plain.enc", turnOf(1, 0, "Docks")));
  Encounter source;
  load("enc/plain.enc", source);
  ASSERT_TRUE(source.saveTo("savegame/slot.enc", true));
  Encounter back;
  load("savegame/slot.enc", back);
  EXPECT_EQ(bytesOf(back), bytesOf(source));
  ASSERT_TRUE(source.saveTo("other/slot.enc", true)) << "a path without savegame/ goes to memory";
  Encounter fromMemory;
  load("other/slot.enc", fromMemory);
  EXPECT_EQ(bytesOf(fromMemory), bytesOf(source));
}

}  // namespace

// Rewriting a file under its own name (the header, or a copy named as the
// file is) gives back its bytes: the file's commands, turn records and theme,
// not the live match's.
TEST_F(EncounterLoadTest, ARewriteUnderTheSameNameKeepsTheFilesBytes) {
  std::ifstream in(VORSK_SOURCE_DIR "/tests/fixtures/encounter/full.enc", std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration. A file that
  // cannot be opened gives an empty string, which the next check catches.
  const std::string full((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(full.empty());
  // The live match gets a command and a theme of its own, so if a rewrite took them from the
  // match, the file's bytes would change.
  manager->setCommands({"$live 1"});
  manager->getMatchSettings()->theme = 9;
  struct Rewrite {
    const char* function;
    const char* source;
    const char* destination;
  };
  // A null destination means the source is rewritten in place; that call also has one argument
  // fewer.
  for (const Rewrite& rewrite : {Rewrite{"writeEncHeader", "enc/full.enc", nullptr},
                                 Rewrite{"copyEncounter", "enc/full.enc", "enc/copy.enc"},
                                 Rewrite{"copyEncounterForceDisk", "enc/full.enc", "enc/disk.enc"}}) {
    // Saved afresh for each function, so that what one rewrite does to the source cannot reach the
    // next.
    ASSERT_TRUE(saveBytes("enc/full.enc", full));
    if (rewrite.destination == nullptr)
      Con::executef(rewrite.function, rewrite.source, "Warehouse at dusk");
    else
      Con::executef(rewrite.function, rewrite.source, rewrite.destination, "Warehouse at dusk");
    const char* written = rewrite.destination ? rewrite.destination : rewrite.source;
    // The caller owns the stream that loadFrom returns.
    std::unique_ptr<qvl::Stream_c> stream(Encounter::loadFrom(written));
    ASSERT_NE(stream, nullptr) << rewrite.function;
    // Starts at the first byte wherever loadFrom left the position, as the copy has to cover the
    // whole file.
    stream->Seek(0, qvl::Stream_c::kSeekStart);
    qvl::StringStream_c bytes;
    ASSERT_EQ(qvl::copyStream(*stream, bytes, stream->GetSize()), stream->GetSize());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.GetData()),
                          static_cast<std::size_t>(bytes.GetSize())),
              full)
        << rewrite.function;
  }
  EXPECT_EQ(manager->getCommandCount(), 1) << "the live match keeps its own commands";
  EXPECT_EQ(manager->getMatchSettings()->theme, 9);
}
