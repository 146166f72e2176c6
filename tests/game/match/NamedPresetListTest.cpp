// The saved squad and level presets: ten slots a list (an eleventh refused), each preset keeping
// its index, the names the settings screens show, and damaged lists that
// change nothing.
#include "game/match/NamedPresetList.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"
#include "engine/core/io/MemStream.h"
#include "engine/core/io/StringStream.h"

namespace {

// Returns the list's stored form as a copy of the stream's buffer, because the stream ends with
// this function.
template <typename Preset>
std::vector<std::uint8_t> written(const NamedPresetList<Preset>& presets) {
  qvl::StringStream_c stream;
  qvl::BinaryWriter_c writer(&stream, qvl::kLittleEndian);
  EXPECT_TRUE(presets.write(writer));
  return std::vector<std::uint8_t>(stream.GetData(), stream.GetData() + stream.GetSize());
}

// Feeds bytes to read and passes on its verdict, so a test can tell a refused list from an empty
// one.
template <typename Preset>
bool readBack(const std::vector<std::uint8_t>& bytes, NamedPresetList<Preset>& presets) {
  qvl::MemStream_c stream(bytes.data(), static_cast<std::int32_t>(bytes.size()), false);
  qvl::BinaryReader_c reader(&stream, qvl::kLittleEndian);
  return presets.read(reader);
}

// The nameless middle entry makes a gap, which shows whether the preset after it keeps index 2.
const TeamPresetList kSquads = {{"Assault", 7, {2, 1, 1, 0, 1}, {1, 1, 1, 1, 1}},
                                {"", 1, {}, {}},  // no name: not stored
                                {"Snipers", 0, {0, 0, 5, 0, 0}, {0, 0, 0, 0, 0}}};

MapPresetList sampleLevels() {
  LevelPreset wide;
  wide.name = "Wide";
  wide.levelWidth = 1600;
  wide.symmetrical = true;
  wide.randomSeed = 123456;
  return {wide};
}

TEST(NamedPresetList, EachListIsTenSlotsAndAPresetKeepsItsIndexPastANamelessOne) {
  const std::vector<std::uint8_t> squads = written(kSquads);
  // Two present slots of 1 + 4 + name + 4 + 10 bytes, eight absent slots of 1.
  EXPECT_EQ(squads.size(), 2 * (1 + 4 + 4 + 10) + 7 + 7 + 8u);
  // Present flag 1, the length 7 in four bytes, the name, a four-byte 7 and ten one-byte counts
  // make 26 bytes. The 27th, a 0, is the nameless slot marked as absent.
  const std::vector<std::uint8_t> first = {1, 7, 0, 0, 0, 'A', 's', 's', 'a', 'u', 'l', 't', 7, 0,
                                           0, 0, 2, 1, 1, 0,   1,   1,   1,   1,   1,   1,   0};
  EXPECT_EQ(std::vector<std::uint8_t>(squads.begin(), squads.begin() + 27), first);
  TeamPresetList read;
  ASSERT_TRUE(readBack(squads, read));
  // Ten slots are stored but three come back: the absent ones after the last preset are dropped,
  // while the one in between stays.
  ASSERT_EQ(read.slots().size(), 3u);
  EXPECT_EQ(read.slots()[0], kSquads.slots()[0]);
  // The 1 held by the nameless entry was not stored, so the slot reads back with default values.
  EXPECT_EQ(read.slots()[1], SquadPreset{});
  EXPECT_EQ(read.at(1), nullptr);
  EXPECT_EQ(read.slots()[2], kSquads.slots()[2]);
  EXPECT_STREQ(read.name(1), "");
  EXPECT_STREQ(read.name(2), "Snipers");
  EXPECT_STREQ(read.name(3), "");
  EXPECT_STREQ(read.name(-1), "");

  const std::vector<std::uint8_t> levels = written(sampleLevels());
  // Flag, length and name take 9 bytes, the fixed values 16 + 1 + 20 = 37, and nine absent slots
  // one byte each: 55 in total.
  EXPECT_EQ(levels.size(), 1 + 4 + 4 + 4 * 4 + 1 + 5 * 4 + 9u);
  MapPresetList readLevels;
  ASSERT_TRUE(readBack(levels, readLevels));
  ASSERT_EQ(readLevels.slots().size(), 1u);
  EXPECT_EQ(readLevels, sampleLevels());
  EXPECT_STREQ(readLevels.name(0), "Wide");
}

TEST(NamedPresetList, ASlotOfTenOrMoreIsRefused) {
  TeamPresetList presets;
  // Slots 0 to 9 are accepted, 10 and 11 refused, and a refused set must not lengthen the list.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(presets.set(i, {"Squad" + std::to_string(i), 0, {}, {}}), i < 10) << i;
  EXPECT_FALSE(presets.set(-1, {"Minus", 0, {}, {}}));
  EXPECT_EQ(presets.slots().size(), 10u);
  TeamPresetList read;
  ASSERT_TRUE(readBack(written(presets), read));
  EXPECT_EQ(read, presets);
  EXPECT_STREQ(read.name(9), "Squad9");
  EXPECT_STREQ(read.name(10), "");
}

TEST(NamedPresetList, ADamagedListFailsAndLeavesThePresetsAsTheyWere) {
  std::vector<std::uint8_t> squads = written(kSquads);
  std::vector<std::uint8_t> levels = written(sampleLevels());
  TeamPresetList read = kSquads;
  // Nothing at all, a cut between the name's length and its text, a list lacking its very last
  // slot flag, and a length of 2147483647.
  const std::vector<std::vector<std::uint8_t>> damaged = {
      {},
      std::vector<std::uint8_t>(squads.begin(), squads.begin() + 5),
      std::vector<std::uint8_t>(squads.begin(), squads.end() - 1),
      // A name that claims more bytes than the list holds.
      {1, 0xFF, 0xFF, 0xFF, 0x7F},
  };
  for (const auto& bytes : damaged) {
    EXPECT_FALSE(readBack(bytes, read)) << bytes.size();
    // The target starts out filled, so a read that cleared it before finding the damage would show
    // here.
    EXPECT_EQ(read, kSquads) << bytes.size();
  }
  MapPresetList readLevels = sampleLevels();
  // The preset itself is complete in these bytes and three of the nine absent flags are cut off.
  // The read must still fail as a whole.
  EXPECT_FALSE(readBack(std::vector<std::uint8_t>(levels.begin(), levels.end() - 3), readLevels));
  EXPECT_EQ(readLevels, sampleLevels());
}

}  // namespace
