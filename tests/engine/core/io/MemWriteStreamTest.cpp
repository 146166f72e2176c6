/*
 * Checks a memory stream that writes either into a caller's fixed buffer or, when given null, into
 * a buffer of its own that grows. A fixed buffer cuts a write short once it is full; an owned one
 * gains room instead. The tests keep size, position and capacity apart: size follows the highest
 * byte written, and Seek is bounded by it.
 */
#include "engine/core/io/MemWriteStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace qvl {
namespace {

const uint8_t kBytes[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// Derives the capacity from the room left after the position plus the position itself. With 5
// bytes written and no room left this gives 0 + 5 = 5.
int32_t capacityOf(MemWriteStream_c& stream) {
  const int64_t position = stream.Tell();
  int32_t available = 0;
  stream.GetWriteWindow(available);
  return static_cast<int32_t>(available + position);
}

TEST(MemWriteStream, CallerBufferTakesWhatFitsThenStopsBeingWritable) {
  uint8_t target[16] = {};
  MemWriteStream_c stream(target, 16);
  EXPECT_TRUE(stream.IsWritable());
  EXPECT_EQ(stream.Write(kBytes, 10), 10);
  // Only 16 - 10 = 6 bytes of room remain, so the write is partial and its return value has to be
  // checked.
  EXPECT_EQ(stream.Write(kBytes, 10), 6);
  EXPECT_FALSE(stream.IsWritable());
  EXPECT_EQ(stream.Write(kBytes, 1), 0);
  EXPECT_EQ(stream.GetSize(), 16);
  EXPECT_EQ(std::memcmp(target + 10, kBytes, 6), 0);
  // Seeking back makes room again.
  stream.Seek(0, Stream_c::kSeekStart);
  EXPECT_TRUE(stream.IsWritable());
}

TEST(MemWriteStream, OwnedBufferGrowsInSteps) {
  MemWriteStream_c stream(nullptr, 8);  // grow step 2
  EXPECT_EQ(capacityOf(stream), 8);
  EXPECT_EQ(stream.WriteAt(kBytes, 13, 0), 13);
  // 13 bytes need 5 more than the initial 8; three steps of 2 give 8 + 6 = 14.
  EXPECT_EQ(capacityOf(stream), 14);
  EXPECT_EQ(stream.GetSize(), 13);
  EXPECT_EQ(stream.Tell(), 0);
  uint8_t back[13];
  EXPECT_EQ(stream.Read(back, 13), 13);
  EXPECT_EQ(std::memcmp(back, kBytes, 13), 0);
}

TEST(MemWriteStream, OwnedBufferOfZeroCapacityStillWorks) {
  MemWriteStream_c stream(nullptr, 0);
  EXPECT_TRUE(stream.IsWritable());
  EXPECT_EQ(capacityOf(stream), 1);
  // Growth must make progress even from a requested capacity of 0, where a step in proportion to
  // it would be 0.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(stream.Write(kBytes + i, 1), 1);
  EXPECT_EQ(stream.GetSize(), 5);
  EXPECT_EQ(capacityOf(stream), 5);
}

TEST(MemWriteStream, WriteAtKeepsThePositionAndSizeIsTheHighestWrite) {
  MemWriteStream_c stream(nullptr, 32);
  EXPECT_EQ(stream.Write(kBytes, 8), 8);
  EXPECT_EQ(stream.WriteAt(kBytes, 2, 2), 2);
  EXPECT_EQ(stream.Tell(), 8);
  // Offsets 2 and 3 lie inside the data, so the size stays 8. The later write at 20 ends at 24 and
  // raises it.
  EXPECT_EQ(stream.GetSize(), 8);
  EXPECT_EQ(stream.WriteAt(kBytes, 4, 20), 4);
  EXPECT_EQ(stream.GetSize(), 24);
  EXPECT_EQ(stream.WriteAt(nullptr, 4, 0), 0);
  EXPECT_EQ(stream.WriteAt(kBytes, 4, -1), 0);
}

TEST(MemWriteStream, SeekClampsToTheDataNotTheCapacity) {
  MemWriteStream_c stream(nullptr, 32);
  stream.Write(kBytes, 5);
  // Offset 20 is within the capacity of 32 but beyond the 5 bytes written.
  EXPECT_EQ(stream.Seek(20, Stream_c::kSeekStart), 5);
  EXPECT_EQ(stream.Seek(-2, Stream_c::kSeekEnd), 3);
  EXPECT_EQ(stream.Seek(-9, Stream_c::kSeekCurrent), 0);
}

TEST(MemWriteStream, WindowsCoverTheRoomAndTheData) {
  uint8_t target[16] = {};
  MemWriteStream_c stream(target, 16);
  stream.Write(kBytes, 6);
  stream.Seek(2, Stream_c::kSeekStart);
  int32_t available = 0;
  EXPECT_EQ(stream.GetWriteWindow(available), target + 2);
  // Room runs to the end of the buffer, 16 - 2 = 14; readable data ends at the size, 6 - 2 = 4.
  EXPECT_EQ(available, 14);
  EXPECT_EQ(stream.GetReadWindow(available), target + 2);
  EXPECT_EQ(available, 4);
}

TEST(MemWriteStream, ACallerBufferOfNoBytesAcceptsNothing) {
  uint8_t target[1];
  // A non-null pointer selects the fixed buffer even at size 0, unlike null with 0, which grows.
  MemWriteStream_c stream(target, 0);
  EXPECT_FALSE(stream.IsWritable());
  EXPECT_EQ(stream.Write(kBytes, 1), 0);
}

}  // namespace
}  // namespace qvl
