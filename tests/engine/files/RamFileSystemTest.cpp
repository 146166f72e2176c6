/*
 * Checks a file system held in memory: its naming rules, folders, locking of open files, and the
 * streams it hands out. Put and Get in the fixture write or read a whole file and let go of the
 * stream again, which matters because a file open for writing admits no other stream and an open
 * file cannot be removed or renamed. Tests that hold a stream themselves release it with Close or
 * reset before they need the file for something else.
 */
#include "engine/files/RamFileSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/engine/files/StreamText.h"

namespace qvl {
namespace {

using test::readAll;
using test::writeAll;

class RamFileSystemTest : public ::testing::Test {
 protected:
  bool Put(const char* path, const std::string& text) {
    return writeAll(m_ram.OpenWrite(path, false, 0), text);
  }
  std::string Get(const char* path) { return readAll(m_ram.OpenRead(path, 1, 0)); }

  RamFileSystem_c m_ram;
};

TEST_F(RamFileSystemTest, NamesIgnoreCaseAndSeparatorKind) {
  ASSERT_TRUE(m_ram.CreateDirectory("Data"));
  ASSERT_TRUE(Put("Data\\A.TXT", "abc"));
  EXPECT_EQ(Get("data/a.txt"), "abc");
  EXPECT_TRUE(m_ram.Exists("DATA/a.Txt"));
  EXPECT_EQ(m_ram.GetSize("data\\A.txt"), 3);
  EXPECT_EQ(RamFileSystem_c::CanonicalPath("Data\\Maps\\X.XML"), "data/maps/x.xml");
}

TEST_F(RamFileSystemTest, FoldersMustExistBeforeTheirContents) {
  EXPECT_EQ(m_ram.OpenWrite("x/y.txt", false, 0), nullptr);
  // Fails because x does not exist yet, not because of the final slash: the same call succeeds
  // once x is there.
  EXPECT_FALSE(m_ram.CreateDirectory("x/y/"));
  EXPECT_TRUE(m_ram.CreateDirectory("x"));
  EXPECT_FALSE(m_ram.CreateDirectory("X")) << "an existing folder is not created again";
  EXPECT_TRUE(m_ram.CreateDirectory("x/y/"));
  EXPECT_TRUE(Put("x/y.txt", "1"));
  EXPECT_TRUE(m_ram.IsDirectory("x/y"));
  EXPECT_TRUE(m_ram.IsDirectory(""));
  EXPECT_FALSE(m_ram.RemoveDirectory("")) << "the root stays";
  EXPECT_FALSE(m_ram.RemoveDirectory("x")) << "not empty";
  EXPECT_TRUE(m_ram.RemoveDirectory("x/y"));
  EXPECT_FALSE(m_ram.IsDirectory("x/y"));
  EXPECT_EQ(m_ram.OpenWrite("x/", false, 0), nullptr) << "an empty file name";
  EXPECT_EQ(m_ram.OpenDirectory(""), nullptr);
}

TEST_F(RamFileSystemTest, OneWriterOrManyReaders) {
  std::unique_ptr<Stream_c> writer(m_ram.OpenWrite("f.txt", false, 0));
  ASSERT_TRUE(writer);
  EXPECT_EQ(m_ram.OpenRead("f.txt", 1, 0), nullptr);
  EXPECT_EQ(m_ram.OpenWrite("f.txt", true, 0), nullptr);
  EXPECT_EQ(m_ram.GetSize("f.txt"), 0) << "a file being written reports 0";
  EXPECT_FALSE(m_ram.Remove("f.txt"));
  EXPECT_FALSE(m_ram.Rename("f.txt", "g.txt"));
  EXPECT_FALSE(m_ram.RemoveAll());
  writer->Write("data", 4);
  // Close ends the write lock while the stream object still exists, so the reads below succeed; a
  // second Close returns false.
  EXPECT_TRUE(writer->Close());
  EXPECT_FALSE(writer->Close());

  std::unique_ptr<Stream_c> first(m_ram.OpenRead("f.txt", 1, 0));
  std::unique_ptr<Stream_c> second(m_ram.OpenRead("f.txt", 1, 0));
  ASSERT_TRUE(first && second);
  EXPECT_EQ(m_ram.OpenWrite("f.txt", false, 0), nullptr);
  EXPECT_FALSE(m_ram.Remove("f.txt"));
  EXPECT_FALSE(m_ram.Rename("other.txt", "f.txt")) << "the source is missing";
  ASSERT_TRUE(Put("other.txt", "o"));
  EXPECT_FALSE(m_ram.Rename("other.txt", "f.txt")) << "the target is open";
  first.reset();
  second.reset();
  EXPECT_TRUE(m_ram.Remove("f.txt"));
  EXPECT_FALSE(m_ram.Exists("f.txt"));
  EXPECT_TRUE(m_ram.RemoveAll());
  EXPECT_FALSE(m_ram.Exists("other.txt"));
}

TEST_F(RamFileSystemTest, WriteTruncatesAndAppendContinues) {
  ASSERT_TRUE(Put("f.txt", "abcdef"));
  ASSERT_TRUE(Put("f.txt", "xy"));
  EXPECT_EQ(Get("f.txt"), "xy");
  std::unique_ptr<Stream_c> append(m_ram.OpenWrite("f.txt", true, 0));
  ASSERT_TRUE(append);
  // Append starts at the old end, 2 after "xy", where a plain OpenWrite would have emptied the
  // file.
  EXPECT_EQ(append->Tell(), 2);
  EXPECT_EQ(append->Write("z", 1), 1);
  append.reset();
  EXPECT_EQ(Get("f.txt"), "xyz");
}

TEST_F(RamFileSystemTest, WritesPastTheEndFillTheGapWithZeros) {
  std::unique_ptr<Stream_c> writer(m_ram.OpenWrite("f.bin", false, 0));
  ASSERT_TRUE(writer);
  EXPECT_EQ(writer->Write("a", 1), 1);
  // One byte at 40000 makes the size 40001 and leaves bytes 1 to 39999 zero. The write of no bytes
  // at 50000 does not extend the file.
  EXPECT_EQ(writer->WriteAt("z", 1, 40000), 1);
  EXPECT_EQ(writer->WriteAt("b", 0, 50000), 0);
  EXPECT_EQ(writer->GetSize(), 40001);
  writer.reset();
  const std::string bytes = Get("f.bin");
  ASSERT_EQ(bytes.size(), 40001u);
  EXPECT_EQ(bytes.front(), 'a');
  EXPECT_EQ(bytes.back(), 'z');
  // Searching from 1 skips the 'a'; the first nonzero byte after it must be the 'z' at 40000.
  EXPECT_EQ(bytes.find_first_not_of('\0', 1), 40000u);
}

TEST_F(RamFileSystemTest, StreamSeeksWithinTheFile) {
  ASSERT_TRUE(Put("f.txt", "0123456789"));
  std::unique_ptr<Stream_c> reader(m_ram.OpenRead("f.txt", 1, 0));
  ASSERT_TRUE(reader);
  EXPECT_TRUE(reader->IsReadable());
  EXPECT_FALSE(reader->IsWritable());
  EXPECT_FALSE(reader->IsSeekable()) << "seeking works though the flag stays clear";
  EXPECT_EQ(reader->Seek(10, 0), 10);
  // From 10 this would be 11. A target outside 0 to 10 is refused and not clamped, unlike in pack
  // entry streams; the end itself, 10, is allowed.
  EXPECT_EQ(reader->Seek(1, 1), 10) << "beyond the end leaves the position";
  EXPECT_EQ(reader->Seek(-1, 0), 10);
  EXPECT_EQ(reader->Seek(-4, 2), 6);
  char buffer[8];
  // Position 6 of 10 leaves 4 bytes, so the request for 8 is cut short.
  EXPECT_EQ(reader->Read(buffer, 8), 4);
  EXPECT_EQ(std::string(buffer, 4), "6789");
  EXPECT_EQ(reader->Read(buffer, 8), 0);
  EXPECT_EQ(reader->ReadAt(buffer, 3, 1), 3);
  EXPECT_EQ(reader->ReadAt(buffer, 3, 11), 0);
  int32_t available = 0;
  const uint8_t* window = reader->GetReadWindow(available);
  ASSERT_TRUE(window);
  EXPECT_EQ(available, 10) << "the window is the whole file whatever the position";
  EXPECT_EQ(window[0], '0');
  int64_t c = 1, a = 1, w = 1;
  EXPECT_FALSE(reader->GetFileTimes(c, a, w));
  uint64_t uc = 1, ua = 1, uw = 1;
  EXPECT_FALSE(m_ram.GetFileTimes("f.txt", &uc, &ua, &uw));
  // The call reports failure but still clears the three results from 1 to 0.
  EXPECT_EQ(uc + ua + uw, 0u);
}

TEST_F(RamFileSystemTest, RenameMovesTheFileToTheNamedFolder) {
  ASSERT_TRUE(m_ram.CreateDirectory("a"));
  ASSERT_TRUE(m_ram.CreateDirectory("b"));
  ASSERT_TRUE(Put("a/x.txt", "moved"));
  ASSERT_TRUE(Put("b/y.txt", "replaced"));
  EXPECT_TRUE(m_ram.Rename("a/x.txt", "B/Y.TXT"));
  EXPECT_FALSE(m_ram.Exists("a/x.txt"));
  EXPECT_FALSE(m_ram.Exists("a/y.txt"));
  EXPECT_EQ(Get("b/y.txt"), "moved");
  EXPECT_TRUE(m_ram.Remove("b/y.txt")) << "the moved node belongs to its new folder";
  EXPECT_TRUE(m_ram.RemoveDirectory("b"));

  ASSERT_TRUE(Put("a/same.txt", "kept"));
  // The return value is left unchecked; only the content has to survive, which a rename that first
  // removed its target would lose.
  m_ram.Rename("a/same.txt", "A/SAME.TXT");
  EXPECT_EQ(Get("a/same.txt"), "kept") << "renaming to its own name keeps the file";
  EXPECT_FALSE(m_ram.Rename("a/same.txt", "missing/z.txt"));
  EXPECT_FALSE(m_ram.Rename("a/same.txt", "a/"));
  // A failed rename leaves the source where it was.
  EXPECT_EQ(Get("a/same.txt"), "kept");
}

}  // namespace
}  // namespace qvl
