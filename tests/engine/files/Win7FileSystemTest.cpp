/*
 * Tests a disk file system that presents one host folder as its root and follows Windows naming:
 * case is ignored and both slashes separate folders. Files are often prepared or checked directly
 * on the host through the temporary folder, so the results do not rest on the file system under
 * test alone. The rest covers the streams, listings and memory mappings it hands out, which the
 * caller owns.
 */
#include "engine/files/Win7FileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "engine/files/Win7FileStream.h"
#include "tests/engine/files/StreamText.h"
#include "tests/engine/files/TempFolder.h"

namespace qvl {
namespace {

using test::readAll;
using test::writeAll;

class Win7FileSystemTest : public ::testing::Test {
 protected:
  // Declared before m_disk, which is built from its path. The folder is also removed last, after
  // the file system is gone.
  test::TempFolder m_folder;
  Win7FileSystem_c m_disk{m_folder.Path().c_str()};
};

TEST_F(Win7FileSystemTest, FindsNamesWhateverTheirCaseAndSeparator) {
  m_folder.WriteFile("Data/Maps/Level1.XML", "walls");
  EXPECT_EQ(readAll(m_disk.OpenRead("data\\maps\\level1.xml", 1, 0)), "walls");
  EXPECT_EQ(readAll(m_disk.OpenRead("DATA/MAPS/LEVEL1.xml", 1, 0)), "walls");
  EXPECT_TRUE(m_disk.Exists("data/maps/LEVEL1.XML"));
  EXPECT_TRUE(m_disk.IsDirectory("DATA\\maps"));
  EXPECT_EQ(m_disk.GetSize("data/maps/level1.xml"), 5);
}

TEST_F(Win7FileSystemTest, WritingADifferentlyCasedNameReplacesTheExistingFile) {
  m_folder.WriteFile("Save/Slot.dat", "old");
  ASSERT_TRUE(writeAll(m_disk.OpenWrite("save\\SLOT.DAT", false, 0), "new"));
  EXPECT_EQ(m_folder.ReadFile("Save/Slot.dat"), "new");
  // On a host that tells case apart, a careless write would leave a second file beside Slot.dat,
  // so the folder must still hold a single entry.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder / "Save"), {}), 1);
}

TEST_F(Win7FileSystemTest, RefusesPathsOutsideTheRoot) {
  m_folder.WriteFile("inside.txt", "in");
  // Covers absolute paths, climbs above the root, drive letters and mount prefixes. Two of them
  // end in the name of a file that exists, so merely dropping the prefix would open it and fail
  // the test.
  const char* refused[] = {"/etc/passwd",         "\\etc\\passwd",    "../outside.txt",
                           "a/../../outside.txt", "..\\outside.txt",  "C:inside.txt",
                           "c:/windows/x",        "memory:inside.txt"};
  for (const char* path : refused) {
    SCOPED_TRACE(path);
    EXPECT_EQ(m_disk.OpenRead(path, 1, 0), nullptr);
    EXPECT_EQ(m_disk.OpenWrite(path, false, 0), nullptr);
    EXPECT_FALSE(m_disk.Exists(path));
    EXPECT_FALSE(m_disk.Remove(path));
    EXPECT_FALSE(m_disk.CreateDirectory(path));
    // The source is valid, so only the target can cause the refusal. The file must stay in place,
    // because it is read again below.
    EXPECT_FALSE(m_disk.Rename("inside.txt", path));
  }
  // This is where ../outside.txt would have landed if a write had got through.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(m_folder.Path()).parent_path() /
                                       "outside.txt"));
  // Parent references that stay inside the root are fine.
  EXPECT_EQ(readAll(m_disk.OpenRead("sub/../inside.txt", 1, 0)), "in");
  // No folder named sub exists, so the dots have to be resolved in the path text; a POSIX host
  // would fail on the missing folder.
  EXPECT_EQ(readAll(m_disk.OpenRead("./sub/./../inside.txt", 1, 0)), "in");
}

