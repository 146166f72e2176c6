/*
 * Checks how a mount manager routes paths to file systems: a path is matched against the mounted
 * prefixes, the prefix is cut off, and the rest goes to the file system behind it. Reads try the
 * matching mounts from newest to oldest until one answers, while a write goes to a single target,
 * the longest prefix that accepts writes. The tests fill RAM file systems directly or through the
 * manager, then look into the individual file systems to see where a file landed.
 */
#include "engine/files/MountManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/io/MemStream.h"
#include "engine/files/RamFileSystem.h"
#include "tests/engine/files/StreamText.h"

namespace qvl {
namespace {

using test::readAll;
using test::writeAll;

// A read-only file system that records the paths it is asked for.
class RecordingFileSystem : public FileSystem_c {
 public:
  RecordingFileSystem() : FileSystem_c(false) {}
  // Returning null makes the manager go on to the next matching mount, so one read can record
  // several paths.
  Stream_c* OpenRead(const char* path, uint32_t, uint32_t) override {
    paths.push_back(path);
    return nullptr;
  }
  std::vector<std::string> paths;
};

bool putFile(FileSystem_c& fileSystem, const char* path, const std::string& text) {
  return writeAll(fileSystem.OpenWrite(path, false, 0), text);
}

class MountManagerTest : public ::testing::Test {
 protected:
  MountManager_c m_mounts;
  RamFileSystem_c m_root;    // stands in for the disk at "/"
  RamFileSystem_c m_memory;  // at "memory:"
};

// A stored prefix is empty for the root or ends in a colon or slash. The added slash makes a
// prefix match whole folder names: "a" becomes "a/" and does not match "ab.txt".
TEST_F(MountManagerTest, NormalisesPrefixes) {
  const struct {
    const char* given;
    const char* stored;
  } cases[] = {{"/", ""},           {"", ""},   {"memory:", "memory:"}, {"packs\\x", "packs/x/"},
               {"/data/", "data/"}, {"a", "a/"}};
  for (const auto& c : cases) EXPECT_EQ(MountManager_c::NormalisePrefix(c.given), c.stored);
}

TEST_F(MountManagerTest, ReadsAskTheNewestMountFirstAndFallBack) {
  RamFileSystem_c pack;
  m_mounts.Mount("/", &m_root, false);
  m_mounts.Mount("/", &pack, true);
  ASSERT_TRUE(putFile(m_root, "both.txt", "disk"));
  ASSERT_TRUE(putFile(m_root, "disk.txt", "only disk"));
  ASSERT_TRUE(putFile(pack, "both.txt", "pack"));
  EXPECT_EQ(readAll(m_mounts.OpenRead("both.txt", 1, 0)), "pack");
  EXPECT_EQ(readAll(m_mounts.OpenRead("disk.txt", 1, 0)), "only disk");
  EXPECT_EQ(m_mounts.OpenRead("none.txt", 1, 0), nullptr);
  EXPECT_EQ(m_mounts.GetSize("disk.txt"), 9);
  EXPECT_TRUE(m_mounts.Exists("both.txt"));
  // The read-only mount takes no writes even at the same prefix.
  ASSERT_TRUE(putFile(m_mounts, "new.txt", "written"));
  EXPECT_TRUE(m_root.Exists("new.txt"));
  EXPECT_FALSE(pack.Exists("new.txt"));
}

TEST_F(MountManagerTest, WritesGoToTheLongestWritablePrefix) {
  m_mounts.Mount("/", &m_root, false);
  m_mounts.Mount("memory:", &m_memory, false);
  ASSERT_TRUE(putFile(m_mounts, "memory:a.txt", "ram"));
  EXPECT_TRUE(m_memory.Exists("a.txt"));
  EXPECT_FALSE(m_root.Exists("memory:a.txt"));
  // Prefixes compare case-sensitively: Memory: reaches only the root.
  ASSERT_TRUE(putFile(m_mounts, "Memory:b.txt", "root"));
  // The RAM file system ignores case, so the file written as Memory:b.txt is found in lower case.
  EXPECT_TRUE(m_root.Exists("memory:b.txt"));
  EXPECT_FALSE(m_memory.Exists("b.txt"));

  // A path matching both prefixes is read from whichever was mounted last.
  ASSERT_TRUE(putFile(m_root, "memory:a.txt", "root copy"));
  EXPECT_EQ(readAll(m_mounts.OpenRead("memory:a.txt", 1, 0)), "ram");
  // Remounting reverses the order: "/" becomes the newest mount and wins the read, yet the write
  // below still goes to m_memory, since prefix length and not age decides there.
  m_mounts.Unmount("memory:");
  m_mounts.Mount("memory:", &m_memory, false);
  m_mounts.Mount("/", &m_root, false);
  EXPECT_EQ(readAll(m_mounts.OpenRead("memory:a.txt", 1, 0)), "root copy");
  ASSERT_TRUE(putFile(m_mounts, "memory:a.txt", "ram again"));
  EXPECT_EQ(readAll(m_memory.OpenRead("a.txt", 1, 0)), "ram again");
}

TEST_F(MountManagerTest, PathsAreHandedOnWithThePrefixCutOff) {
  RecordingFileSystem recorder;
  m_mounts.Mount("/", &recorder, true);
  m_mounts.Mount("packs\\x", &recorder, true);
  // The root prefix is empty, so nothing is cut and the leading slash survives; packs/x/ does not
  // match this path. The next read matches both mounts and is recorded twice, newest mount first.
  m_mounts.OpenRead("/x", 1, 0);
  m_mounts.OpenRead("packs/x/y.txt", 1, 0);
  EXPECT_EQ(recorder.paths, (std::vector<std::string>{"/x", "y.txt", "packs/x/y.txt"}));
}

TEST_F(MountManagerTest, UnmountRemovesEveryFileSystemAtThePrefixWithItsAliases) {
  RamFileSystem_c first, second;
  m_mounts.Mount("/", &m_root, false);
  m_mounts.Mount("packs", &first, false);
  m_mounts.Mount("packs", &second, false);
  // The alias resolves to the newest file system at packs/, which is second, and not to the pair.
  m_mounts.MountAlias("/", "packs", false);
  ASSERT_TRUE(putFile(first, "f.txt", "1"));
  ASSERT_TRUE(putFile(second, "g.txt", "2"));
  EXPECT_TRUE(m_mounts.Exists("g.txt")) << "the newest at the prefix is aliased";
  EXPECT_FALSE(m_mounts.Exists("f.txt"));
  // second is asked first and lacks the file, so first, still mounted beneath it, answers.
  EXPECT_TRUE(m_mounts.Exists("packs/f.txt"));
  EXPECT_EQ(m_mounts.GetMountedFileSystem("packs/"), &second);
  // The argument is normalised to packs/ as well. Both mounts go, and so does the alias at the
  // root, while m_root at that same root prefix stays.
  m_mounts.Unmount("/packs");
  EXPECT_EQ(m_mounts.GetMountedFileSystem("packs"), nullptr);
  EXPECT_FALSE(m_mounts.Exists("g.txt"));
  EXPECT_FALSE(m_mounts.Exists("packs/f.txt"));
  EXPECT_EQ(m_mounts.GetMountedFileSystem("/"), &m_root);
}

TEST_F(MountManagerTest, AliasOverAWritablePrefixIsReadOnly) {
  RamFileSystem_c scripts;
  m_mounts.Mount("/", &m_root, false);
  m_mounts.Mount("scripts", &scripts, false);
  m_mounts.MountAlias("/", "scripts", false);
  ASSERT_TRUE(putFile(m_mounts, "x.txt", "x"));
  EXPECT_TRUE(m_root.Exists("x.txt"));
  EXPECT_FALSE(scripts.Exists("x.txt"));
  m_mounts.MountAlias("other", "missing", false);
  EXPECT_EQ(m_mounts.GetMountedFileSystem("other"), nullptr);
}

TEST_F(MountManagerTest, AnEqualWritablePrefixKeepsTheFirstForWrites) {
  RamFileSystem_c later;
  m_mounts.Mount("/", &m_root, false);
  // Reads would ask later first, but for writes an equal prefix does not displace the earlier
  // mount.
  m_mounts.Mount("/", &later, false);
  ASSERT_TRUE(putFile(m_mounts, "w.txt", "w"));
  EXPECT_TRUE(m_root.Exists("w.txt"));
  EXPECT_FALSE(later.Exists("w.txt"));
}

TEST_F(MountManagerTest, WritesFailWithoutAWritableMount) {
  RecordingFileSystem readOnly;
  // Mounted without the read-only flag; the writes still fail because the file system itself takes
  // none.
  m_mounts.Mount("/", &readOnly, false);
  EXPECT_EQ(m_mounts.OpenWrite("x.txt", false, 0), nullptr);
  EXPECT_FALSE(m_mounts.Remove("x.txt"));
  EXPECT_FALSE(m_mounts.Rename("x.txt", "y.txt"));
  EXPECT_FALSE(m_mounts.CreateDirectory("d"));
  EXPECT_FALSE(m_mounts.RemoveDirectory("d"));
}

TEST_F(MountManagerTest, RenameStaysWithinOnePrefix) {
  m_mounts.Mount("/", &m_root, false);
  m_mounts.Mount("memory:", &m_memory, false);
  ASSERT_TRUE(putFile(m_mounts, "memory:a.txt", "a"));
  // The two paths resolve to different prefixes, memory: and the root, so nothing is moved.
  EXPECT_FALSE(m_mounts.Rename("memory:a.txt", "b.txt"));
  EXPECT_TRUE(m_mounts.Rename("memory:a.txt", "memory:b.txt"));
  EXPECT_TRUE(m_memory.Exists("b.txt"));
  EXPECT_TRUE(m_mounts.Remove("memory:b.txt"));
  EXPECT_FALSE(m_memory.Exists("b.txt"));
}

TEST_F(MountManagerTest, DirectoriesAndTheirTrees) {
  m_mounts.Mount("memory:", &m_memory, false);
  // The RAM file system wants a parent to exist first, so the tree call has to create a, then a/b,
  // then a/b/c.
  EXPECT_TRUE(m_mounts.CreateDirectoryTree("memory:a/b/c"));
  EXPECT_TRUE(m_memory.IsDirectory("a/b/c"));
  EXPECT_TRUE(m_mounts.IsDirectory("memory:a/b"));
  EXPECT_TRUE(m_mounts.RemoveDirectory("memory:a/b/c"));
  EXPECT_FALSE(m_mounts.IsDirectory("memory:a/b/c"));
  EXPECT_EQ(m_mounts.OpenDirectory("memory:a"), nullptr) << "the RAM file system has no listing";
}

TEST_F(MountManagerTest, ReadFileAllocatesOrFillsTheCallersBuffer) {
  m_mounts.Mount("/", &m_root, false);
  ASSERT_TRUE(putFile(m_root, "f.txt", "hello"));
  ASSERT_TRUE(putFile(m_root, "empty.txt", ""));

  char* allocated = nullptr;
  // A null pointer asks for a new[] buffer with a terminator after the 5 bytes; the caller frees
  // it with delete[].
  EXPECT_EQ(m_mounts.ReadFile("f.txt", &allocated, true), 5);
  ASSERT_TRUE(allocated);
  EXPECT_STREQ(allocated, "hello");
  delete[] allocated;

  char mine[8] = "xxxxxxx";
  char* buffer = mine;
  EXPECT_EQ(m_mounts.ReadFile("f.txt", &buffer, true), 5);
  EXPECT_EQ(std::string(mine, 7), "helloxx") << "a caller's buffer gets no terminator";

  char* none = nullptr;
  // The result 0 does not tell a missing file from an empty one.
  EXPECT_EQ(m_mounts.ReadFile("missing.txt", &none, true), 0);
  EXPECT_EQ(m_mounts.ReadFile("empty.txt", &none, true), 0);
  EXPECT_EQ(m_mounts.GetSize("empty.txt"), 0);
  delete[] none;
}

TEST_F(MountManagerTest, RemoveFileSystemDropsItEverywhere) {
  m_mounts.Mount("/", &m_root, false);
  m_mounts.Mount("memory:", &m_memory, false);
  m_mounts.MountAlias("ram", "memory:", false);
  m_mounts.RemoveFileSystem(&m_memory);
  EXPECT_EQ(m_mounts.GetMountedFileSystem("memory:"), nullptr);
  EXPECT_EQ(m_mounts.GetMountedFileSystem("ram"), nullptr);
  // With memory: gone the whole string is a root path, so the file name keeps the memory: part.
  ASSERT_TRUE(putFile(m_mounts, "memory:x", "x"));
  EXPECT_TRUE(m_root.Exists("memory:x"));
}

TEST_F(MountManagerTest, ThreadsShareTheManagerAndTheRamFileSystem) {
  m_mounts.Mount("/", &m_root, false);
  m_mounts.Mount("memory:", &m_memory, false);
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      RamFileSystem_c extra;
      const std::string prefix = "extra" + std::to_string(t);
      for (int i = 0; i < 200; ++i) {
        // The thread number in the name keeps the threads off each other's files: t = 2 and i = 11
        // write "11" to memory:t2-3. With eight names per thread, later passes overwrite existing
        // files.
        const std::string path = "memory:t" + std::to_string(t) + "-" + std::to_string(i % 8);
        const std::string text = std::to_string(i);
        if (!putFile(m_mounts, path.c_str(), text)) ++failures;
        if (readAll(m_mounts.OpenRead(path.c_str(), 1, 0)) != text) ++failures;
        // Changes the mount table while other threads are routing paths through it. The unmount
        // must precede the end of the lambda, where extra is destroyed.
        m_mounts.Mount(prefix.c_str(), &extra, false);
        m_mounts.Unmount(prefix.c_str());
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(m_mounts.GetMountedFileSystem("extra0"), nullptr);
}

TEST(MountManagerInstanceTest, CreateMountsTheDiskAndMemory) {
  MountManager_c* mounts = MountManager_c::Create();
  ASSERT_EQ(mounts, MountManager_c::GetInstance());
  // A repeated Create returns the existing instance, so a test can call it without knowing whether
  // another did.
  EXPECT_EQ(MountManager_c::Create(), mounts);
  FileSystem_c* disk = mounts->GetMountedFileSystem("/");
  FileSystem_c* memory = mounts->GetMountedFileSystem("memory:");
  ASSERT_TRUE(disk && memory);
  EXPECT_NE(disk, memory);
  EXPECT_TRUE(disk->IsWritable());
  EXPECT_TRUE(memory->IsWritable());
  EXPECT_FALSE(mounts->IsWritable());
}

}  // namespace
}  // namespace qvl
