/*
 * Checks a writer that puts typed values into a stream in a chosen byte order, either by comparing
 * the stored bytes or by reading them back with BinaryReader_c. A failed write clears one flag for
 * good, and later writes are then refused, except through WriteRaw. Strings are stored behind
 * their length, one byte in the short form and four in the long one, without a terminator.
 */
#include "engine/core/io/BinaryWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/io/BinaryReader.h"
#include "engine/core/io/MemStream.h"
#include "engine/core/io/MemWriteStream.h"
#include "engine/core/io/StringStream.h"

namespace qvl {
namespace {

std::vector<uint8_t> bytesOf(StringStream_c& stream) {
  std::vector<uint8_t> bytes(static_cast<size_t>(stream.GetSize()));
  // ReadAt takes its own offset, so the stream need not be rewound after writing.
  stream.ReadAt(bytes.data(), static_cast<int32_t>(bytes.size()), 0);
  return bytes;
}

TEST(BinaryWriter, RefusesAStreamThatIsNotWritable) {
  const uint8_t data[4] = {};
  MemStream_c readOnly(data, 4, false);
  BinaryWriter_c writer(&readOnly, kLittleEndian);
  EXPECT_FALSE(writer.IsOk());
  EXPECT_FALSE(writer.WriteU8(1));
  // WriteRaw does not look at the flag, yet it fails here as well, because there is no writable
  // stream to take the bytes.
  EXPECT_FALSE(writer.WriteRaw(data, 1));
  BinaryWriter_c none(nullptr, kLittleEndian);
  EXPECT_FALSE(none.IsOk());
  EXPECT_FALSE(none.WriteString("x"));
}

TEST(BinaryWriter, ByteOrders) {
  struct Case_s {
    int32_t order;
    std::vector<uint8_t> bytes;
  };
  // As in the reader's table, the host and swapped rows assume a little-endian machine.
  const Case_s cases[] = {
      {kBigEndian, {0x11, 0x22, 0x11, 0x22, 0x33, 0x44}},
      {kLittleEndian, {0x22, 0x11, 0x44, 0x33, 0x22, 0x11}},
      {kHostOrder, {0x22, 0x11, 0x44, 0x33, 0x22, 0x11}},
      {kSwappedOrder, {0x11, 0x22, 0x11, 0x22, 0x33, 0x44}},
  };
  for (const Case_s& c : cases) {
    StringStream_c stream;
    BinaryWriter_c writer(&stream, c.order);
    EXPECT_TRUE(writer.WriteU16(0x1122));
    EXPECT_TRUE(writer.WriteU32(0x11223344));
    EXPECT_EQ(bytesOf(stream), c.bytes) << c.order;
  }
}

TEST(BinaryWriter, RoundTripsThroughTheReaderInBothOrders) {
  for (const int32_t order : {kBigEndian, kLittleEndian}) {
    StringStream_c stream;
    BinaryWriter_c writer(&stream, order);
    // The stream holds no type tags, so the reads below have to repeat these calls in the same
    // order and with the same widths.
    EXPECT_TRUE(writer.WriteU8(0xFE));
    EXPECT_TRUE(writer.WriteBool(true));
    EXPECT_TRUE(writer.WriteBool(false));
    EXPECT_TRUE(writer.WriteU16(0xBEEF));
    EXPECT_TRUE(writer.WriteU32(0xDEADBEEF));
    EXPECT_TRUE(writer.WriteFloat(-2.75f));
    // One third has no exact binary form and fills the whole mantissa. Exact equality still holds
    // on reading, because the bits are copied and not converted.
    EXPECT_TRUE(writer.WriteDouble(1.0 / 3.0));
    EXPECT_TRUE(writer.WriteShortString("short"));
    EXPECT_TRUE(writer.WriteBytes("raw", 3));
    EXPECT_TRUE(writer.IsOk());

    // No seek is needed in between: the reader starts at the first byte although the writer has
    // just finished at the end.
    BinaryReader_c reader(&stream, order);
    EXPECT_EQ(reader.ReadU8(), 0xFE);
    EXPECT_TRUE(reader.ReadBool());
    EXPECT_FALSE(reader.ReadBool());
    EXPECT_EQ(reader.ReadU16(), 0xBEEF);
    EXPECT_EQ(reader.ReadU32(), 0xDEADBEEFu);
    EXPECT_EQ(reader.ReadFloat(), -2.75f);
    EXPECT_EQ(reader.ReadDouble(), 1.0 / 3.0);
    char text[256];
    EXPECT_TRUE(reader.ReadShortString(text));
    EXPECT_STREQ(text, "short");
    char raw[3];
    // WriteBytes stores no length, so the reader has to know that there are 3 bytes.
    EXPECT_TRUE(reader.ReadBytes(raw, 3));
    EXPECT_EQ(std::string(raw, 3), "raw");
    EXPECT_TRUE(reader.IsOk());
    EXPECT_EQ(reader.Tell(), reader.GetSize());
  }
}

TEST(BinaryWriter, StringsRoundTripThroughTheReader) {
  for (const int32_t order : {kBigEndian, kLittleEndian}) {
    // 1000 characters are more than a one-byte length could state, so this needs the four-byte
    // form.
    const std::string longText(1000, 'L');
    StringStream_c stream;
    BinaryWriter_c writer(&stream, order);
    EXPECT_TRUE(writer.WriteString(longText.c_str()));
    EXPECT_TRUE(writer.WriteString("second"));
    BinaryReader_c reader(&stream, order);
    String_c first, second;
    EXPECT_TRUE(reader.ReadString(&first));
    // Comes out right only if the first read consumed exactly its own length and characters.
    EXPECT_TRUE(reader.ReadString(&second));
    EXPECT_EQ(first, longText.c_str());
    EXPECT_EQ(second, "second");
    EXPECT_TRUE(reader.IsOk());
  }
}

TEST(BinaryWriter, DoubleInBigEndianReversesAllEightBytes) {
  StringStream_c stream;
  BinaryWriter_c writer(&stream, kBigEndian);
  EXPECT_TRUE(writer.WriteDouble(1.0));  // 0x3FF0000000000000
  // Swapping each four-byte half on its own would put 3F F0 at offset 4 instead of at the front.
  EXPECT_EQ(bytesOf(stream), (std::vector<uint8_t>{0x3F, 0xF0, 0, 0, 0, 0, 0, 0}));
}

TEST(BinaryWriter, ShortStrings) {
  struct Case_s {
    std::string text;
    bool null;
    size_t size;
    uint8_t length;
  };
  // Text beyond 255 characters is cut: 300 become 255 plus the length byte, 256 in all. Null is
  // stored like an empty string, as a single zero byte.
  const Case_s cases[] = {
      {std::string(300, 'x'), false, 256, 255},
      {std::string(255, 'y'), false, 256, 255},
      {"abc", false, 4, 3},
      {"", false, 1, 0},
      {"", true, 1, 0},
  };
  for (const Case_s& c : cases) {
    StringStream_c stream;
    BinaryWriter_c writer(&stream, kLittleEndian);
    EXPECT_TRUE(writer.WriteShortString(c.null ? nullptr : c.text.c_str()));
    const std::vector<uint8_t> bytes = bytesOf(stream);
    ASSERT_EQ(bytes.size(), c.size);
    EXPECT_EQ(bytes[0], c.length);
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.end()), c.text.substr(0, c.length));
  }
}

