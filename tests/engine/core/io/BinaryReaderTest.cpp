/*
 * Exercises a reader that takes typed values from a stream in a chosen byte order and records
 * failure in one flag, IsOk. Once a short read clears the flag, multi-byte reads give zero, and
 * seeks, skips and ReadBytes fail without moving the stream, so a caller can read a whole
 * structure and check once at the end. ReadU8 and ReadBool are the exception and go on consuming
 * bytes. The string readers return true even when the data runs short, so their callers have to
 * check IsOk as well.
 */
#include "engine/core/io/BinaryReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/io/MemStream.h"
#include "engine/core/io/MemWriteStream.h"

namespace qvl {
namespace {

// A reader over a copy of the given bytes.
struct Fixture_s {
  explicit Fixture_s(std::vector<uint8_t> data, int32_t order = kLittleEndian)
      : bytes(std::move(data)),
        stream(bytes.data(), static_cast<int32_t>(bytes.size()), false),
        reader(&stream, order) {}
  // The declaration order matters: members are initialised in this order, the stream points into
  // bytes, and the reader points at the stream.
  std::vector<uint8_t> bytes;
  MemStream_c stream;
  BinaryReader_c reader;
};

TEST(BinaryReader, RefusesAStreamThatIsNotReadable) {
  uint8_t target[4];
  MemWriteStream_c writeOnly(target, 4);
  writeOnly.Write("abcd", 4);
  MemStream_c nullStream(nullptr, 0, false);
  // Both a stream without data and no stream at all must leave a reader whose calls can still be
  // made and answer with zero or false.
  for (Stream_c* stream : {static_cast<Stream_c*>(&nullStream), static_cast<Stream_c*>(nullptr)}) {
    BinaryReader_c reader(stream, kLittleEndian);
    EXPECT_FALSE(reader.IsOk());
    EXPECT_EQ(reader.Tell(), 0);
    EXPECT_EQ(reader.GetSize(), 0);
    EXPECT_FALSE(reader.Seek(0));
    EXPECT_FALSE(reader.ReadBytes(target, 1));
    EXPECT_EQ(reader.ReadU32(), 0u);
    EXPECT_EQ(reader.ReadU8(), 0);
  }
  // A stream that can be read back is readable, so it is kept.
  EXPECT_TRUE(BinaryReader_c(&writeOnly, kLittleEndian).IsOk());
}

TEST(BinaryReader, ByteOrders) {
  struct Case_s {
    int32_t order;
    uint16_t u16;
    uint32_t u32;
    uint64_t u64;
  };
  // The host and swapped rows assume a little-endian machine; on a big-endian one their expected
  // values would trade places.
  const Case_s cases[] = {
      {kBigEndian, 0x1122, 0x11223344, 0x1122334455667788},
      {kLittleEndian, 0x2211, 0x44332211, 0x8877665544332211},
      {kHostOrder, 0x2211, 0x44332211, 0x8877665544332211},
      {kSwappedOrder, 0x1122, 0x11223344, 0x1122334455667788},
  };
  // All eight bytes differ, so any byte that lands in the wrong place changes the result.
  const std::vector<uint8_t> bytes = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
  for (const Case_s& c : cases) {
    Fixture_s f(bytes, c.order);
    EXPECT_EQ(f.reader.ReadU16(), c.u16) << c.order;
    f.reader.Seek(0);
    EXPECT_EQ(f.reader.ReadU32(), c.u32) << c.order;
    f.reader.Seek(0);
    EXPECT_EQ(f.reader.ReadU64(), c.u64) << c.order;
    EXPECT_TRUE(f.reader.IsOk());
  }
}

TEST(BinaryReader, SetByteOrderSwitchesForWhatFollows) {
  Fixture_s f({0x01, 0x00, 0x00, 0x01});
  EXPECT_EQ(f.reader.ReadU16(), 1);
  // The remaining bytes are 00 01, which give 1 with the high byte first; without the switch they
  // would read as 256.
  f.reader.SetByteOrder(kSwappedOrder);
  EXPECT_EQ(f.reader.ReadU16(), 1);
}

TEST(BinaryReader, FloatsAndDoublesAreTheirBitPatterns) {
  const float f32 = -1.5f;
  const double f64 = 3.25;
  std::vector<uint8_t> bytes(12);
  std::memcpy(bytes.data(), &f32, 4);
  std::memcpy(bytes.data() + 4, &f64, 8);
  Fixture_s f(bytes);
  EXPECT_EQ(f.reader.ReadFloat(), f32);
  EXPECT_EQ(f.reader.ReadDouble(), f64);
  // The same values stored big-endian.
  std::vector<uint8_t> swapped(bytes);
  // Each value is reversed within its own bytes. Reversing all twelve at once would also swap the
  // float with the double.
  std::reverse(swapped.begin(), swapped.begin() + 4);
  std::reverse(swapped.begin() + 4, swapped.end());
  Fixture_s g(swapped, kBigEndian);
  EXPECT_EQ(g.reader.ReadFloat(), f32);
  EXPECT_EQ(g.reader.ReadDouble(), f64);
  EXPECT_TRUE(g.reader.IsOk());
}

TEST(BinaryReader, OnceFailedTypedReadsStopButByteReadsGoOn) {
  Fixture_s f({0xAA, 0xBB, 0xCC, 0xDD, 0xEE});
  // Leaves CC DD EE for a four-byte read. In little-endian order they fill the three low bytes,
  // and the top byte stays zero.
  f.reader.Seek(2);
  EXPECT_EQ(f.reader.ReadU32(), 0x00EEDDCCu);  // a short host-order read keeps what arrived
  EXPECT_FALSE(f.reader.IsOk());
  // Rewinds the stream directly, because the reader's own Seek refuses once the flag is clear.
  // With data available again, only the flag can stop the reads that follow.
  f.stream.Seek(0, Stream_c::kSeekStart);
  EXPECT_EQ(f.reader.ReadU16(), 0);
  EXPECT_EQ(f.stream.Tell(), 0);  // untouched
  uint16_t values[2] = {7, 7};
  EXPECT_FALSE(f.reader.ReadArrayU16(values, 2));
  EXPECT_EQ(values[0], 7);
  EXPECT_FALSE(f.reader.Seek(1));
  EXPECT_FALSE(f.reader.Skip(int32_t{1}));
  uint8_t byte;
  EXPECT_FALSE(f.reader.ReadBytes(&byte, 1));
  EXPECT_EQ(f.stream.Tell(), 0);
  // ReadU8 still consumes a byte, but the flag stays clear.
  EXPECT_EQ(f.reader.ReadU8(), 0xAA);
  // The byte is 0xBB: any nonzero value counts as true, not just 1.
  EXPECT_TRUE(f.reader.ReadBool());
  EXPECT_EQ(f.stream.Tell(), 2);
  EXPECT_FALSE(f.reader.IsOk());
}

TEST(BinaryReader, ShortSwappedReadGivesZero) {
  Fixture_s f({0x11, 0x22, 0x33}, kBigEndian);
  // Unlike the short read in host order, a short read that needs swapping drops the bytes that did
  // arrive.
  EXPECT_EQ(f.reader.ReadU32(), 0u);
  EXPECT_FALSE(f.reader.IsOk());
}

TEST(BinaryReader, ReadU8PastTheEndClearsTheFlag) {
  Fixture_s f({0x05});
  EXPECT_EQ(f.reader.ReadU8(), 5);
  EXPECT_TRUE(f.reader.IsOk());
  EXPECT_EQ(f.reader.ReadU8(), 0);
  EXPECT_FALSE(f.reader.IsOk());
  EXPECT_FALSE(f.reader.ReadBool());
}

TEST(BinaryReader, ArraysSwapEveryElement) {
  Fixture_s f({0x00, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
               0x00, 0x04},
              kBigEndian);
  uint16_t u16[2];
  uint32_t u32[1];
  uint64_t u64[1];
  // The three calls use up 4, 4 and 8 of the 16 bytes, so each one also checks that the one before
  // stopped at the right place.
  EXPECT_TRUE(f.reader.ReadArrayU16(u16, 2));
  EXPECT_TRUE(f.reader.ReadArrayU32(u32, 1));
  EXPECT_TRUE(f.reader.ReadArrayU64(u64, 1));
  EXPECT_EQ(u16[0], 1);
  EXPECT_EQ(u16[1], 2);
  EXPECT_EQ(u32[0], 3u);
  EXPECT_EQ(u64[0], 4u);
  // A count of zero succeeds even with a null target and with the stream at its end, because
  // nothing has to be read.
  EXPECT_TRUE(f.reader.ReadArrayU32(nullptr, 0));
}

TEST(BinaryReader, ShortArrayReadKeepsTheRawBytes) {
  Fixture_s f({0x00, 0x01, 0x00}, kBigEndian);
  // Three bytes are too few for two elements. The swap runs only after a complete read, so 00 01
  // stays as it was stored and reads as 0x0100 on a little-endian machine.
  uint16_t values[2] = {0xFFFF, 0xFFFF};
  EXPECT_FALSE(f.reader.ReadArrayU16(values, 2));
  EXPECT_EQ(values[0], 0x0100);  // as stored, not swapped
  EXPECT_FALSE(f.reader.IsOk());
}

TEST(BinaryReader, ArrayReadRefusesBadArguments) {
  for (const int32_t count : {-1, 1}) {
    Fixture_s f({1, 2, 3, 4});
    // Pairs a good pointer with the count -1, then a null pointer with the count 1, so that each
    // pass has a single bad argument.
    EXPECT_FALSE(f.reader.ReadArrayU16(
        count < 0 ? reinterpret_cast<uint16_t*>(f.bytes.data()) : nullptr, count));
    EXPECT_FALSE(f.reader.IsOk());
  }
}

TEST(BinaryReader, ReadBytes) {
  Fixture_s f({1, 2, 3});
  uint8_t buffer[4] = {};
  EXPECT_TRUE(f.reader.ReadBytes(buffer, 2));
  EXPECT_EQ(buffer[1], 2);
  // One byte is left and two are asked for; a partial read counts as a failure.
  EXPECT_FALSE(f.reader.ReadBytes(buffer, 2));
  EXPECT_FALSE(f.reader.IsOk());

  Fixture_s g({1, 2, 3});
  EXPECT_FALSE(g.reader.ReadBytes(nullptr, 1));
  EXPECT_FALSE(g.reader.IsOk());
}

TEST(BinaryReader, SeekAndSkip) {
  Fixture_s f({0, 1, 2, 3, 4, 5, 6, 7});
  EXPECT_TRUE(f.reader.Seek(3));
  EXPECT_EQ(f.reader.Tell(), 3);
  // Goes from 3 to 5; reading a byte moves on to 6, and the skip by -6 comes back to 0.
  EXPECT_TRUE(f.reader.Skip(int64_t{2}));
  EXPECT_EQ(f.reader.ReadU8(), 5);
  EXPECT_TRUE(f.reader.Skip(int32_t{-6}));
  EXPECT_EQ(f.reader.ReadU8(), 0);
  // Landing elsewhere than asked fails without clearing the flag.
  EXPECT_FALSE(f.reader.Seek(20));
  EXPECT_FALSE(f.reader.Skip(int32_t{100}));
  EXPECT_FALSE(f.reader.Skip(int64_t{100}));
  // The return value is the only sign of a failed move, so a caller that ignores it will not learn
  // of it from IsOk.
  EXPECT_TRUE(f.reader.IsOk());
  EXPECT_EQ(f.reader.GetSize(), 8);
}

TEST(BinaryReader, ReadShortString) {
  struct Case_s {
    std::vector<uint8_t> bytes;
    const char* text;
    bool ok;
  };
  const Case_s cases[] = {
      {{3, 'a', 'b', 'c', 'd'}, "abc", true},
      {{0, 'a'}, "", true},
      {{5, 'x', 'y'}, "xy", false},  // truncated: the flag clears
      {{}, "", false},               // no length byte at all
  };
  for (const Case_s& c : cases) {
    Fixture_s f(c.bytes);
    // ReadShortString is not told the buffer's size, so the caller must provide 256 bytes: up to
    // 255 characters, the most a one-byte length can state, plus the terminator.
    char buffer[256];
    // Filled with a visible character so that a missing terminator would show up in the
    // comparison.
    std::memset(buffer, '#', sizeof buffer);
    // True even for the truncated and the empty input; just a null buffer gives false.
    EXPECT_TRUE(f.reader.ReadShortString(buffer));
    EXPECT_STREQ(buffer, c.text);
    EXPECT_EQ(f.reader.IsOk(), c.ok);
  }
  Fixture_s f({1, 'a'});
  EXPECT_FALSE(f.reader.ReadShortString(nullptr));
}

TEST(BinaryReader, ReadShortStringOfTheLongestLength) {
  std::vector<uint8_t> bytes(256, 'q');
  bytes[0] = 255;
  Fixture_s f(bytes);
  char buffer[256];
  EXPECT_TRUE(f.reader.ReadShortString(buffer));
  EXPECT_EQ(std::strlen(buffer), 255u);
  EXPECT_TRUE(f.reader.IsOk());
}

TEST(BinaryReader, ReadStringInBothOrders) {
  // The four-byte length follows the reader's byte order, while the characters are stored as they
  // are, with no terminator.
  Fixture_s little({3, 0, 0, 0, 'a', 'b', 'c'}, kLittleEndian);
  Fixture_s big({0, 0, 0, 3, 'a', 'b', 'c'}, kBigEndian);
  for (Fixture_s* f : {&little, &big}) {
    String_c text;
    EXPECT_TRUE(f->reader.ReadString(&text));
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(text.Length(), 3);
    EXPECT_TRUE(f->reader.IsOk());
  }
}

TEST(BinaryReader, ReadStringOfLengthZeroLeavesTheString) {
  Fixture_s f({0, 0, 0, 0, 'x'});
  String_c text("before");
  // A zero length leaves the old text in place, so a caller that expects an empty result has to
  // pass in an empty string.
  EXPECT_TRUE(f.reader.ReadString(&text));
  EXPECT_EQ(text, "before");
  EXPECT_TRUE(f.reader.IsOk());
  // The length is consumed but the 'x' behind it is not.
  EXPECT_EQ(f.reader.Tell(), 4);
  EXPECT_FALSE(f.reader.ReadString(nullptr));
}

TEST(BinaryReader, ReadStringLongerThanTheDataLeftClearsTheFlag) {
  // A length of 10 with 4 bytes left, and a huge length: neither is taken
  // as an allocation size; the string stays as it was.
  const std::vector<uint8_t> cases[] = {
      {10, 0, 0, 0, 'a', 'b', 'c', 'd'},
      {0xFF, 0xFF, 0xFF, 0x7F, 'a'},
      {0xFF, 0xFF, 0xFF, 0xFF, 'a'},
  };
  for (const std::vector<uint8_t>& bytes : cases) {
    Fixture_s f(bytes);
    String_c text("kept");
    EXPECT_TRUE(f.reader.ReadString(&text));
    EXPECT_FALSE(f.reader.IsOk());
    EXPECT_EQ(text, "kept");
    // The string still has its built-in capacity, which shows that no memory was set aside for the
    // claimed length.
    EXPECT_EQ(text.Capacity(), String_c::kInlineCapacity);
  }
}

TEST(BinaryReader, ReadStringDoesNothingOnceFailed) {
  Fixture_s f({2, 0, 0, 0, 'h', 'i'});
  // Lands exactly at the end, a valid position, so the flag is still set until the next read finds
  // nothing.
  f.reader.Skip(int32_t{6});
  EXPECT_EQ(f.reader.ReadU8(), 0);  // past the end: the flag clears
  // Puts a complete string in front of the reader again, so that only the cleared flag can explain
  // why it is not read.
  f.stream.Seek(0, Stream_c::kSeekStart);
  String_c text("old");
  EXPECT_TRUE(f.reader.ReadString(&text));
  EXPECT_EQ(text, "old");
  EXPECT_EQ(f.stream.Tell(), 0);
}

TEST(BinaryReader, ReadStringWithATruncatedLengthClearsTheFlag) {
  Fixture_s f({2, 0});
  String_c text("old");
  // A short host-order read keeps what arrived, here 2, so the flag has to be checked before that
  // number is used as a length.
  EXPECT_TRUE(f.reader.ReadString(&text));
  EXPECT_FALSE(f.reader.IsOk());
  EXPECT_EQ(text, "old");
}

}  // namespace
}  // namespace qvl
