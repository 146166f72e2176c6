/*
 * Checks the binary encounter format from both ends: the bytes the writer puts out, and what the
 * reader makes of current, older and damaged files. Many tests pass an encounter through written
 * and readInto and compare fields or whole byte strings; others build input by hand with FileBytes
 * or oldFile and patch single bytes at counted offsets. A read is either a side read, which leaves
 * the match manager alone, or a live read, which can hand it a game zone, commands and a theme.
 * Tests with units must register the unit type before they read.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/io/BinaryWriter.h"
#include "engine/core/io/MemStream.h"
#include "engine/core/io/StringStream.h"
#include "game/encounter/Encounter.h"
#include "game/encounter/HackPanel.h"
#include "game/encounter/Trigger.h"
#include "game/encounter/WallBlock.h"
#include "game/match/MatchSettings.h"
#include "game/orders/PathEdge.h"
#include "game/orders/Plan.h"
#include "game/orders/WaypointEdge.h"
#include "game/sim/TurnFileMerge.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"
#include "platform/os/DebugLog.h"
#include "platform/script/RandomGenerator.h"
#include "tests/game/support/MatchTestSupport.h"
#include "tools/vorsk-encounter/FileBytes.h"

namespace {

// The debug log reads VORSK_LOG once, at its first use: set before any test runs.
const bool kDebugLogOn = ::setenv("VORSK_LOG", "1", 1) == 0;

using Bytes = std::vector<std::uint8_t>;

// A failed write is noted with EXPECT because the ASSERT macros need a function that returns void.
// The bytes written so far still come back, so a later comparison may fail as well.
Bytes written(const Encounter& encounter) {
  qvl::StringStream_c stream;
  qvl::BinaryWriter_c writer(&stream, qvl::kLittleEndian);
  EXPECT_TRUE(encounter.write(writer));
  return Bytes(stream.GetData(), stream.GetData() + stream.GetSize());
}

// The default is a side read, which leaves the manager's game zone, commands and theme as they
// were, even with storeCommands set. Pass side = false for a live read.
bool readInto(Encounter& encounter, const Bytes& bytes, bool side = true,
              std::string* error = nullptr, bool storeCommands = false) {
  qvl::MemStream_c stream(bytes.data(), static_cast<std::int32_t>(bytes.size()), false);
  return encounter.read(stream, storeCommands, false, side, error);
}

// A file of the version with one trigger; tagBytes is the order-zone tag as
// that version stores it.
Bytes oldFile(std::uint32_t version, const Bytes& tagBytes, float turnLength = 0.0f) {
  // A condition adds its field from the version that brought it in. Other tests count offsets into
  // the version 18 form of this layout (first term byte at 74, command count at 92), so a field
  // added, dropped or resized here shifts their sums too.
  FileBytes f;
  f.u32(version);
  if (version >= 5) f.str("old");
  f.u32(0).u32(0).u32(0);  // splits, units, world objects
  f.u32(1).u32(2).f32(-11.1f).f32(10).f32(20).f32(30).f32(40);
  if (version >= 10) f.u8(0).f32(0);
  f.bytes.insert(f.bytes.end(), tagBytes.begin(), tagBytes.end());
  if (version >= 18) f.u32(0);
  f.str("gameZone");
  if (version >= 13) f.u32(0);
  // The zero byte is the first term byte: 0 lets the rest follow, while 1 ends the file there and
  // leaves the remaining fields at their defaults.
  f.u8(0).f32(5000).f32(turnLength);
  if (version >= 12) f.f32(0);
  f.u32(77).u8(0).u32(0).u8(0).u8(0).u8(0).u32(0).u8(0).u32(0).u8(0);
  f.u32(14).u32(4).u32(0);
  if (version >= 14) f.u8(0);
  if (version >= 15) f.u8(0);
  // A live read hands this 3 to the match settings as the theme.
  if (version >= 17) f.u32(3);
  f.u8(1);
  return f.bytes;
}

// Keeps the unit types a test registers and deletes them at the end. The encounters that hold
// units are locals of the test bodies, so they are destroyed before TearDown deletes the types
// their units refer to.
class EncounterFileTest : public MatchTest {
 protected:
  void TearDown() override {
    for (PlayerData* data : types) data->deleteObject();
    MatchTest::TearDown();
  }
  // A file stores a unit's type by name and the reader looks that name up among the registered
  // types, so this must run before a file with such units is read.
  PlayerData* registerType(const char* name) {
    auto* data = new PlayerData;
    data->name = StringTable::insert(name);
    EXPECT_TRUE(data->registerObject());
    types.push_back(data);
    return data;
  }
  std::vector<PlayerData*> types;
};

// A side unit of side 1 comes from the first file only when its plan there
// has at least as many edges as in the second, else from the second. Plain
// units come from their own side's file.
TEST_F(EncounterFileTest, TheMergeTakesASideUnitByItsPlanLength) {
  PlayerData* sniper = registerType("Sniper");
  // A path and a waypoint edge more on the plan.
  const auto addLeg = [](Plan& plan) {
    plan.edges.PushBack(new PathEdge);
    plan.edges.PushBack(new WaypointEdge);
  };
  // A new plan already holds one edge and a leg adds two. The first file's side unit thus has 3
  // edges, against 1 in the second file (no leg) or 5 (legs at i = 1 and i = 3), so the two passes
  // fall on either side of the length rule.
  for (const int secondEdges : {1, 5}) {
    Encounter a;
    a.addUnit(10, 10, 1, sniper, "none*0*sideUnit");
    a.addUnit(20, 20, 1, sniper, "");
    a.addUnit(30, 30, 2, sniper, "");
    addLeg(*a.getPlayerEntries()[0]->plan);
    Encounter b;
    b.addUnit(10, 10, 1, sniper, "none*0*sideUnit");
    b.addUnit(20, 20, 1, sniper, "");
    b.addUnit(30, 30, 2, sniper, "");
    for (int i = 1; i < secondEdges; i += 2) addLeg(*b.getPlayerEntries()[0]->plan);
    // The attribute text must really have marked the unit; as a plain unit it would leave the
    // length rule untested.
    ASSERT_NE(a.getPlayerEntries()[0]->unit->sideUnit, 0);
    const Bytes first = written(a);
    const Bytes second = written(b);
    qvl::MemStream_c firstStream(first.data(), static_cast<std::int32_t>(first.size()), false);
    qvl::MemStream_c secondStream(second.data(), static_cast<std::int32_t>(second.size()), false);
    qvl::StringStream_c out;
    std::string error;
    ASSERT_TRUE(mergeEncounters(firstStream, secondStream, out, nullptr, true, 1, &error)) << error;
    Encounter merged;
    ASSERT_TRUE(readInto(merged, Bytes(out.GetData(), out.GetData() + out.GetSize()), true, &error))
        << error;
    // Three of the six units survive: the side unit once, the first file's plain unit of side 1
    // and the second file's plain unit of side 2.
    ASSERT_EQ(merged.getPlayerEntries().size(), 3u) << secondEdges;
    const EncounterPlayerEntry* sideEntry = nullptr;
    for (const EncounterPlayerEntry* entry : merged.getPlayerEntries()) {
      // The side unit was added first in both files, so it carries id 1 whichever file it came
      // from.
      if (entry->unit->getId() == 1) sideEntry = entry;
    }
    ASSERT_NE(sideEntry, nullptr);
    EXPECT_EQ(sideEntry->unit->getTeam(), 1);
    if (secondEdges == 1) {
      // Only once: its second copy stopped being a side unit in the merge.
      EXPECT_EQ(merged.getPlayerEntries()[0], sideEntry) << "taken from the first file";
      EXPECT_EQ(sideEntry->plan->edges.Count(), 3);
      // Read back from the merged file, it is a side unit no longer.
      EXPECT_EQ(sideEntry->unit->sideUnit, 0);
      EXPECT_STREQ(sideEntry->unit->attributeString, "none*0*none");
    } else {
      // The first file's units come before the second's, so a side unit from the second file
      // stands behind the first file's plain unit, at index 1.
      EXPECT_EQ(merged.getPlayerEntries()[1], sideEntry) << "taken from the second file";
      EXPECT_EQ(sideEntry->plan->edges.Count(), 5);
      EXPECT_NE(sideEntry->unit->sideUnit, 0) << "still a side unit";
    }
  }
}

TEST_F(EncounterFileTest, UnitsRoundTripWithTheirTypeAttributesStateAndPlan) {
  PlayerData* sniper = registerType("Sniper");
  Encounter encounter;
  const std::int32_t first = encounter.addUnit(100, 200, 1, sniper, "none*0*sideUnit");
  encounter.addUnit(300, 400, 2, sniper, "");
  const Bytes bytes = written(encounter);
  Encounter back;
  std::string error;
  ASSERT_TRUE(readInto(back, bytes, true, &error)) << error;
  ASSERT_EQ(back.getPlayerEntries().size(), 2u);
  const Player* unit = back.getPlayerEntries()[0]->unit;
  EXPECT_EQ(unit->getId(), first);
  EXPECT_EQ(unit->getTeam(), 1);
  EXPECT_EQ(unit->getPlayerData(), sniper);
  EXPECT_STREQ(unit->attributeString, "none*0*sideUnit");
  EXPECT_EQ(back.getPlayerEntries()[1]->unit->getTeam(), 2);
  ASSERT_NE(back.getPlayerEntries()[0]->plan, nullptr);
  // The reader reads the stored 0 turn length and seed as the default turn
  // and the generator's seed; all else, both units and their plans included,
  // is written back byte for byte.
  EXPECT_EQ(back.turnLength, 4992.0f);
  EXPECT_EQ(back.randomSeed, Sim::gameRandom().getSeed());
  // With the two values the reader filled in copied over, no difference is expected, so comparing
  // whole files also covers the fields not checked one by one above.
  encounter.turnLength = back.turnLength;
  encounter.randomSeed = back.randomSeed;
  const Bytes again = written(back);
  EXPECT_EQ(again, written(encounter));
  Encounter third;
  // The file now holds the filled-in values themselves, so a further trip must give the same
  // bytes.
  ASSERT_TRUE(readInto(third, again, true, &error)) << error;
  EXPECT_EQ(written(third), again);

  Bytes unknown = bytes;
  // Version, the empty name's length byte, split count, unit count, one more word and the type
  // name's length byte make 18. Changing one letter there keeps the lengths right, so the lookup
  // of the type is what fails.
  const std::size_t nameAt = 4 + 1 + 4 + 4 + 4 + 1;  // the first unit's datablock text
  ASSERT_EQ(unknown[nameAt], 'S');
  unknown[nameAt] = 'Z';
  Encounter none;
  EXPECT_FALSE(readInto(none, unknown, true, &error));
  EXPECT_NE(error.find("unknown unit type \"Zniper\""), std::string::npos) << error;
  EXPECT_TRUE(none.getPlayerEntries().empty());
}

TEST_F(EncounterFileTest, AnEmptyEncounterWritesExactlyTheEmptyLayout) {
  Encounter encounter;
  FileBytes expected;
  // The five words after the empty name are the counts of splits, units, world objects, triggers
  // and rooms; the first term byte follows.
  expected.u32(18).u8(0).u32(0).u32(0).u32(0).u32(0).u32(0).u8(0);
  expected.f32(0).f32(0).f32(0).u32(0).u8(0).u32(0).u8(0).u8(0).u8(0);
  expected.u32(0);  // the empty wall set
  expected.u8(0).u32(0).u8(0).u32(14).u32(4).u32(0).u8(0).u8(0).u32(0).u8(1);
  EXPECT_EQ(written(encounter), expected.bytes);

  Encounter back;
  ASSERT_TRUE(readInto(back, written(encounter)));
  EXPECT_EQ(back.turnLength, 4992.0f) << "a stored 0 is a whole-tick default turn";
  EXPECT_EQ(back.randomSeed, Sim::gameRandom().getSeed());
  EXPECT_TRUE(back.getTriggers().empty());
}

TEST_F(EncounterFileTest, ContentRoundTripsByteForByte) {
  Encounter encounter;
  // Longer than a one-byte length can tell, so the writer has to cut it.
  encounter.name = StringTable::insert(std::string(300, 'n'));
  auto* deploy = new Trigger(StringTable::insert("deployZone"), true);
  deploy->team = 2;
  deploy->setRect({1, 2, 3, 4});
  encounter.addTrigger(deploy);
  auto* ended = new Trigger(StringTable::insert("move1"), true);
  ended->team = 1;
  ended->ended = true;
  ended->endTime = 320.0f;
  ended->orderKind = 54;
  ended->setOrderZoneTag(9);
  encounter.addTrigger(ended);
  encounter.addRoom(5, 6, 7, 8);
  auto* wall = new WallBlock(true);
  wall->setRect({0, 0, 100, 8});
  encounter.getWalls().addWall(wall);
  encounter.getWorldObjects().push_back(new HackPanel);
  encounter.turnStartTime = 4992.0f;
  // A whole number of ticks (156 of 32) and not 0, and the seed is not 0 either: a value the
  // reader snaps or replaces would break the byte comparison below.
  encounter.turnLength = 4992.0f;
  encounter.randomSeed = 1234;
  encounter.mirrored = 1;

  const Bytes bytes = written(encounter);
  EXPECT_EQ(deploy->team, 2) << "writing changes nothing";
  EXPECT_EQ(bytes[4], 255) << "the name is cut to 255 characters";
  Encounter back;
  std::string error;
  ASSERT_TRUE(readInto(back, bytes, true, &error)) << error;
  EXPECT_EQ(written(back), bytes);
  ASSERT_EQ(back.getTriggers().size(), 2u);
  EXPECT_EQ(back.getTriggers()[0]->team, 0) << "a deploy zone is stored without a side";
  EXPECT_TRUE(back.getTriggers()[1]->ended);
  EXPECT_EQ(back.getTriggers()[1]->endTime, 320.0f);
  EXPECT_EQ(back.getTriggers()[1]->orderZoneTag, 9);
  EXPECT_FALSE(back.getTriggers()[1]->defaultOn) << "an order-made zone";
  EXPECT_TRUE(back.getTriggers()[1]->shown);
  EXPECT_EQ(back.getWorldObjects().size(), 1u);
  EXPECT_EQ(back.getWalls().getWalls().size(), 1u);
}

TEST_F(EncounterFileTest, EveryVersionReadsWhatItHolds) {
  // The tag bytes go into the file as they stand. The cases below version 10 have none, 10 and 14
  // have one byte, 15 has a byte or a word, and 16 onwards a word. A single byte 0 and a word of
  // all ones both read as -1. The low byte comes first, so {7, 1, 0, 0} is 7 + 1 * 256 = 263.
  struct Case {
    std::uint32_t version;
    Bytes tag;
    std::int32_t orderZoneTag;
    const char* name;
  } cases[] = {
      {1, {}, -1, ""},
      {4, {}, -1, ""},
      {5, {}, -1, "old"},
      {10, {1}, 1, "old"},
      {14, {0}, -1, "old"},
      {15, {0}, -1, "old"},
      {15, {1}, 1, "old"},
      {15, {7, 1, 0, 0}, 263, "old"},  // the byte begins a word
      {16, {5, 0, 0, 0}, 5, "old"},
      {17, {0xFF, 0xFF, 0xFF, 0xFF}, -1, "old"},
      {18, {3, 0, 0, 0}, 3, "old"},
  };
  for (const Case& c : cases) {
    Encounter encounter;
    std::string error;
    ASSERT_TRUE(readInto(encounter, oldFile(c.version, c.tag), true, &error))
        << c.version << ": " << error;
    EXPECT_STREQ(encounter.name, c.name) << c.version;
    ASSERT_EQ(encounter.getTriggers().size(), 1u);
    EXPECT_EQ(encounter.getTriggers()[0]->orderZoneTag, c.orderZoneTag) << c.version;
    EXPECT_EQ(encounter.getTriggers()[0]->team, 2);
    EXPECT_EQ(encounter.randomSeed, 77);
    // The start time is not snapped to ticks as the turn length is: 5000 / 32 = 156.25, yet it
    // stays 5000.
    EXPECT_EQ(encounter.turnStartTime, 5000.0f);
  }
}

TEST_F(EncounterFileTest, TurnLengthsAreWholeTicks) {
  // A tick is 32, and the length read is a multiple of it: 5000 is 156.25 ticks and becomes 156 *
  // 32 = 4992, and 6400.5 becomes 200 * 32 = 6400. Anything below one tick, negative values
  // included, becomes 32, except that 0 stands for the default turn.
  struct Case {
    float stored;
    float read;
  } cases[] = {{0, 4992}, {5000, 4992}, {4992, 4992}, {10, 32}, {-64, 32}, {6400.5f, 6400}};
  for (const Case& c : cases) {
    Encounter encounter;
    ASSERT_TRUE(readInto(encounter, oldFile(18, {0, 0, 0, 0}, c.stored)));
    EXPECT_EQ(encounter.turnLength, c.read) << c.stored;
  }
}

TEST_F(EncounterFileTest, AnEarlyTermKeepsTheRestAtItsDefaults) {
  Bytes bytes = oldFile(18, {0, 0, 0, 0});
  // The first term byte follows the room count.
  const std::size_t term = 4 + 4 + 12 + 4 + 38 + 8 + 4;
  ASSERT_EQ(bytes[term], 0);
  bytes[term] = 1;
  // The file now ends right behind the set term byte. With a 0 there the same cut counts as
  // damage, which the next test covers.
  bytes.resize(term + 1);
  Encounter encounter;
  ASSERT_TRUE(readInto(encounter, bytes));
  EXPECT_EQ(encounter.getTriggers().size(), 1u);
  EXPECT_EQ(encounter.turnStartTime, 0.0f);
}

TEST_F(EncounterFileTest, DamagedFilesFailLeaveTheEncounterEmptyAndKeepTheGameZone) {
  // Made without the second argument, the trigger becomes the manager's game zone at once. It
  // belongs to no encounter, so the test deletes it itself.
  auto* zone = new Trigger(StringTable::insert("gameZone"));
  ASSERT_EQ(manager->getGameZone(), zone);
  const Bytes good = oldFile(18, {0, 0, 0, 0});
  std::vector<Bytes> damaged;
  // Takes each proper prefix, from the empty file to one byte short, so a missing end is caught
  // wherever it falls.
  for (std::size_t cut = 0; cut < good.size(); ++cut)
    damaged.emplace_back(good.begin(), good.begin() + cut);
  Bytes badVersion = good;
  // The lowest byte of the version word: 18 becomes 19, one above the newest version the reader
  // accepts.
  badVersion[0] = 19;
  damaged.push_back(badVersion);
  Bytes hugeCount = good;
  hugeCount[4 + 4 + 8] = 0xFF;  // the trigger count
  damaged.push_back(hugeCount);
  FileBytes unknownObject;
  unknownObject.u32(18).str("").u32(0).u32(0).u32(1).u32(99);
  damaged.push_back(unknownObject.bytes);
  FileBytes mislabelled;  // a hack panel whose own record names another type
  mislabelled.u32(18).str("").u32(0).u32(0).u32(1).u32(3).u32(0).bytes.resize(200);
  damaged.push_back(mislabelled.bytes);
  FileBytes unit;
  // This test registers no Sniper, so the unit's type cannot be found. The padding to 60 bytes
  // keeps the file from simply ending behind the two strings.
  unit.u32(18).str("").u32(0).u32(1).u32(0).str("Sniper").str("").bytes.resize(60);
  damaged.push_back(unit.bytes);
  for (std::size_t i = 0; i < damaged.size(); ++i) {
    Encounter encounter;
    std::string error;
    // A live read, as only that could replace the manager's game zone; the damaged files cut late
    // already hold a complete gameZone trigger.
    EXPECT_FALSE(readInto(encounter, damaged[i], false, &error)) << i;
    EXPECT_FALSE(error.empty()) << i;
    EXPECT_TRUE(encounter.getTriggers().empty()) << i;
    EXPECT_EQ(manager->getGameZone(), zone) << i << ": a failed live read adopts nothing";
  }
  delete zone;
}

TEST_F(EncounterFileTest, OnlyALiveReadTakesTheGameZoneCommandsAndTheme) {
  FileBytes withCommands;
  const Bytes base = oldFile(18, {0, 0, 0, 0});
  // Replace the zero command count by two commands.
  const std::size_t commands = 4 + 4 + 12 + 4 + 38 + 8 + 4 + 1 + 16 + 1;
  withCommands.bytes.assign(base.begin(), base.begin() + static_cast<std::ptrdiff_t>(commands));
  withCommands.u32(2).str("$arena 3").str("$theme 2");
  withCommands.bytes.insert(withCommands.bytes.end(),
                            base.begin() + static_cast<std::ptrdiff_t>(commands) + 4, base.end());
  {
    Encounter side;
    // storeCommands is set in both reads, so the side flag alone keeps the commands out here.
    ASSERT_TRUE(readInto(side, withCommands.bytes, true, nullptr, true));
    EXPECT_EQ(manager->getGameZone(), nullptr);
    EXPECT_EQ(manager->getCommandCount(), 0);
    EXPECT_EQ(manager->getMatchSettings()->theme, 0);
  }
  Encounter live;
  std::string error;
  ASSERT_TRUE(readInto(live, withCommands.bytes, false, &error, true)) << error;
  EXPECT_EQ(manager->getGameZone(), live.getTriggers()[0]);
  ASSERT_EQ(manager->getCommandCount(), 2);
  EXPECT_EQ(manager->getCommand(1), "$theme 2");
  // The theme is the 3 that oldFile stores near the end; the stored command "$theme 2" does not
  // override it.
  EXPECT_EQ(manager->getMatchSettings()->theme, 3);
}

TEST_F(EncounterFileTest, ArenaHotspotRoomsAreAddedOnce) {
  manager->arenaNumber = 2;
  Encounter encounter;
  auto* hotspot = new Trigger(StringTable::insert("hotspot*room*1*0"), true);
  hotspot->setRect({10, 10, 50, 50});
  encounter.addTrigger(hotspot);
  auto* plain = new Trigger(StringTable::insert("hotspot_room_2"), true);
  encounter.addTrigger(plain);
  Encounter once;
  ASSERT_TRUE(readInto(once, written(encounter)));
  // Two hotspot triggers but one room: the one named with underscores, which has no rect set
  // either, adds none. The source encounter held no room, so this one was made by the read.
  ASSERT_EQ(once.getRooms().size(), 1u);
  Encounter twice;
  // This file holds both the trigger and the room made from it, so a reader that did not look for
  // the stored room would end up with two.
  ASSERT_TRUE(readInto(twice, written(once)));
  EXPECT_EQ(twice.getRooms().size(), 1u) << "the stored room is not added again";
}

}  // namespace

// A box number far above any level would grow the box tables to its size: the
// zone is left out with one log line and the rest of the file loads.
TEST_F(EncounterFileTest, AHugeBoxNumberLeavesItsZoneOutAndTheFileLoads) {
  // Without the log the captured text would be empty and the comparison below would say nothing
  // about the zone.
  ASSERT_TRUE(kDebugLogOn && os::debugLogEnabled());
  Encounter source;
  for (const char* name : {"targetBox 5", "targetBox 2000000000", "targetBox 1024", "gameZone"}) {
    auto* trigger = new Trigger(StringTable::insert(name), true);
    trigger->setRect({0, 0, 10, 10});
    source.addTrigger(trigger);
  }
  Encounter* live = manager->getEncounter();
  testing::internal::CaptureStderr();
  std::string error;
  ASSERT_TRUE(readInto(*live, written(source), false, &error)) << error;
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(log,
            "encounter file: the zone \"targetBox 2000000000\" names box 2000000000, above "
            "the last box 1024; it is left out\n");
  // The zones keep their order with the gap closed, and box 1024, the last one allowed, is still
  // in.
  ASSERT_EQ(live->getTriggers().size(), 3u);
  EXPECT_STREQ(live->getTriggers()[1]->name, "targetBox 1024");
  std::unique_ptr<WorldState> world(manager->buildWorldFromEncounter(live));
  ASSERT_NE(world, nullptr);
  // Asking for a box the world does not have gives 0 instead of reaching past its tables.
  EXPECT_EQ(world->getBoxUnlockTime(2000000000), 0.0f);
}