TEST(BinaryWriter, StringsHaveA32BitLength) {
  for (const int32_t order : {kBigEndian, kLittleEndian}) {
    StringStream_c stream;
    BinaryWriter_c writer(&stream, order);
    EXPECT_TRUE(writer.WriteString("hey"));
    EXPECT_TRUE(writer.WriteString(nullptr));
    EXPECT_TRUE(writer.WriteString(""));
    // The strings take 7, 4 and 4 bytes. Null and empty look the same once stored, so a reader
    // cannot tell them apart.
    const std::vector<uint8_t> expected =
        order == kBigEndian
            ? std::vector<uint8_t>{0, 0, 0, 3, 'h', 'e', 'y', 0, 0, 0, 0, 0, 0, 0, 0}
            : std::vector<uint8_t>{3, 0, 0, 0, 'h', 'e', 'y', 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(bytesOf(stream), expected);
  }
}

TEST(BinaryWriter, AFullStreamClearsTheFlagForGood) {
  uint8_t target[5];
  MemWriteStream_c stream(target, sizeof target);
  BinaryWriter_c writer(&stream, kLittleEndian);
  EXPECT_TRUE(writer.WriteU32(1));
  EXPECT_FALSE(writer.WriteU16(2));  // only one byte fits
  EXPECT_FALSE(writer.IsOk());
  // Makes room in the stream again, so the refusals that follow can come only from the flag.
  stream.Seek(0, Stream_c::kSeekStart);
  EXPECT_FALSE(writer.WriteU8(3));
  EXPECT_FALSE(writer.WriteString("a"));
  // Still the low byte of the first value, so the refused writes left the target alone.
  EXPECT_EQ(target[0], 1);
  // WriteRaw ignores the flag and leaves it alone.
  EXPECT_TRUE(writer.WriteRaw("\x09", 1));
  EXPECT_EQ(target[0], 9);
  EXPECT_FALSE(writer.IsOk());
}

TEST(BinaryWriter, StringWhoseCharactersDoNotFitFails) {
  uint8_t target[6];
  MemWriteStream_c stream(target, sizeof target);
  BinaryWriter_c writer(&stream, kLittleEndian);
  // The length takes 4 of the 6 bytes and leaves 2 for six characters, so the call must report a
  // failure even though its first part fitted.
  EXPECT_FALSE(writer.WriteString("abcdef"));
  EXPECT_FALSE(writer.IsOk());
}

TEST(BinaryWriter, WriteBytesRefusesANullSource) {
  StringStream_c stream;
  BinaryWriter_c writer(&stream, kLittleEndian);
  // A null source is accepted as long as no bytes are asked for; with a count of 2 it clears the
  // flag.
  EXPECT_TRUE(writer.WriteBytes(nullptr, 0));
  EXPECT_FALSE(writer.WriteBytes(nullptr, 2));
  EXPECT_FALSE(writer.IsOk());
}

}  // namespace
}  // namespace qvl
