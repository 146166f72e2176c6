/*
 * Runs the file, mapping, search, listing and path functions against a real folder on disk. Tests
 * on the fixture get a fresh folder from SetUp, fill it through Write or the functions under test,
 * and lose it again in TearDown. Results are often read back by another route, such as a standard
 * stream, so that a function is not checked only against itself.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/os/File.h"
#include "platform/os/FileMapping.h"
#include "platform/os/FileOperations.h"
#include "platform/os/FolderListing.h"
#include "platform/os/Process.h"

namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time in one working folder apart.
    m_folder = fs::absolute("os-files-" + std::to_string(os::processId())).string();
    // Clears what an interrupted run with the same id may have left; remove_all accepts a path
    // that does not exist.
    fs::remove_all(m_folder);
    fs::create_directory(m_folder);
  }
  void TearDown() override { fs::remove_all(m_folder); }

  std::string Path(const std::string& name) const { return m_folder + "/" + name; }
  void Write(const std::string& name, const std::string& text) const {
    // The stream is a temporary, so it is closed and its text written out by the end of this
    // statement, before the caller goes on.
    std::ofstream(Path(name), std::ios::binary) << text;
  }

  std::string m_folder;
};

TEST_F(FilesTest, ModesCreateTruncateOrKeepTheFile) {
  Write("a", "hello");
  // The cases share the file "a" and depend on their order: reading and updating must still find
  // the 5 bytes of "hello", so kWrite, which cuts the file to 0, comes last.
  struct Case {
    os::File::Mode mode;
    const char* name;
    bool opens;
    std::int64_t size;
  } cases[] = {
      {os::File::Mode::kRead, "a", true, 5},   {os::File::Mode::kRead, "missing", false, 0},
      {os::File::Mode::kUpdate, "a", true, 5}, {os::File::Mode::kUpdate, "new", true, 0},
      {os::File::Mode::kWrite, "a", true, 0},
  };
  for (const Case& c : cases) {
    os::File file;
    EXPECT_EQ(file.Open(Path(c.name).c_str(), c.mode), c.opens) << c.name;
    // The size is checked after a failed open too, where it must be 0.
    EXPECT_EQ(file.Size(), c.size) << c.name;
  }
}

TEST_F(FilesTest, AFolderIsNoFile) {
  os::File file;
  // A plain POSIX open of a folder for reading succeeds, so this refusal cannot be left to that
  // call alone.
  EXPECT_FALSE(file.Open(m_folder.c_str(), os::File::Mode::kRead));
  EXPECT_FALSE(file.IsOpen());
}

TEST_F(FilesTest, WritesReadBackAtTheirOffsetAndMapShared) {
  os::File file;
  ASSERT_TRUE(file.Open(Path("b").c_str(), os::File::Mode::kWrite));
  EXPECT_EQ(file.WriteAt("abcdef", 6, 0), 6);
  // Overwrites two bytes in the middle without moving the rest: "abcdef" becomes "abXYef".
  EXPECT_EQ(file.WriteAt("XY", 2, 2), 2);
  // Zeroed and two bytes longer than the file, so the six bytes read are followed by a terminator
  // for the string comparison.
  char buffer[8] = {};
  EXPECT_EQ(file.ReadAt(buffer, 8, 0), 6);  // short at the end of the file
  EXPECT_STREQ(buffer, "abXYef");

  os::FileMapping mapping;
  ASSERT_TRUE(mapping.Open(file));
  file.Close();  // the mapping keeps its own handle
  void* view = mapping.Map(0, 6, os::FileMapping::View::kShared);
  ASSERT_NE(view, nullptr);
  // A store through a shared view changes the file itself, so the stream below must read 'Z' as
  // the first byte.
  static_cast<char*>(view)[0] = 'Z';
  EXPECT_TRUE(os::FileMapping::Unmap(view, 6));
  std::ifstream in(Path("b"), std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "ZbXYef");
}

TEST_F(FilesTest, ANameIsFoundWhateverItsCaseAndTheSmallestWins) {
  Write("Readme.TXT", "1");
  Write("README.txt", "2");
  std::string found;
  ASSERT_TRUE(os::findNameAnyCase(m_folder, "readme.txt", found));
  // Both names match, and they first differ at the second character, where 'E' (0x45) sorts before
  // 'e' (0x65). The winner was also created second, so creation order cannot explain the result.
  EXPECT_EQ(found, "README.txt");
  EXPECT_FALSE(os::findNameAnyCase(m_folder, "other.txt", found));
}

TEST_F(FilesTest, ANameAnyCaseIsFoundInAFolderThatChangedAfterAnEarlierSearch) {
  Write("Old.txt", "1");
  std::string found;
  ASSERT_TRUE(os::findNameAnyCase(m_folder, "old.TXT", found));
  // An entry made right after the search, and one made when the folder's
  // listing may be kept: both are found, and a removed one no longer is.
  Write("New.txt", "2");
  ASSERT_TRUE(os::findNameAnyCase(m_folder, "NEW.txt", found));
  EXPECT_EQ(found, "New.txt");
  const std::string folder = m_folder + "/aged";
  ASSERT_TRUE(os::createFolder(folder));
  std::ofstream(folder + "/First.txt") << "1";
  // Dating the folder back a day makes it look long unchanged, the state in which a kept listing
  // could be reused. Creating Second.txt then moves the folder's time to now, and the next search
  // must notice.
  std::filesystem::last_write_time(
      folder, std::filesystem::last_write_time(folder) - std::chrono::hours(24));
  ASSERT_TRUE(os::findNameAnyCase(folder, "first.txt", found));
  std::ofstream(folder + "/Second.txt") << "2";
  ASSERT_TRUE(os::findNameAnyCase(folder, "SECOND.TXT", found));
  EXPECT_EQ(found, "Second.txt");
  ASSERT_TRUE(os::removeFile(folder + "/First.txt"));
  EXPECT_FALSE(os::findNameAnyCase(folder, "first.txt", found));
}

TEST_F(FilesTest, ListingGivesEveryEntryWithItsKind) {
  Write("file", "x");
  ASSERT_TRUE(os::createFolder(Path("sub")));
  EXPECT_TRUE(os::createFolder(Path("sub"))) << "a folder that is there already counts";
  std::set<std::string> entries;
  os::FolderListing listing(m_folder);
  os::FolderEntry entry;
  while (listing.Next(entry)) entries.insert(entry.name + (entry.isFolder ? "/" : ""));
  // A set makes the comparison independent of the order in which the system lists entries. The "."
  // and ".." entries are reported too, both as folders.
  EXPECT_EQ(entries, (std::set<std::string>{"./", "../", "file", "sub/"}));
  // An empty path lists nothing, not even the working folder.
  os::FolderListing none("");
  EXPECT_FALSE(none.Next(entry));
}

TEST_F(FilesTest, PathOperationsKeepFilesAndFoldersApart) {
  Write("f", "x");
  ASSERT_TRUE(os::createFolder(Path("d")));
  EXPECT_FALSE(os::removeFile(Path("d"))) << "never a folder";
  // The rename crosses folders and leaves "d" with one entry, which the refused removeFolder below
  // relies on.
  EXPECT_TRUE(os::renameDurably(Path("f"), Path("d/g")));
  EXPECT_FALSE(os::exists(Path("f")));
  EXPECT_TRUE(os::exists(Path("d/g")));
  EXPECT_FALSE(os::isFolder(Path("d/g")));
  EXPECT_FALSE(os::removeFolder(Path("d"))) << "not empty";
  // The file has to go first, since removeFolder accepts only an empty folder.
  EXPECT_TRUE(os::removeFile(Path("d/g")));
  EXPECT_TRUE(os::removeFolder(Path("d")));
  EXPECT_FALSE(os::hasEntry(Path("d")));
}

TEST(Process, WorkingFolderIsTheCurrentPath) {
  EXPECT_EQ(os::workingFolder(), fs::current_path().string());
  EXPECT_GT(os::processId(), 0);
}

}  // namespace
