/*
 * Checks that a tar archive loaded from a stream can be read member by member, by index or by
 * exact name. The fixture functions build the archives as strings, so a test can join members,
 * damage single header bytes or leave out the end blocks before loading. Load goes through the
 * members in order, and those read before any damage stay available even though it returns false.
 */
#include "engine/files/TarArchive.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/io/MemStream.h"
#include "engine/core/io/StringStream.h"
#include "tests/engine/files/StreamText.h"
#include "tests/engine/files/TarFixture.h"

namespace qvl {
namespace {

using test::readAll;
using test::tarEnd;
using test::tarMember;

// The source stream is gone when this returns, so entries opened later must come from what the
// archive itself holds.
bool load(TarArchive_c& archive, const std::string& bytes) {
  MemStream_c source(bytes.data(), static_cast<int32_t>(bytes.size()), false);
  return archive.Load(&source);
}

TEST(TarArchiveTest, ReadsMembersByNameAndIndex) {
  TarArchive_c archive;
  // One byte more than a 512-byte block, so the data spills into a second block and the fill has
  // to be skipped.
  const std::string big(513, 'b');
  ASSERT_TRUE(load(archive, tarMember("Header.txt", "turn 3") + tarMember("empty", "") +
                                tarMember("dir/big.bin", big) + tarEnd()));
  ASSERT_EQ(archive.GetCount(), 3);
  EXPECT_EQ(archive.GetName(2), "dir/big.bin");
  EXPECT_EQ(readAll(archive.OpenEntry(String_c("Header.txt"))), "turn 3");
  EXPECT_EQ(readAll(archive.OpenEntry(1)), "");
  EXPECT_EQ(readAll(archive.OpenEntry(2)), big) << "a 513-byte member is followed by 511 fill";
  EXPECT_EQ(archive.OpenEntry(String_c("header.txt")), nullptr) << "names compare exactly";
  EXPECT_EQ(archive.OpenEntry(3), nullptr);
  EXPECT_EQ(archive.OpenEntry(-1), nullptr);
}

TEST(TarArchiveTest, EachOpenedEntryIsAnIndependentCopy) {
  TarArchive_c archive;
  ASSERT_TRUE(load(archive, tarMember("a", "abc") + tarEnd()));
  std::unique_ptr<StringStream_c> first(archive.OpenEntry(0));
  ASSERT_TRUE(first);
  char c;
  EXPECT_EQ(first->Read(&c, 1), 1);
  // Changes only this copy. The entry opened next starts at the beginning and still reads abc.
  first->Write("d", 1);
  EXPECT_EQ(readAll(archive.OpenEntry(0)), "abc");
}

TEST(TarArchiveTest, TheLaterOfTwoEqualNamesWins) {
  TarArchive_c archive;
  ASSERT_TRUE(load(archive, tarMember("same", "first") + tarMember("same", "second") + tarEnd()));
  EXPECT_EQ(readAll(archive.OpenEntry(String_c("same"))), "second");
  EXPECT_EQ(readAll(archive.OpenEntry(0)), "first");
  // The earlier member is hidden from lookups by name only; each index still reaches its own data.
  EXPECT_EQ(readAll(archive.OpenEntry(1)), "second");
}

TEST(TarArchiveTest, AZeroFirstBlockIsAnEmptyArchive) {
  TarArchive_c archive;
  // A zero block ends the archive wherever it stands, so the member after it is never read and
  // loading still succeeds.
  EXPECT_TRUE(load(archive, tarEnd() + tarMember("after", "ignored")));
  EXPECT_EQ(archive.GetCount(), 0);
}

TEST(TarArchiveTest, AcceptsAChecksumOfSignedBytes) {
  std::string member = tarMember("\xE9t\xE9", "x");
  // Rewrite the checksum as the sum of the bytes taken as signed.
  std::memset(&member[148], ' ', 8);
  // Each 0xE9 in the name counts as 233 unsigned but as -23 signed, so the two sums differ by 512.
  // Stopping at 345 loses nothing, since the fixture leaves the rest of the header zero.
  int sum = 0;
  for (int i = 0; i < 345; ++i) sum += static_cast<signed char>(member[i]);
  char field[8];
  std::snprintf(field, sizeof(field), "%06o", sum);
  // Copies six digits and the terminator; the eighth byte of the field stays a space.
  std::memcpy(&member[148], field, 7);
  TarArchive_c archive;
  EXPECT_TRUE(load(archive, member + tarEnd()));
  EXPECT_EQ(archive.GetCount(), 1);
}

TEST(TarArchiveTest, DamagedArchivesFailButKeepTheMembersBefore) {
  const std::string good = tarMember("good", "kept");
  std::string badChecksum = tarMember("bad", "x");
  // The checksum was computed for a lowercase b, so the sum is now off by 32.
  badChecksum[0] = 'B';
  std::string noChecksum = tarMember("bad", "x");
  std::memset(&noChecksum[148], ' ', 8);
  std::string noSize = tarMember("bad", "x");
  std::memset(&noSize[124], 'z', 12);
  std::string hugeSize = tarMember("huge", "");
  // Eleven octal sevens are 8589934591, more than a signed 32-bit size can hold and far more than
  // the data present.
  std::memcpy(&hugeSize[124], "77777777777", 11);
  {  // refresh the checksum after the size change
    // A tar checksum is taken with its own field filled with spaces, so the old digits must go
    // first.
    std::memset(&hugeSize[148], ' ', 8);
    unsigned sum = 0;
    for (int i = 0; i < 512; ++i) sum += static_cast<unsigned char>(hugeSize[i]);
    char field[8];
    std::snprintf(field, sizeof(field), "%06o", sum);
    std::memcpy(&hugeSize[148], field, 7);
  }
  // Keeps the 512-byte header and only 188 of the 600 data bytes it announces.
  const std::string truncatedData = tarMember("cut", std::string(600, 'c')).substr(0, 700);
  const struct {
    const char* what;
    std::string tail;
  } cases[] = {
      {"no end block", ""},
      {"short header", std::string(100, 'h')},
      {"wrong checksum", badChecksum},
      {"unreadable checksum", noChecksum},
      {"unreadable size", noSize},
      {"size beyond the data", hugeSize},
      {"truncated data", truncatedData},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TarArchive_c archive;
    EXPECT_FALSE(load(archive, good + c.tail));
    ASSERT_EQ(archive.GetCount(), 1);
    EXPECT_EQ(readAll(archive.OpenEntry(String_c("good"))), "kept");
  }
}

TEST(TarArchiveTest, ANameFillingItsWholeFieldStopsThere) {
  // A name of 100 characters leaves no room for a terminator. The mode digits follow directly, so
  // a reader that looked for a zero byte would add them to the name.
  const std::string name(100, 'n');
  TarArchive_c archive;
  ASSERT_TRUE(load(archive, tarMember(name, "x") + tarEnd()));
  EXPECT_EQ(archive.GetName(0), name.c_str());
}

}  // namespace
}  // namespace qvl
