// The saved squad and level presets: ten slots a list, each preset keeping
// its index, the names the settings screens show, and damaged lists that
// change nothing.
#include "game/match/MatchPresets.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/BinaryWriter.h"
#include "engine/core/io/MemStream.h"
#include "engine/core/io/StringStream.h"

namespace {

std::vector<std::uint8_t> written(const MatchPresets& presets, bool levels) {
  qvl::StringStream_c stream;
  qvl::BinaryWriter_c writer(&stream, qvl::kLittleEndian);
  EXPECT_TRUE(levels ? presets.writeLevels(writer) : presets.writeSquads(writer));
  return std::vector<std::uint8_t>(stream.GetData(), stream.GetData() + stream.GetSize());
}

bool readBack(const std::vector<std::uint8_t>& bytes, MatchPresets& presets, bool levels) {
  qvl::MemStream_c stream(bytes.data(), static_cast<std::int32_t>(bytes.size()), false);
  qvl::BinaryReader_c reader(&stream, qvl::kLittleEndian);
  return levels ? presets.readLevels(reader) : presets.readSquads(reader);
}

MatchPresets samplePresets() {
  MatchPresets presets;
  presets.squads = {{"Assault", 7, {2, 1, 1, 0, 1}, {1, 1, 1, 1, 1}},
                    {"", 1, {}, {}},  // no name: not stored
                    {"Snipers", 0, {0, 0, 5, 0, 0}, {0, 0, 0, 0, 0}}};
  LevelPreset wide;
  wide.name = "Wide";
  wide.levelWidth = 1600;
  wide.symmetrical = true;
  wide.randomSeed = 123456;
  presets.levels = {wide};
  return presets;
}

TEST(MatchPresets, EachListIsTenSlotsAndAPresetKeepsItsIndexPastANamelessOne) {
  const MatchPresets presets = samplePresets();
  const std::vector<std::uint8_t> squads = written(presets, false);
  // Two present slots of 1 + 4 + name + 4 + 10 bytes, eight absent slots of 1.
  EXPECT_EQ(squads.size(), 2 * (1 + 4 + 4 + 10) + 7 + 7 + 8u);
  const std::vector<std::uint8_t> first = {1, 7, 0, 0, 0, 'A', 's', 's', 'a', 'u', 'l', 't', 7, 0,
                                           0, 0, 2, 1, 1, 0,   1,   1,   1,   1,   1,   1,   0};
  EXPECT_EQ(std::vector<std::uint8_t>(squads.begin(), squads.begin() + 27), first);
  MatchPresets read;
  ASSERT_TRUE(readBack(squads, read, false));
  ASSERT_EQ(read.squads.size(), 3u);
  EXPECT_EQ(read.squads[0], presets.squads[0]);
  EXPECT_EQ(read.squads[1], SquadPreset{});
  EXPECT_EQ(read.squads[2], presets.squads[2]);
  EXPECT_STREQ(read.savedSquadName(1), "");
  EXPECT_STREQ(read.savedSquadName(2), "Snipers");
  EXPECT_STREQ(read.savedSquadName(3), "");
  EXPECT_STREQ(read.savedSquadName(-1), "");

  const std::vector<std::uint8_t> levels = written(presets, true);
  EXPECT_EQ(levels.size(), 1 + 4 + 4 + 4 * 4 + 1 + 5 * 4 + 9u);
  ASSERT_TRUE(readBack(levels, read, true));
  ASSERT_EQ(read.levels.size(), 1u);
  EXPECT_EQ(read.levels[0], presets.levels[0]);
  EXPECT_STREQ(read.savedLevelName(0), "Wide");
}

TEST(MatchPresets, OnlyTheFirstTenAreStored) {
  MatchPresets presets;
  for (int i = 0; i < 12; ++i) presets.squads.push_back({"Squad" + std::to_string(i), 0, {}, {}});
  MatchPresets read;
  ASSERT_TRUE(readBack(written(presets, false), read, false));
  EXPECT_EQ(read.squads.size(), 10u);
  EXPECT_STREQ(read.savedSquadName(9), "Squad9");
}

TEST(MatchPresets, ADamagedListFailsAndLeavesThePresetsAsTheyWere) {
  const MatchPresets presets = samplePresets();
  std::vector<std::uint8_t> squads = written(presets, false);
  std::vector<std::uint8_t> levels = written(presets, true);
  MatchPresets read = presets;
  const std::vector<std::vector<std::uint8_t>> damaged = {
      {},
      std::vector<std::uint8_t>(squads.begin(), squads.begin() + 5),
      std::vector<std::uint8_t>(squads.begin(), squads.end() - 1),
      // A name that claims more bytes than the list holds.
      {1, 0xFF, 0xFF, 0xFF, 0x7F},
  };
  for (const auto& bytes : damaged) {
    EXPECT_FALSE(readBack(bytes, read, false)) << bytes.size();
    EXPECT_EQ(read.squads, presets.squads) << bytes.size();
  }
  EXPECT_FALSE(readBack(std::vector<std::uint8_t>(levels.begin(), levels.end() - 3), read, true));
  EXPECT_EQ(read.levels, presets.levels);
}

}  // namespace
