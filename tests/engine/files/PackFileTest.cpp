/*
 * Builds packs with PackWriter_c, often damages the bytes, and checks what PackFile_c serves from
 * them. A pack is a pair of files under one base name, .pkdwin with the contents and .pkiwin with
 * the index records. The usual path is Build into two byte vectors, change words in them, Write
 * the pair through the mount manager instance and Open the pack, which reads it back through that
 * instance. Damage to the pack as a whole makes it unusable; damage to a single entry shows only
 * when that entry is opened.
 */
#include "engine/files/PackFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/files/MountManager.h"
#include "engine/files/PackWriter.h"
#include "engine/files/RamFileSystem.h"
#include "platform/os/Process.h"
#include "tests/engine/core/memory/AllocationLimit.h"
#include "tests/engine/files/StreamText.h"

namespace qvl {
namespace {

using test::readAll;
using Bytes = std::vector<uint8_t>;

// Returns void because gtest's ASSERT macros need it; a failure ends only this helper. The stream
// is destroyed on return, which releases the file: the RAM file system refuses to open a file for
// reading while it is being written.
void putFile(const std::string& path, const Bytes& bytes) {
  std::unique_ptr<Stream_c> stream(
      MountManager_c::GetInstance()->OpenWrite(path.c_str(), false, 0));
  ASSERT_TRUE(stream);
  ASSERT_EQ(stream->Write(bytes.data(), static_cast<int32_t>(bytes.size())),
            static_cast<int32_t>(bytes.size()));
}

// Overwrites 4 bytes in host byte order and leaves the size alone, so offset + 4 must not exceed
// bytes.size(). memcpy permits offsets that are not aligned.
void putWord(Bytes& bytes, size_t offset, uint32_t value) {
  std::memcpy(bytes.data() + offset, &value, 4);
}

uint32_t wordAt(const Bytes& bytes, size_t offset) {
  uint32_t value;
  std::memcpy(&value, bytes.data() + offset, 4);
  return value;
}

// Supplies one entry of each kind: stored, packed and empty. Their order matters to the tests that
// patch index records by position.
class PackFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MountManager_c::Create();
    // The instance and its memory: files outlive a test, so the counter gives each test a new base
    // name, such as memory:pack0, and files left by earlier tests do not interfere.
    m_base = "memory:pack" + std::to_string(s_next++);
    m_writer.Add("Data/Maps/Level.xml", "<level/>", 8, false);
    m_writer.Add("scripts/main.cs", m_script.data(), m_script.size(), true);
    m_writer.Add("empty.txt", "", 0, false);
  }

  // Writes the pack files, letting a test damage them first.
  void Write(const Bytes& data, const Bytes& index, const std::string& suffix = "") {
    putFile(m_base + suffix + ".pkdwin", data);
    putFile(m_base + suffix + ".pkiwin", index);
  }

  void Build(bool compressImage, Bytes& data, Bytes& index) {
    ASSERT_TRUE(m_writer.Build(compressImage, data, index));
  }

  std::unique_ptr<PackFile_c> Open() { return std::make_unique<PackFile_c>(m_base.c_str(), false); }

  static inline int s_next = 0;
  std::string m_base;
  std::string m_script = std::string(5000, 'x') + "function main() {}";
  PackWriter_c m_writer;
};

TEST_F(PackFileTest, ReadsStoredAndCompressedPacks) {
  for (bool compressImage : {false, true}) {
    SCOPED_TRACE(compressImage ? "compressed image" : "stored image");
    Bytes data, index;
    Build(compressImage, data, index);
    Write(data, index);
    // The word at byte 4 of the data file is nonzero only when the image is compressed.
    EXPECT_EQ(wordAt(data, 4) != 0, compressImage);
    std::unique_ptr<PackFile_c> pack = Open();
    ASSERT_TRUE(pack->IsUsable());
    EXPECT_EQ(readAll(pack->OpenRead("Data/Maps/Level.xml", 1, 0)), "<level/>");
    EXPECT_EQ(readAll(pack->OpenRead("scripts/main.cs", 1, 0)), m_script);
    EXPECT_EQ(pack->GetSize("scripts/main.cs"), static_cast<int64_t>(m_script.size()));
    EXPECT_FALSE(pack->Exists("scripts/other.cs"));
    EXPECT_EQ(pack->OpenRead("scripts/other.cs", 1, 0), nullptr);
    EXPECT_EQ(pack->OpenWrite("scripts/main.cs", false, 0), nullptr);
    EXPECT_FALSE(pack->IsDirectory("scripts"));
  }
}