TEST_F(Win7FileSystemTest, WriteTruncatesAndAppendStartsAtTheEnd) {
  ASSERT_TRUE(writeAll(m_disk.OpenWrite("log.txt", false, 0), "abcdef"));
  // Shorter than the first text, so without truncation the file would read xycdef.
  ASSERT_TRUE(writeAll(m_disk.OpenWrite("log.txt", false, 0), "xy"));
  EXPECT_EQ(m_folder.ReadFile("log.txt"), "xy");
  std::unique_ptr<Stream_c> append(m_disk.OpenWrite("log.txt", true, 0));
  ASSERT_TRUE(append);
  EXPECT_TRUE(append->IsReadable());
  EXPECT_EQ(append->Tell(), 2);
  EXPECT_EQ(append->Write("z", 1), 1);
  // Closes the stream before the file is read back from the host.
  append.reset();
  EXPECT_EQ(m_folder.ReadFile("log.txt"), "xyz");
}

TEST_F(Win7FileSystemTest, StreamPositionsAndFlags) {
  m_folder.WriteFile("f.bin", "0123456789");
  std::unique_ptr<Stream_c> stream(m_disk.OpenRead("f.bin", 1, 0));
  ASSERT_TRUE(stream);
  EXPECT_TRUE(stream->IsReadable());
  EXPECT_FALSE(stream->IsWritable());
  EXPECT_TRUE(stream->IsSeekable());
  EXPECT_EQ(stream->GetSize(), 10);
  // Origin 2 counts from the end, so 10 - 3 gives 7 and only three of the eight bytes requested
  // below remain.
  EXPECT_EQ(stream->Seek(-3, 2), 7);
  char buffer[8] = {};
  EXPECT_EQ(stream->Read(buffer, 8), 3);
  EXPECT_EQ(std::string(buffer, 3), "789");
  // Reads two bytes from offset 1 without moving the position, which is why Tell still gives 10.
  EXPECT_EQ(stream->ReadAt(buffer, 2, 1), 2);
  EXPECT_EQ(std::string(buffer, 2), "12");
  EXPECT_EQ(stream->Tell(), 10);
  // Origin 1 counts from the current position. The target would be 10 - 20 = -10, so the move is
  // refused and the old position returned.
  EXPECT_EQ(stream->Seek(-20, 1), 10) << "a failed move keeps the position";
  EXPECT_EQ(stream->Write("x", 1), 0) << "a read stream does not write";
  int64_t created = 0, accessed = 0, written = 0;
  EXPECT_TRUE(stream->GetFileTimes(created, accessed, written));
  // The constant is the distance from 1601 to 1970 in steps of 100 nanoseconds, so a time left on
  // the Unix scale would fall below it.
  EXPECT_GT(written, 116444736000000000LL) << "file times count from 1601";
  EXPECT_TRUE(stream->Close());
  EXPECT_FALSE(stream->IsReadable());
  EXPECT_TRUE(stream->Close()) << "closing twice is fine";
}

TEST_F(Win7FileSystemTest, MissingFilesAndFoldersGiveNoStream) {
  std::unique_ptr<Stream_c> missing(m_disk.OpenRead("nothing.txt", 1, 0));
  // A failed open may give either no stream or one that cannot be read, so callers have to check
  // both.
  EXPECT_TRUE(!missing || !missing->IsReadable());
  std::filesystem::create_directory(m_folder / "folder");
  std::unique_ptr<Stream_c> folder(m_disk.OpenRead("folder", 1, 0));
  EXPECT_TRUE(!folder || !folder->IsReadable());
  std::unique_ptr<Stream_c> noParent(m_disk.OpenWrite("no/such/file.txt", false, 0));
  EXPECT_TRUE(!noParent || !noParent->IsWritable());
  EXPECT_EQ(m_disk.GetSize("nothing.txt"), 0);
  m_folder.WriteFile("empty.txt", "");
  EXPECT_TRUE(m_disk.Exists("empty.txt"));
  // An empty file and a missing one both have size 0; Exists is what tells them apart.
  EXPECT_EQ(m_disk.GetSize("empty.txt"), 0);
}

