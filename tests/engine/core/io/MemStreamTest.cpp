/*
 * Checks reading, seeking and window access over a fixed block of memory. The block holds ten
 * bytes whose values equal their indices, so a byte read back names the offset it came from. Each
 * test builds its own stream, so no position carries over between tests. Seek and Read move the
 * position, while ReadAt takes its own offset and leaves the position alone.
 */
#include "engine/core/io/MemStream.h"

#include <gtest/gtest.h>

#include <cstring>

namespace qvl {
namespace {

const uint8_t kBytes[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

// The size is 16 while the pointer is null, so the pointer alone has to switch everything off.
// Since available starts at 1, the 0 proves that the call wrote it.
TEST(MemStream, OverANullBufferIsNeitherReadableNorSeekable) {
  MemStream_c stream(nullptr, 16, false);
  EXPECT_FALSE(stream.IsReadable());
  EXPECT_FALSE(stream.IsSeekable());
  EXPECT_FALSE(stream.IsWritable());
  uint8_t buffer[4];
  EXPECT_EQ(stream.Read(buffer, 4), 0);
  int32_t available = 1;
  EXPECT_EQ(stream.GetReadWindow(available), nullptr);
  EXPECT_EQ(available, 0);
}

TEST(MemStream, IsReadableAndSeekableButNeverWritable) {
  MemStream_c stream(kBytes, 10, false);
  EXPECT_TRUE(stream.IsReadable());
  EXPECT_TRUE(stream.IsSeekable());
  EXPECT_FALSE(stream.IsWritable());
  EXPECT_EQ(stream.Write(kBytes, 2), 0);
  EXPECT_EQ(stream.GetSize(), 10);
}

TEST(MemStream, SeekClampsToTheData) {
  struct Case_s {
    int64_t start, offset;
    int32_t origin;
    int64_t expected;
  };
  const Case_s cases[] = {
      {3, -5, Stream_c::kSeekStart, 0},    {3, 4, Stream_c::kSeekStart, 4},
      {3, 10, Stream_c::kSeekEnd, 10},     {3, -1, Stream_c::kSeekEnd, 9},
      {3, 2, Stream_c::kSeekCurrent, 5},   {3, -9, Stream_c::kSeekCurrent, 0},
      {3, 99, Stream_c::kSeekCurrent, 10}, {3, INT64_MAX, Stream_c::kSeekEnd, 10},
  };
  // Each case starts at 3 on a fresh stream. From the end, -1 gives 10 - 1 = 9; from the current
  // position, -9 gives -6, which clamps to 0. INT64_MAX from the end would overflow a plain 64-bit
  // sum, so the clamp has to cope with that.
  for (const Case_s& c : cases) {
    MemStream_c stream(kBytes, 10, false);
    stream.Seek(c.start, Stream_c::kSeekStart);
    EXPECT_EQ(stream.Seek(c.offset, c.origin), c.expected) << c.offset << " from " << c.origin;
    EXPECT_EQ(stream.Tell(), c.expected);
  }
}

TEST(MemStream, ReadAtTheEndReturnsWhatIsLeft) {
  MemStream_c stream(kBytes, 10, false);
  stream.Seek(6, Stream_c::kSeekStart);
  uint8_t buffer[10] = {};
  EXPECT_EQ(stream.Read(buffer, 10), 4);
  EXPECT_EQ(std::memcmp(buffer, kBytes + 6, 4), 0);
  EXPECT_EQ(stream.Tell(), 10);
  EXPECT_EQ(stream.Read(buffer, 10), 0);
}

TEST(MemStream, ReadAtLeavesThePosition) {
  MemStream_c stream(kBytes, 10, false);
  uint8_t buffer[3];
  EXPECT_EQ(stream.ReadAt(buffer, 3, 7), 3);
  EXPECT_EQ(buffer[0], 7);
  EXPECT_EQ(stream.Tell(), 0);
  // Offset 10 equals the size, so nothing is left to read. Offsets outside the data and a negative
  // count give 0 as well.
  EXPECT_EQ(stream.ReadAt(buffer, 3, 10), 0);
  EXPECT_EQ(stream.ReadAt(buffer, 3, 11), 0);
  EXPECT_EQ(stream.ReadAt(buffer, 3, -1), 0);
  EXPECT_EQ(stream.ReadAt(buffer, -3, 0), 0);
}

TEST(MemStream, ReadWindowShowsTheBytesFromThePosition) {
  MemStream_c stream(kBytes, 10, false);
  stream.Seek(4, Stream_c::kSeekStart);
  int32_t available = 0;
  const uint8_t* window = stream.GetReadWindow(available);
  // The pointer comparison shows that the window lies in the caller's own bytes, not in a copy.
  EXPECT_EQ(window, kBytes + 4);
  EXPECT_EQ(available, 6);
}

TEST(MemStream, FreesAnOwnedBuffer) {
  // The sanitizer build reports the block if the stream does not free it.
  uint8_t* owned = new uint8_t[8]();
  // Passing true hands the block to the stream, so the test must not delete it.
  MemStream_c stream(owned, 8, true);
  EXPECT_EQ(stream.GetSize(), 8);
}

}  // namespace
}  // namespace qvl