// Spellings of one path fold into a single form that starts with ./, so "data/x/../maps/level.xml"
// and "/Data/Maps/Level.xml" both become "./data/maps/level.xml" and hash alike. An empty path
// stays empty.
TEST_F(PackFileTest, PathsAreNormalisedBeforeHashing) {
  EXPECT_EQ(PackIndex_c::NormalisePath("Data\\Maps\\X.xml"), "./data/maps/x.xml");
  EXPECT_EQ(PackIndex_c::NormalisePath("/data/maps/x.xml"), "./data/maps/x.xml");
  EXPECT_EQ(PackIndex_c::NormalisePath("data/maps/x.xml"), "./data/maps/x.xml");
  EXPECT_EQ(PackIndex_c::NormalisePath("a/b/../c"), "./a/c");
  EXPECT_EQ(PackIndex_c::NormalisePath("./x"), "./x");
  EXPECT_EQ(PackIndex_c::NormalisePath(""), "");
  Bytes data, index;
  Build(false, data, index);
  Write(data, index);
  std::unique_ptr<PackFile_c> pack = Open();
  for (const char* path : {"data\\maps\\LEVEL.XML", "/Data/Maps/Level.xml", "./data/maps/level.xml",
                           "data/x/../maps/level.xml"}) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(pack->Exists(path));
    EXPECT_EQ(readAll(pack->OpenRead(path, 1, 0)), "<level/>");
  }
}

TEST_F(PackFileTest, AnEmptyEntryExistsButCannotBeOpened) {
  Bytes data, index;
  Build(false, data, index);
  Write(data, index);
  std::unique_ptr<PackFile_c> pack = Open();
  EXPECT_TRUE(pack->Exists("empty.txt"));
  // A null stream therefore does not prove that the entry is absent; Exists is the call that
  // tells.
  EXPECT_EQ(pack->OpenRead("empty.txt", 1, 0), nullptr);
  EXPECT_EQ(pack->GetSize("empty.txt"), 0);
}

TEST_F(PackFileTest, EntryStreamsSeekWithinTheirEntryAndDoNotDisturbEachOther) {
  PackWriter_c writer;
  writer.Add("a", "AAAA", 4, false);
  writer.Add("b", "BBBBBB", 6, false);
  Bytes data, index;
  ASSERT_TRUE(writer.Build(false, data, index));
  Write(data, index);
  std::unique_ptr<PackFile_c> pack = Open();
  std::unique_ptr<Stream_c> a(pack->OpenRead("a", 1, 0));
  std::unique_ptr<Stream_c> b(pack->OpenRead("b", 1, 0));
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(a->IsReadable());
  EXPECT_TRUE(a->IsSeekable());
  EXPECT_FALSE(a->IsWritable());
  char buffer[16];
  // The reads of a and b are interleaved: each stream keeps its own position, so a goes on at byte
  // 2 after b has been read, and it stops at its own 4 bytes instead of running into b.
  EXPECT_EQ(a->Read(buffer, 2), 2);
  EXPECT_EQ(b->Read(buffer, 16), 6);
  EXPECT_EQ(std::string(buffer, 6), "BBBBBB");
  EXPECT_EQ(a->Read(buffer, 16), 2);
  EXPECT_EQ(std::string(buffer, 2), "AA");
  // Positions are clamped to the entry, 0 to 4: 10 from the start gives 4, and 10 back from there
  // gives 0. ReadAt from 3 can return just 1 byte.
  EXPECT_EQ(a->Seek(10, 0), 4);
  EXPECT_EQ(a->Read(buffer, 1), 0);
  EXPECT_EQ(a->Seek(-10, 1), 0);
  EXPECT_EQ(a->ReadAt(buffer, 16, 3), 1);
  EXPECT_EQ(a->ReadAt(buffer, 16, 4), 0);
  EXPECT_EQ(a->Write("x", 1), 0);
  EXPECT_FALSE(a->Close());
}

