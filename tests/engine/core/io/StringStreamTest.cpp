/*
 * Checks a growing stream that appends on Write but reads from a separate position. Write leaves
 * that position alone, Read and Seek move it, and WriteAt and ReadAt take explicit offsets.
 * Truncate uses the position as the new end of the data. Most checks compare the whole data as
 * text through one helper, which works on a copy and therefore leaves the tested stream as it was.
 */
#include "engine/core/io/StringStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace qvl {
namespace {

// Takes the stream as const and reads through a copy, so it depends on the copy constructor.
// ReadAt starts at offset 0 because the copy also inherits the position, which may be anywhere.
std::string contents(const StringStream_c& stream) {
  StringStream_c copy(stream);
  std::string text(static_cast<size_t>(copy.GetSize()), '\0');
  copy.ReadAt(text.data(), static_cast<int32_t>(text.size()), 0);
  return text;
}

TEST(StringStream, StartsEmptyAndFullyCapable) {
  StringStream_c stream;
  EXPECT_TRUE(stream.IsReadable());
  EXPECT_TRUE(stream.IsWritable());
  EXPECT_TRUE(stream.IsSeekable());
  EXPECT_EQ(stream.GetSize(), 0);
  char c;
  EXPECT_EQ(stream.Read(&c, 1), 0);
}

TEST(StringStream, WriteAppendsWhateverThePosition) {
  StringStream_c stream;
  EXPECT_EQ(stream.Write("hello", 5), 5);
  EXPECT_EQ(stream.Seek(0, Stream_c::kSeekStart), 0);
  // The position is 0, yet the bytes land after "hello". Code that wants to overwrite has to use
  // WriteAt.
  EXPECT_EQ(stream.Write("abc", 3), 3);
  EXPECT_EQ(stream.Tell(), 0);
  EXPECT_EQ(stream.GetSize(), 8);
  EXPECT_EQ(contents(stream), "helloabc");
}

TEST(StringStream, ReadMovesThePositionAndStopsAtTheEnd) {
  StringStream_c stream;
  stream.Write("abcdef", 6);
  char buffer[8] = {};
  EXPECT_EQ(stream.Read(buffer, 4), 4);
  EXPECT_EQ(std::string(buffer, 4), "abcd");
  // After 4 of the 6 bytes only "ef" is left, so the read is short.
  EXPECT_EQ(stream.Read(buffer, 4), 2);
  EXPECT_EQ(stream.Tell(), 6);
  EXPECT_EQ(stream.Read(buffer, 4), 0);
}

TEST(StringStream, WriteAtOverwritesAndExtends) {
  StringStream_c stream;
  stream.Write("abcdef", 6);
  EXPECT_EQ(stream.WriteAt("XY", 2, 1), 2);
  EXPECT_EQ(contents(stream), "aXYdef");
  // Three bytes at offset 5 replace the "f" and add two more, taking the size from 6 to 8.
  EXPECT_EQ(stream.WriteAt("123", 3, 5), 3);
  EXPECT_EQ(contents(stream), "aXYde123");
  // A write beyond the data fills the gap with zero bytes.
  EXPECT_EQ(stream.WriteAt("z", 1, 10), 1);
  // The length 11 is given because the literal contains zero bytes: 8 old bytes, 2 of gap and the
  // "z". Without it the string would end at the first zero.
  EXPECT_EQ(contents(stream), std::string("aXYde123\0\0z", 11));
  EXPECT_EQ(stream.Tell(), 0);
}

TEST(StringStream, TruncateCutsAtThePosition) {
  StringStream_c stream;
  stream.Write("abcde", 5);
  stream.Seek(2, Stream_c::kSeekStart);
  stream.Truncate();
  EXPECT_EQ(stream.GetSize(), 2);
  EXPECT_EQ(contents(stream), "ab");
  // Later appends continue after the cut.
  stream.Write("Z", 1);
  EXPECT_EQ(contents(stream), "abZ");
}

TEST(StringStream, CopyTakesTheBytesAndThePosition) {
  StringStream_c stream;
  stream.Write("abcdef", 6);
  stream.Seek(3, Stream_c::kSeekStart);
  StringStream_c copy(stream);
  EXPECT_EQ(copy.Tell(), 3);
  EXPECT_EQ(copy.GetSize(), 6);
  // Different addresses mean separate buffers, so the append to the original below cannot reach
  // the copy.
  EXPECT_NE(copy.GetData(), stream.GetData());
  stream.Write("g", 1);
  EXPECT_EQ(contents(copy), "abcdef");
}

TEST(StringStream, AppendsItsOwnBytesWhileGrowing) {
  StringStream_c stream;
  stream.Write("abcd", 4);
  // The source pointer lies in the stream's own buffer, which growth may replace. The old bytes
  // must stay readable until they have been copied. Each pass doubles the size: 4 times 2 to the
  // 6th is 256.
  for (int i = 0; i < 6; ++i) {
    const int32_t size = static_cast<int32_t>(stream.GetSize());
    EXPECT_EQ(stream.Write(stream.GetData(), size), size);
  }
  EXPECT_EQ(stream.GetSize(), 256);
  // 248 is a multiple of 4, so the tail starts on an "a".
  EXPECT_EQ(contents(stream).substr(248), "abcdabcd");
}

TEST(StringStream, ReserveKeepsTheData) {
  StringStream_c stream;
  stream.Write("ab", 2);
  stream.Reserve(1000);
  EXPECT_EQ(contents(stream), "ab");
  // A negative request neither fails nor shrinks the data.
  stream.Reserve(-5);
  EXPECT_EQ(stream.GetSize(), 2);
}

TEST(StringStream, FromAStringHoldsItsCharacters) {
  StringStream_c stream(String_c("text"));
  EXPECT_EQ(stream.Tell(), 0);
  EXPECT_EQ(stream.GetSize(), 4);
  EXPECT_EQ(contents(stream), "text");
  EXPECT_TRUE(stream.IsWritable());
  // The braces matter: with parentheses this line would declare a function instead of an object.
  StringStream_c empty{String_c()};
  EXPECT_EQ(empty.GetSize(), 0);
}

TEST(StringStream, CopyToSetsTheArrayToTheData) {
  StringStream_c stream;
  stream.Write("abcdef", 6);
  stream.Seek(4, Stream_c::kSeekStart);
  Vector_c<uint8_t> bytes;
  bytes.PushBack('z');
  // The position is 4 and the array already holds a "z"; neither counts, as all six bytes replace
  // the old content.
  stream.CopyTo(bytes);
  ASSERT_EQ(bytes.Count(), 6);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.Data()), 6), "abcdef");
  // A longer array shrinks to the data.
  StringStream_c shorter;
  shorter.Write("xy", 2);
  shorter.CopyTo(bytes);
  EXPECT_EQ(bytes.Count(), 2);
  EXPECT_EQ(bytes[1], 'y');
}

TEST(StringStream, RefusesBadArguments) {
  StringStream_c stream;
  EXPECT_EQ(stream.Write(nullptr, 3), 0);
  EXPECT_EQ(stream.Write("abc", -1), 0);
  EXPECT_EQ(stream.WriteAt("abc", 3, -1), 0);
  stream.Write("abc", 3);
  char buffer[4];
  // Offset 4 is beyond the 3 bytes held, so nothing is read.
  EXPECT_EQ(stream.ReadAt(buffer, 2, 4), 0);
  EXPECT_EQ(stream.ReadAt(nullptr, 2, 0), 0);
}

}  // namespace
}  // namespace qvl