TEST_F(Win7FileSystemTest, FoldersAreCreatedListedAndRemoved) {
  EXPECT_TRUE(m_disk.CreateDirectory("Saves"));
  EXPECT_TRUE(m_disk.CreateDirectory("saves")) << "an existing folder counts as created";
  // The existing folder is spelled Saves, so the tree must grow inside it instead of starting a
  // second one in lowercase.
  EXPECT_TRUE(m_disk.CreateDirectoryTree("saves/a/b/c"));
  EXPECT_TRUE(std::filesystem::is_directory(m_folder / "Saves/a/b/c"));
  m_folder.WriteFile("Saves/file.txt", "x");

  std::unique_ptr<DirEnum_c> listing(m_disk.OpenDirectory("SAVES"));
  ASSERT_TRUE(listing);
  // Sets are used because the order of a listing is not fixed. The two dot entries are part of it
  // and count as folders.
  std::set<std::string> names, folders;
  DirEntry_s entry;
  while (listing->Next(entry)) {
    names.insert(entry.name);
    if (entry.isDirectory) folders.insert(entry.name);
  }
  EXPECT_EQ(names, (std::set<std::string>{".", "..", "a", "file.txt"}));
  EXPECT_EQ(folders, (std::set<std::string>{".", "..", "a"}));

  std::unique_ptr<DirEnum_c> none(m_disk.OpenDirectory("missing"));
  ASSERT_TRUE(none) << "a listing comes back even when the search fails";
  EXPECT_FALSE(none->Next(entry));
  EXPECT_FALSE(m_disk.IsDirectory("missing"));

  EXPECT_FALSE(m_disk.RemoveDirectory("saves")) << "not empty";
  // Removes only the last folder of the path; its parents stay.
  EXPECT_TRUE(m_disk.RemoveDirectory("saves/a/b/c"));
  EXPECT_FALSE(m_disk.IsDirectory("saves/a/b/c"));
}

TEST_F(Win7FileSystemTest, RemoveAndRenameReplacingTheTarget) {
  m_folder.WriteFile("a.txt", "first");
  m_folder.WriteFile("b.txt", "second");
  EXPECT_TRUE(m_disk.Rename("A.TXT", "b.txt"));
  EXPECT_EQ(m_folder.ReadFile("b.txt"), "first");
  EXPECT_FALSE(m_disk.Exists("a.txt"));
  EXPECT_TRUE(m_disk.Remove("B.txt"));
  EXPECT_FALSE(m_disk.Remove("b.txt"));
  // Starting from 1 shows that a failed query sets the three times to zero instead of leaving them
  // alone.
  uint64_t c = 1, a = 1, w = 1;
  EXPECT_FALSE(m_disk.GetFileTimes("b.txt", &c, &a, &w));
  EXPECT_EQ(c + a + w, 0u);
}

TEST_F(Win7FileSystemTest, MapsAFileIntoMemory) {
  m_folder.WriteFile("map.bin", std::string(8192, 'm'));
  std::unique_ptr<Stream_c> stream(m_disk.OpenRead("map.bin", 1, 0));
  ASSERT_TRUE(stream);
  std::unique_ptr<MemoryMappable_c> mapping(stream->CreateMemoryMappable(0, 8192));
  ASSERT_TRUE(mapping);
  // Maps the second half of the file, so index 4095 of the view is its last byte, at 8191. The
  // offset is a multiple of 4096 because mappings have to start on a page boundary.
  void* view = mapping->MapView(4096, 4096, true);
  ASSERT_TRUE(view);
  EXPECT_EQ(static_cast<const char*>(view)[4095], 'm');
  // The size must be passed again, and the view is released while the mapping object still exists.
  EXPECT_TRUE(mapping->UnmapView(view, 4096));
  EXPECT_EQ(mapping->MapView(0, 16, false), nullptr) << "a read-only mapping gives no write view";
}

}  // namespace
}  // namespace qvl