TEST_F(PackFileTest, IndexesWithTwelveByteRecordsHoldStoredEntries) {
  Bytes data, index;
  Build(false, data, index);
  // Rewrite the index with 12-byte records {size, offset, hash}.
  Bytes narrow(index.begin(), index.begin() + 12);
  const uint32_t count = wordAt(index, 8);
  for (uint32_t i = 0; i < count; ++i) {
    // Records start after the 12-byte header and take 16 bytes, here at 12, 28 and 44. The word at
    // record + 4 is the packed size, zero for a stored entry; the narrow form has no place for it.
    const size_t record = 12 + 16 * i;
    if (wordAt(index, record + 4) != 0) continue;  // drop the packed entry
    for (size_t field : {record, record + 8, record + 12}) {
      narrow.insert(narrow.end(), index.begin() + field, index.begin() + field + 4);
    }
  }
  // count - 1 holds because the fixture has exactly one packed entry. The data file carries the
  // count too, and the two must agree or the pack is rejected.
  putWord(narrow, 8, count - 1);
  // Appends four zero bytes after the records, giving 12 + 2 * 12 + 4 = 40 bytes.
  narrow.resize(narrow.size() + 4);
  putWord(data, 8, count - 1);
  Write(data, narrow);
  std::unique_ptr<PackFile_c> pack = Open();
  ASSERT_TRUE(pack->IsUsable());
  EXPECT_EQ(readAll(pack->OpenRead("data/maps/level.xml", 1, 0)), "<level/>");
  EXPECT_FALSE(pack->Exists("scripts/main.cs"));
}

