/*
 * Checks the packed form of a save slot, the bounded stream that encounters are written into, and
 * the hash that identifies encounter bytes. A slot is a four-byte content size followed by the
 * packed content, and unpacking must agree with that size or give nothing. The write stream takes
 * a write whole or refuses it, and its overflow flag stays set.
 */
#include "game/encounter/SaveSlotCodec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/io/BinaryWriter.h"
#include "game/encounter/EncounterWriteStream.h"
#include "game/match/diagnostics/EncounterFileHash.h"

namespace {

std::vector<std::uint8_t> bytesOf(const std::string& text) {
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

TEST(SaveSlotTest, ContentRoundTripsWhateverItsSize) {
  for (const std::string& content : {std::string(), std::string("x"), std::string(100000, 'e'),
                                     std::string("\x12\0\0\0\x00\x05name", 9)}) {
    std::vector<std::uint8_t> slot;
    ASSERT_TRUE(
        packSaveSlot(reinterpret_cast<const std::uint8_t*>(content.data()), content.size(), slot));
    // The size is read in the machine's own byte order, straight from the first four bytes.
    std::uint32_t word;
    std::memcpy(&word, slot.data(), 4);
    EXPECT_EQ(word, content.size());
    // Starts with old bytes to show that unpacking replaces the output instead of appending to it.
    std::vector<std::uint8_t> back{9, 9};
    ASSERT_TRUE(unpackSaveSlot(slot.data(), slot.size(), back));
    EXPECT_EQ(back, bytesOf(content));
  }
}

TEST(SaveSlotTest, DamagedSlotsFailAndGiveNothing) {
  const std::string content(5000, 'q');
  std::vector<std::uint8_t> slot;
  ASSERT_TRUE(
      packSaveSlot(reinterpret_cast<const std::uint8_t*>(content.data()), content.size(), slot));
  auto withWord = [&](std::uint32_t word) {
    std::vector<std::uint8_t> copy = slot;
    std::memcpy(copy.data(), &word, 4);
    return copy;
  };
  // In order: no bytes, a size word cut to three bytes, sizes one below and one above the real
  // 5000, the largest possible size, and packed data missing its last three bytes.
  const std::vector<std::vector<std::uint8_t>> damaged = {
      {},
      {1, 0, 0},
      withWord(4999),
      withWord(5001),
      withWord(0xFFFFFFFFu),
      std::vector<std::uint8_t>(slot.begin(), slot.end() - 3),
  };
  for (std::size_t i = 0; i < damaged.size(); ++i) {
    // Not empty beforehand, so the check below proves that a failed unpack clears it.
    std::vector<std::uint8_t> back{1};
    EXPECT_FALSE(unpackSaveSlot(damaged[i].data(), damaged[i].size(), back)) << i;
    EXPECT_TRUE(back.empty()) << i;
  }
}

TEST(EncounterWriteStreamTest, AWriteThatDoesNotFitIsRefusedWhole) {
  EncounterWriteStream stream;
  qvl::BinaryWriter_c writer(&stream, qvl::kLittleEndian);
  // Leaves room for exactly two bytes, so the 16-bit write lands on the limit. Little-endian order
  // puts 0x02 first and 0x01 last, which is the final byte checked below.
  std::vector<std::uint8_t> big(EncounterWriteStream::kMaxContent - 2, 7);
  ASSERT_TRUE(writer.WriteBytes(big.data(), static_cast<std::int32_t>(big.size())));
  EXPECT_TRUE(writer.WriteU16(0x0102)) << "the last two bytes that fit";
  EXPECT_EQ(stream.length(), EncounterWriteStream::kMaxContent);
  EXPECT_FALSE(stream.overflowed());
  EXPECT_FALSE(writer.WriteU8(1));
  EXPECT_TRUE(stream.overflowed());
  EXPECT_EQ(stream.length(), EncounterWriteStream::kMaxContent);
  EXPECT_EQ(stream.data()[EncounterWriteStream::kMaxContent - 1], 0x01);
}

TEST(EncounterWriteStreamTest, AfterAnOverflowNothingMoreIsTaken) {
  EncounterWriteStream stream;
  std::vector<std::uint8_t> tooBig(EncounterWriteStream::kBlockSize, 1);
  EXPECT_EQ(stream.Write(tooBig.data(), static_cast<std::int32_t>(tooBig.size())), 0);
  // Two bytes would fit the still empty stream. They are refused because content after a lost
  // write would have a gap in it.
  EXPECT_EQ(stream.Write("ab", 2), 0);
  EXPECT_EQ(stream.length(), 0);
  EXPECT_TRUE(stream.overflowed());
}

TEST(EncounterFileHashTest, IsFnv1a64AsSixteenHexDigits) {
  // With no bytes the result is the FNV-1a start value, and the null pointer is accepted because
  // the length is zero.
  EXPECT_EQ(formatEncounterHash(encounterBytesHash(nullptr, 0)), "cbf29ce484222325");
  const std::uint8_t a[] = {'a'};
  EXPECT_EQ(formatEncounterHash(encounterBytesHash(a, 1)), "af63dc4c8601ec8c");
}

}  // namespace
