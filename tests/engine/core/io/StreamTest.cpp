/*
 * Checks what the stream base class does when nothing is overridden, then how copyStream moves
 * bytes between two memory streams. A copy runs from the source's position to the destination's
 * and ends at whichever comes first: the count, the end of the source or a full destination. The
 * copied bytes are read back with ReadAt from offset 0, so the destination's position after the
 * copy does not matter.
 */
#include "engine/core/io/Stream.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/io/MemStream.h"
#include "engine/core/io/MemWriteStream.h"

namespace qvl {
namespace {

// A stream that overrides nothing.
class BareStream_c : public Stream_c {};

// Output arguments start at non-zero values, so a call that left them alone would fail the checks.
// A derived stream that overrides only part of the interface gets these results for the rest.
TEST(Stream, DefaultsDoNothing) {
  BareStream_c stream;
  EXPECT_FALSE(stream.IsReadable());
  EXPECT_FALSE(stream.IsWritable());
  EXPECT_FALSE(stream.IsSeekable());
  EXPECT_EQ(stream.Tell(), 0);
  EXPECT_EQ(stream.GetSize(), 0);
  EXPECT_EQ(stream.Seek(5, Stream_c::kSeekStart), 0);
  int32_t available = 7;
  EXPECT_EQ(stream.GetReadWindow(available), nullptr);
  EXPECT_EQ(available, 0);
  available = 7;
  EXPECT_EQ(stream.GetWriteWindow(available), nullptr);
  EXPECT_EQ(available, 0);
  EXPECT_EQ(stream.CreateMemoryMappable(Stream_c::kMapReadOnly, 16), nullptr);
  char bytes[4] = {};
  EXPECT_EQ(stream.Write(bytes, 4), 0);
  EXPECT_EQ(stream.WriteAt(bytes, 4, 0), 0);
  EXPECT_EQ(stream.Read(bytes, 4), 0);
  EXPECT_EQ(stream.ReadAt(bytes, 4, 0), 0);
  int64_t creation = 1, access = 2, write = 3;
  EXPECT_FALSE(stream.GetFileTimes(creation, access, write));
  // The three times start at 1, 2 and 3, so a sum of 0 shows that they were overwritten although
  // the call reports failure.
  EXPECT_EQ(creation + access + write, 0);
  EXPECT_FALSE(stream.Close());
}

// Fills the bytes with a sequence that wraps at 256: index 36 gives 255 and index 37 gives 262 -
// 256 = 6. Because 7 is odd, a value comes back only after 256 bytes, so neighbouring bytes differ
// and small shifts show up.
std::vector<uint8_t> pattern(int size) {
  std::vector<uint8_t> bytes(size);
  for (int i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 3);
  return bytes;
}

TEST(CopyStream, NonPositiveCountCopiesNothing) {
  const std::vector<uint8_t> bytes = pattern(10);
  for (const int64_t count : {int64_t{0}, int64_t{-1}}) {
    MemStream_c source(bytes.data(), 10, false);
    MemWriteStream_c destination(nullptr, 16);
    // A negative count is not taken as a request to copy everything; the source does not even
    // move.
    EXPECT_EQ(copyStream(source, destination, count), 0);
    EXPECT_EQ(source.Tell(), 0);
    EXPECT_EQ(destination.GetSize(), 0);
  }
}

TEST(CopyStream, StopsAtTheEndOfTheSource) {
  const std::vector<uint8_t> bytes = pattern(2500);
  MemStream_c source(bytes.data(), 2500, false);
  MemWriteStream_c destination(nullptr, 64);
  EXPECT_EQ(copyStream(source, destination, 3000), 2500);
  // Stops the test here on a wrong size, before the bytes are read back. Starting at 64 bytes, the
  // destination had to grow to reach 2500.
  ASSERT_EQ(destination.GetSize(), 2500);
  std::vector<uint8_t> copy(2500);
  EXPECT_EQ(destination.ReadAt(copy.data(), 2500, 0), 2500);
  EXPECT_EQ(copy, bytes);
}

TEST(CopyStream, StopsAtTheCountFromTheSourcePosition) {
  const std::vector<uint8_t> bytes = pattern(3000);
  MemStream_c source(bytes.data(), 3000, false);
  source.Seek(100, Stream_c::kSeekStart);
  MemWriteStream_c destination(nullptr, 64);
  EXPECT_EQ(copyStream(source, destination, 1500), 1500);
  // 100 + 1500 = 1600: the source must not be read past the count, or a caller that continues
  // reading would lose bytes.
  EXPECT_EQ(source.Tell(), 1600);
  std::vector<uint8_t> copy(1500);
  ASSERT_EQ(destination.ReadAt(copy.data(), 1500, 0), 1500);
  EXPECT_EQ(copy, std::vector<uint8_t>(bytes.begin() + 100, bytes.begin() + 1600));
}

TEST(CopyStream, StopsWhenTheDestinationIsFull) {
  const std::vector<uint8_t> bytes = pattern(2000);
  MemStream_c source(bytes.data(), 2000, false);
  uint8_t target[1500];
  MemWriteStream_c destination(target, sizeof target);
  // The result counts the bytes that the destination accepted, not those requested.
  EXPECT_EQ(copyStream(source, destination, 2000), 1500);
  EXPECT_EQ(destination.GetSize(), 1500);
  EXPECT_FALSE(destination.IsWritable());
}

}  // namespace
}  // namespace qvl