TEST_F(PackFileTest, DamagedPacksAnswerNothing) {
  // In a stored pack the word at byte 8 of the data file is the entry count. In a compressed one
  // it is the image length, and the count comes to light only after inflating. The third case
  // therefore also drops one 16-byte record when it sets the index count to 2: the index agrees
  // with itself and only the inflated image, which says 3, disagrees.
  const struct {
    const char* what;
    bool compressImage;
    void (*damage)(Bytes& data, Bytes& index);
  } cases[] = {
      {"wrong version", false, [](Bytes& data, Bytes&) { putWord(data, 0, 2); }},
      {"count differs from the index", false, [](Bytes& data, Bytes&) { putWord(data, 8, 7); }},
      {"inflated image starts with another count", true,
       [](Bytes&, Bytes& index) { putWord(index, 8, 2), index.resize(index.size() - 16); }},
      {"empty index", false, [](Bytes&, Bytes& index) { index.clear(); }},
      {"index of no records", false,
       [](Bytes&, Bytes& index) { index.resize(16), putWord(index, 8, 0); }},
      {"index count beyond the file", false,
       [](Bytes&, Bytes& index) { putWord(index, 8, 0x10000000); }},
      {"truncated index", false, [](Bytes&, Bytes& index) { index.resize(30); }},
      {"truncated compressed image", true,
       [](Bytes& data, Bytes&) { data.resize(data.size() / 2); }},
      {"corrupt compressed image", true,
       [](Bytes& data, Bytes&) { data[20] ^= 0x55, data[30] ^= 0x55; }},
      {"image length larger than the stream", true,
       [](Bytes& data, Bytes&) { putWord(data, 8, 0x7FFFFFF0); }},
      {"image length shorter than the stream", true,
       [](Bytes& data, Bytes&) { putWord(data, 8, wordAt(data, 8) - 1); }},
      {"data file of one word", false, [](Bytes& data, Bytes&) { data.resize(4); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Built afresh for each case, so damage from one does not carry into the next.
    Bytes data, index;
    Build(c.compressImage, data, index);
    c.damage(data, index);
    Write(data, index);
    std::unique_ptr<PackFile_c> pack = Open();
    EXPECT_FALSE(pack->IsUsable());
    EXPECT_FALSE(pack->Exists("data/maps/level.xml"));
    EXPECT_EQ(pack->OpenRead("data/maps/level.xml", 1, 0), nullptr);
  }
  // A missing data file as well.
  Bytes data, index;
  Build(false, data, index);
  putFile(m_base + "-alone.pkiwin", index);
  PackFile_c alone((m_base + "-alone").c_str(), false);
  EXPECT_FALSE(alone.IsUsable());
  PackFile_c missing("memory:no-such-pack", false);
  EXPECT_FALSE(missing.IsUsable());
}

TEST_F(PackFileTest, EntriesOutsideTheImageOrNotInflatingAreNotServed) {
  Bytes data, index;
  Build(false, data, index);
  // Record 0 is the stored level, record 1 the packed script.
  const uint32_t packedOffset = wordAt(index, 12 + 16 + 8);
  // Index offsets add 12 for the header, 16 for each record passed over, and the field: size at 0,
  // packed size at 4, offset at 8. In the wrapping case 0xFFFFFFFC plus the level's 8 bytes gives
  // 4 in 32 bits, which would pass a plain end check. The last two cases claim more and less than
  // the 5018 bytes that inflate, so a wrong size is refused in both directions.
  const struct {
    const char* what;
    const char* path;
    void (*damage)(Bytes& data, Bytes& index, uint32_t packedOffset);
  } cases[] = {
      {"stored entry past the end", "data/maps/level.xml",
       [](Bytes& data, Bytes& index, uint32_t) { putWord(index, 12 + 8, data.size() - 4); }},
      {"stored entry offset wraps", "data/maps/level.xml",
       [](Bytes&, Bytes& index, uint32_t) { putWord(index, 12 + 8, 0xFFFFFFFC); }},
      {"packed entry past the end", "scripts/main.cs",
       [](Bytes&, Bytes& index, uint32_t) { putWord(index, 12 + 16 + 4, 0x00F00000); }},
      {"packed entry that does not inflate", "scripts/main.cs",
       [](Bytes& data, Bytes&, uint32_t offset) {
         data[offset + 4] ^= 0xFF, data[offset + 9] ^= 0xFF;
       }},
      {"packed entry claiming more than it holds", "scripts/main.cs",
       [](Bytes&, Bytes& index, uint32_t) { putWord(index, 12 + 16, 0x7FFFFFF0); }},
      {"packed entry claiming less than it holds", "scripts/main.cs",
       [](Bytes&, Bytes& index, uint32_t) { putWord(index, 12 + 16, 100); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes d = data, i = index;
    c.damage(d, i, packedOffset);
    Write(d, i);
    std::unique_ptr<PackFile_c> pack = Open();
    // The pack as a whole stays usable and the record is still found; the error shows only in
    // OpenRead.
    ASSERT_TRUE(pack->IsUsable());
    EXPECT_EQ(pack->OpenRead(c.path, 1, 0), nullptr);
    EXPECT_TRUE(pack->Exists(c.path));
  }
}

// Compressed entries that truly inflate to what they claim, but more than
// the game heap can hold: the read fails and the pack serves the rest.
TEST_F(PackFileTest, EntriesTooLargeForTheHeapAreReadErrors) {
  const std::string huge(100 * 1024 * 1024, '\0');  // above the largest inflated entry
  const std::string large(24 * 1024 * 1024, '\0');  // fits, unless the heap is short
  m_writer.Add("huge.bin", huge.data(), huge.size(), true);
  m_writer.Add("large.bin", large.data(), large.size(), true);
  Bytes data, index;
  Build(false, data, index);
  EXPECT_LT(data.size(), 1024u * 1024u) << "the entries are bombs: small packed, large inflated";
  Write(data, index);
  std::unique_ptr<PackFile_c> pack = Open();
  ASSERT_TRUE(pack->IsUsable());
  EXPECT_EQ(pack->OpenRead("huge.bin", 1, 0), nullptr);
  if (test::AllocationLimit::kWorks) {
    // The limit holds for this block, and 8 MiB cannot take the 24 MiB entry. It ends before the
    // same entry is opened again below, which shows that the failed read left the pack working.
    test::AllocationLimit heap(8 * 1024 * 1024);
    EXPECT_EQ(pack->OpenRead("large.bin", 1, 0), nullptr);
  }
  std::unique_ptr<Stream_c> fits(pack->OpenRead("large.bin", 1, 0));
  ASSERT_NE(fits, nullptr);
  EXPECT_EQ(fits->GetSize(), static_cast<int64_t>(large.size()));
  EXPECT_EQ(readAll(pack->OpenRead("scripts/main.cs", 1, 0)), m_script);
}

TEST_F(PackFileTest, StoredPacksReadFromDiskOrMemory) {
  // The disk file system of the instance is rooted at the working folder.
  const std::string base = "packtest-" + std::to_string(os::processId());
  ASSERT_TRUE(m_writer.WriteFiles(base.c_str(), false));
  for (bool intoMemory : {false, true}) {
    PackFile_c pack(base.c_str(), intoMemory);
    ASSERT_TRUE(pack.IsUsable());
    EXPECT_EQ(readAll(pack.OpenRead("data/maps/level.xml", 1, 0)), "<level/>");
    EXPECT_EQ(readAll(pack.OpenRead("scripts/main.cs", 1, 0)), m_script);
    uint64_t created = 0, accessed = 0, written = 0;
    // File times are available only while the pack reads from disk; a pack held in memory reports
    // none.
    EXPECT_EQ(pack.GetFileTimes("scripts/main.cs", &created, &accessed, &written), !intoMemory);
  }
  std::remove((base + ".pkdwin").c_str());
  std::remove((base + ".pkiwin").c_str());
}

TEST_F(PackFileTest, PacksAliasedAtTheRootAreAskedNewestFirst) {
  PackWriter_c first, second;
  first.Add("shared.txt", "first", 5, false);
  first.Add("first.txt", "1", 1, false);
  second.Add("shared.txt", "second", 6, true);
  Bytes data, index;
  ASSERT_TRUE(first.Build(false, data, index));
  Write(data, index);
  PackFile_c firstPack(m_base.c_str(), false);
  ASSERT_TRUE(second.Build(true, data, index));
  Write(data, index, "b");
  PackFile_c secondPack((m_base + "b").c_str(), false);

  MountManager_c mounts;
  RamFileSystem_c disk;
  ASSERT_TRUE(test::writeAll(disk.OpenWrite("disk.txt", false, 0), "disk"));
  mounts.Mount("/", &disk, false);
  mounts.Mount("packs/first", &firstPack, false);
  mounts.MountAlias("/", "packs/first", false);
  mounts.Mount("packs/second", &secondPack, false);
  mounts.MountAlias("/", "packs/second", false);
  // The search order at the root is second, first, disk, the reverse of mounting. shared.txt is in
  // both packs and comes from second until that pack is unmounted together with its alias.
  EXPECT_EQ(readAll(mounts.OpenRead("shared.txt", 1, 0)), "second");
  EXPECT_EQ(readAll(mounts.OpenRead("first.txt", 1, 0)), "1");
  EXPECT_EQ(readAll(mounts.OpenRead("disk.txt", 1, 0)), "disk");
  EXPECT_EQ(mounts.OpenWrite("packs/first/x", false, 0), nullptr) << "packs take no writes";
  mounts.Unmount("packs/second");
  EXPECT_EQ(readAll(mounts.OpenRead("shared.txt", 1, 0)), "first");
}

// A file system whose size answers lag behind the files: as when a file grows
// between the size query and the read.
class StaleSizeFileSystem_c : public RamFileSystem_c {
 public:
  // 12 is the length of the index header alone, so a loader that read just the reported size would
  // get no records.
  int64_t GetSize(const char*) override { return 12; }
};

TEST_F(PackFileTest, IndexThatGrowsBeforeItIsReadIsReadWhole) {
  Bytes data, index;
  Build(false, data, index);
  static StaleSizeFileSystem_c* stale = new StaleSizeFileSystem_c();
  ASSERT_TRUE(test::writeAll(stale->OpenWrite("grown.pkiwin", false, 0),
                             std::string(index.begin(), index.end())));
  MountManager_c::GetInstance()->Mount("stale:", stale, true);
  PackIndex_c loaded("stale:grown");
  EXPECT_TRUE(loaded.Load());
  EXPECT_EQ(loaded.GetCount(), 3u);
  MountManager_c::GetInstance()->Unmount("stale:");
}

TEST(PackWriterTest, RefusesTwoEntriesOfOnePath) {
  PackWriter_c writer;
  EXPECT_TRUE(writer.Add("a/b.txt", "1", 1, false));
  // Both paths normalise to ./a/b.txt, and entries are looked up by the hash of that form, so two
  // of them could not be told apart.
  EXPECT_FALSE(writer.Add("A\\B.TXT", "2", 1, false));
  EXPECT_EQ(writer.GetCount(), 1);
}

}  // namespace
}  // namespace qvl
