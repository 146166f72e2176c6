/*
 * Exercises a store that keeps each save as a 24-byte header followed by scrambled data, through
 * its synchronous calls and through jobs. A descriptor picks the file: its second and first texts,
 * joined by an underscore, form the name inside the folder given to SetFolder, which has to
 * succeed before saves are written there. Most tests write through the store and then read the raw
 * file back through the mount manager, so the stored bytes can be checked apart from the store's
 * own loading. A RAM disk with switchable failures covers the replace step, and real folders cover
 * the cleanup of temporary files.
 */
#include "engine/files/SaveGame.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/config/ConfigSystem.h"
#include "engine/core/config/ConfigVar.h"
#include "engine/core/io/StringStream.h"
#include "engine/core/thread/JobManager.h"
#include "engine/files/MountManager.h"
#include "engine/files/RamFileSystem.h"
#include "platform/os/Process.h"
#include "tests/engine/files/StreamText.h"

namespace qvl {
namespace {

using Bytes = std::vector<uint8_t>;

// Copies the four bytes out because the offset may not be aligned for a direct read. The value
// comes back in host byte order, and the caller must make sure that offset + 4 lies within the
// string.
uint32_t wordAt(const std::string& bytes, size_t offset) {
  uint32_t value;
  std::memcpy(&value, bytes.data() + offset, 4);
  return value;
}

// Bypasses the store, so the header and the scrambled bytes come back untouched. readAll turns a
// null stream into an empty string, so a missing file and an empty one look the same here.
std::string readRaw(const String_c& path) {
  return test::readAll(MountManager_c::GetInstance()->OpenRead(path.Data(), 1, 0));
}

// Overwrites rather than appends. A failed ASSERT_TRUE returns only from this helper; the calling
// test carries on, marked as failed.
void writeRaw(const String_c& path, const std::string& bytes) {
  ASSERT_TRUE(
      test::writeAll(MountManager_c::GetInstance()->OpenWrite(path.Data(), false, 0), bytes));
}

// The time has 123456 microseconds on purpose: a round trip through the header must give 123000,
// which shows the cut to milliseconds.
SaveGameDesc_c descriptor(const char* name, const char* kind) {
  SaveGameDesc_c desc;
  desc.m_texts[0] = name;
  desc.m_texts[1] = kind;
  desc.m_dateTime = DateTime_s{2014, 2, 3, 9, 5, 7, 123456};
  return desc;
}

class SaveGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MountManager_c::Create();
    // The counter gives each test its own folder name, so no test finds the saves of an earlier
    // one in the same process.
    m_folder = ("memory:saves" + std::to_string(s_next++)).c_str();
    ASSERT_EQ(m_store.SetFolder(m_folder), SAVEGAME_OK);
  }

  static inline int s_next = 0;
  String_c m_folder;
  SaveGameWin32_c m_store;
  // Twelve bytes, with a zero in the middle and one value above 127, so code that treated the data
  // as text would cut it short.
  Bytes m_data = Bytes{'c', 'a', 'm', 'p', 'a', 'i', 'g', 'n', 0, 1, 2, 250};
};

TEST(SaveGameDateTimeTest, PacksIntoTheHeaderBitFields) {
  const DateTime_s t{2014, 2, 3, 9, 5, 7, 123456};
  const uint64_t packed = packDateTime(t);
  // Each field sits above the smaller units: milliseconds take bits 0 to 9, seconds start at 10,
  // minutes at 16, hours at 22, days at 27, months at 32 and the year at 36. With fields in range,
  // a later time therefore packs to a larger number.
  EXPECT_EQ(packed, (2014ull << 36) | (2ull << 32) | (3ull << 27) | (9ull << 22) | (5ull << 16) |
                        (7ull << 10) | 123ull);
  const DateTime_s back = unpackDateTime(packed);
  EXPECT_EQ(back.year, 2014);
  EXPECT_EQ(back.month, 2);
  EXPECT_EQ(back.day, 3);
  EXPECT_EQ(back.hour, 9);
  EXPECT_EQ(back.minute, 5);
  EXPECT_EQ(back.second, 7);
  EXPECT_EQ(back.microseconds, 123000u) << "kept to the millisecond";
}

TEST(SaveGameDescTest, ResetAndAssign) {
  SaveGameDesc_c desc = descriptor("slot1", "campaign");
  desc.m_texts[5] = "extra";
  desc.Reset();
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(desc.m_texts[i].IsEmpty());
  // Reset blanks the first eight texts, but the ninth holds this fixed text afterwards, so a reset
  // descriptor is not blank throughout.
  EXPECT_EQ(desc.m_texts[8], "FDBE0259");
  SaveGameDesc_c copy;
  // Set before Assign so that a copied date would show: the source carries 2014, and 1999 has to
  // survive.
  copy.m_dateTime.year = 1999;
  copy.Assign(descriptor("a", "b"));
  EXPECT_EQ(copy.m_texts[0], "a");
  EXPECT_EQ(copy.m_dateTime.year, 1999) << "the date-time is not copied";
}

TEST_F(SaveGameTest, WritesAndLoadsTheSameBytesAndTimeStamp) {
  SaveGameDesc_c desc = descriptor("slot1", "campaign");
  ASSERT_EQ(m_store.Write(desc, m_data.data(), static_cast<int32_t>(m_data.size())), SAVEGAME_OK);
  EXPECT_TRUE(m_store.Exists(desc));
  EXPECT_EQ(m_store.GetFilePath(desc), m_folder + "/campaign_slot1");

  SaveGameDesc_c loaded = descriptor("slot1", "campaign");
  // Cleared so that the 2014 checked below can only have come from the file's header.
  loaded.m_dateTime = DateTime_s();
  // Load hands over an array that the caller must release with delete[], while ReadVerify further
  // down fills a buffer the caller already owns.
  uint8_t* data = nullptr;
  int32_t length = 0;
  ASSERT_EQ(m_store.Load(loaded, &data, &length), SAVEGAME_OK);
  ASSERT_EQ(length, static_cast<int32_t>(m_data.size()));
  EXPECT_EQ(Bytes(data, data + length), m_data);
  delete[] data;
  EXPECT_EQ(loaded.m_dateTime.year, 2014);
  EXPECT_EQ(loaded.m_dateTime.second, 7);
  EXPECT_EQ(loaded.m_dateTime.microseconds, 123000u);

  Bytes buffer(m_data.size());
  EXPECT_EQ(m_store.ReadVerify(loaded, buffer.data(), static_cast<int32_t>(buffer.size())),
            SAVEGAME_OK);
  EXPECT_EQ(buffer, m_data);

  StringStream_c target;
  EXPECT_EQ(m_store.LoadToReader(loaded, &target), SAVEGAME_OK);
  // readAll deletes the stream it is given, so it gets a heap copy; passing the local target would
  // delete an object on the stack.
  EXPECT_EQ(test::readAll(new StringStream_c(target)), std::string(m_data.begin(), m_data.end()));

  EXPECT_TRUE(m_store.Remove(desc));
  EXPECT_FALSE(m_store.Exists(desc));
}

TEST_F(SaveGameTest, TheFileHoldsAHeaderAndScrambledData) {
  SaveGameDesc_c desc = descriptor("slot1", "campaign");
  ASSERT_EQ(m_store.Write(desc, m_data.data(), static_cast<int32_t>(m_data.size())), SAVEGAME_OK);
  const std::string file = readRaw(m_store.GetFilePath(desc));
  // The header takes 24 bytes and scrambling keeps the length, so 12 bytes of data make a file of
  // 36.
  ASSERT_EQ(file.size(), 24 + m_data.size());
  const std::string stored = file.substr(24);
  EXPECT_EQ(wordAt(file, 0), 2u);
  // The checksum covers the data as stored, after scrambling, so a reader has to check it before
  // it unscrambles. Zero is zlib's starting value.
  EXPECT_EQ(wordAt(file, 4),
            crc32(0, reinterpret_cast<const Bytef*>(stored.data()), stored.size()));
  // The length word counts the data alone, without the header. A zero word follows it, and the
  // eight-byte packed time starts at offset 16.
  EXPECT_EQ(wordAt(file, 8), m_data.size());
  EXPECT_EQ(wordAt(file, 12), 0u);
  uint64_t stamp;
  std::memcpy(&stamp, file.data() + 16, 8);
  EXPECT_EQ(stamp, packDateTime(desc.m_dateTime));
  EXPECT_NE(stored, std::string(m_data.begin(), m_data.end()));
  Bytes plain(stored.begin(), stored.end());
  // Scrambling is an XOR with a key stream, so a second pass from the same seed undoes the first.
  m_store.Scramble(plain.data(), static_cast<int32_t>(plain.size()),
                   SaveGame_c::kDefaultScrambleSeed);
  EXPECT_EQ(plain, m_data) << "scrambling twice restores the data";
}

TEST_F(SaveGameTest, DamagedFilesAreReported) {
  SaveGameDesc_c desc = descriptor("slot1", "campaign");
  ASSERT_EQ(m_store.Write(desc, m_data.data(), static_cast<int32_t>(m_data.size())), SAVEGAME_OK);
  const String_c path = m_store.GetFilePath(desc);
  const std::string good = readRaw(path);
  // Each case carries two expected results because the calls disagree on short files: with 24
  // bytes or fewer, ReadVerify reports corruption while Load reports a plain failure. The flipped
  // bit is at offset 30, the seventh data byte, so version and length still match and only the
  // checksum can reveal it.
  const struct {
    const char* what;
    std::string file;
    int32_t readVerify;
    int32_t load;
  } cases[] = {
      {"one byte longer", good + "x", SAVEGAME_CORRUPT, SAVEGAME_CORRUPT},
      {"one byte shorter", good.substr(0, good.size() - 1), SAVEGAME_CORRUPT, SAVEGAME_CORRUPT},
      {"flipped data bit", good.substr(0, 30) + char(good[30] ^ 4) + good.substr(31),
       SAVEGAME_CORRUPT, SAVEGAME_CORRUPT},
      {"wrong version", std::string("\3", 1) + good.substr(1), SAVEGAME_CORRUPT, SAVEGAME_CORRUPT},
      {"length word off", good.substr(0, 8) + char(good[8] + 1) + good.substr(9), SAVEGAME_CORRUPT,
       SAVEGAME_CORRUPT},
      {"header only", good.substr(0, 24), SAVEGAME_CORRUPT, SAVEGAME_FAILED},
      {"shorter than a header", good.substr(0, 10), SAVEGAME_CORRUPT, SAVEGAME_FAILED},
      {"empty", "", SAVEGAME_CORRUPT, SAVEGAME_FAILED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeRaw(path, c.file);
    SaveGameDesc_c reader = descriptor("slot1", "campaign");
    Bytes buffer(m_data.size());
    EXPECT_EQ(m_store.ReadVerify(reader, buffer.data(), static_cast<int32_t>(buffer.size())),
              c.readVerify);
    // Starts as null so that the delete[] below is valid even when Load fails without setting it.
    uint8_t* data = nullptr;
    int32_t length = -1;
    EXPECT_EQ(m_store.Load(reader, &data, &length), c.load);
    delete[] data;
    EXPECT_EQ(readRaw(path), c.file) << "a damaged file is left as it is";
  }
  // A save that does not exist has its own result, distinct from both corruption and failure, and
  // the data pointer stays null.
  SaveGameDesc_c missing = descriptor("none", "campaign");
  uint8_t* data = nullptr;
  int32_t length = 0;
  EXPECT_EQ(m_store.Load(missing, &data, &length), SAVEGAME_MISSING);
  EXPECT_EQ(data, nullptr);
  uint8_t byte;
  EXPECT_EQ(m_store.ReadVerify(missing, &byte, 1), SAVEGAME_MISSING);
}

TEST_F(SaveGameTest, FileNamesAndFolders) {
  // An empty second text still leaves the underscore, so the name begins with it.
  EXPECT_EQ(m_store.GetFileName(descriptor("slot", "")), m_folder + "/_slot");
  EXPECT_EQ(m_store.GetFolder(), m_folder + "/");
  SaveGameWin32_c other;
  EXPECT_EQ(other.GetFolder(), "");
  // SetFolder can create the last folder of a path but not its missing parents. When it fails, the
  // folder set before stays in force, here the empty one.
  EXPECT_EQ(other.SetFolder("memory:no/such/parent"), SAVEGAME_FAILED);
  EXPECT_EQ(other.GetFolder(), "");
  EXPECT_EQ(other.SetFolder(m_folder), SAVEGAME_OK) << "an existing folder";
  EXPECT_EQ(other.SetFolder(""), SAVEGAME_OK);
  EXPECT_EQ(other.GetFolder(), "");
  // A position above zero means that the name was found with something in front of it, not at the
  // very start.
  EXPECT_TRUE(String_c(other.GetDefaultFolder("Vorsk").Data()).Find("/Vorsk") > 0);
}

// A stream that takes only the first few bytes, as a full disk would.
class ShortStream : public Stream_c {
 public:
  // Takes ownership of the inner stream, which is deleted along with the wrapper.
  explicit ShortStream(Stream_c* inner) : m_inner(inner) { m_writable = true; }
  // The limit of seven holds for each call, not for the stream as a whole. A request for 24 bytes
  // returns 7, so a writer notices the shortage only by comparing the result with the count it
  // asked for.
  int32_t Write(const void* bytes, int32_t count) override {
    return m_inner->Write(bytes, count < 7 ? count : 7);
  }

 private:
  std::unique_ptr<Stream_c> m_inner;
};

// A RAM file system whose next replacement or write can be made to fail;
// it records the paths written and renamed.
class FaultyFileSystem : public RamFileSystem_c {
 public:
  Stream_c* OpenWrite(const char* path, bool append, uint32_t share) override {
    // Recorded before the open, so failed attempts count too. The path arrives without the mount
    // prefix, as in saves/prefs_slot.
    written.push_back(path);
    Stream_c* stream = RamFileSystem_c::OpenWrite(path, append, share);
    // A null stream passes through unwrapped, so a failed open still looks like one to the caller.
    return stream && failWrite ? new ShortStream(stream) : stream;
  }
  bool Rename(const char* from, const char* to) override {
    renamed.push_back(std::string(from) + " -> " + to);
    // With failRename set, the base class is never called, so both files stay exactly as they
    // were.
    return !failRename && RamFileSystem_c::Rename(from, to);
  }
  bool failWrite = false;
  bool failRename = false;
  std::vector<std::string> written, renamed;
};

class SaveGameReplaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MountManager_c::Create()->Mount("faulty:", &m_disk, false);
    ASSERT_TRUE(m_disk.CreateDirectory("saves"));
    ASSERT_EQ(m_store.SetFolder("faulty:saves"), SAVEGAME_OK);
  }
  // The manager holds a pointer to m_disk, a member of this fixture, so it must let go before the
  // fixture is destroyed.
  void TearDown() override { MountManager_c::GetInstance()->RemoveFileSystem(&m_disk); }

  int32_t Save(const std::string& text) {
    return m_store.Write(m_desc, text.data(), static_cast<int32_t>(text.size()));
  }
  // A failed load and an empty save both come back as an empty string, so the tests save only
  // texts that are not empty. The array is released on either path.
  std::string Load() {
    uint8_t* data = nullptr;
    int32_t length = 0;
    const int32_t result = m_store.Load(m_desc, &data, &length);
    std::string text = result == SAVEGAME_OK ? std::string(data, data + length) : "";
    delete[] data;
    return text;
  }

  // Declared before the store, and therefore destroyed after it.
  FaultyFileSystem m_disk;
  SaveGameWin32_c m_store;
  SaveGameDesc_c m_desc = descriptor("slot", "prefs");
};

TEST_F(SaveGameReplaceTest, TheTemporaryFileLivesBesideTheSaveAndReplacesIt) {
  ASSERT_EQ(Save("first"), SAVEGAME_OK);
  ASSERT_EQ(Save("second"), SAVEGAME_OK);
  EXPECT_EQ(Load(), "second");
  // Each save opens one file for writing, so entry 1 is the temporary file of the second save.
  ASSERT_EQ(m_disk.written.size(), 2u);
  const std::string temporary = m_disk.written[1];
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test. The temporary file has to be in the save's own folder, where a rename can put it in
  // place.
  EXPECT_EQ(temporary.rfind("saves/SAVEGAME", 0), 0u) << temporary;
  ASSERT_EQ(m_disk.renamed.size(), 2u);
  EXPECT_EQ(m_disk.renamed[1], temporary + " -> saves/prefs_slot");
  EXPECT_FALSE(m_disk.Exists(temporary.c_str()));
}

TEST_F(SaveGameReplaceTest, AFailedSaveLeavesThePreviousOneWhole) {
  ASSERT_EQ(Save("kept"), SAVEGAME_OK);
  // Here the data is written in full and only the last step fails, so the old save must survive
  // and the temporary file must go.
  m_disk.failRename = true;
  EXPECT_EQ(Save("lost replace"), SAVEGAME_FAILED);
  EXPECT_EQ(Load(), "kept");
  EXPECT_FALSE(m_disk.Exists(m_disk.written.back().c_str())) << "the temporary file is removed";
  m_disk.failRename = false;
  // Now the write itself comes back short, which must stop the save before the rename.
  m_disk.failWrite = true;
  EXPECT_EQ(Save("short write"), SAVEGAME_FAILED);
  EXPECT_EQ(Load(), "kept");
  EXPECT_FALSE(m_disk.Exists(m_disk.written.back().c_str()));
  // The two entries are the first save and the refused rename; the short write adds none.
  EXPECT_EQ(m_disk.renamed.size(), 2u) << "a short write is never renamed over the save";
}

// Temporary files a killed process left behind: those of the slot go before
// its next write, all of them when the store takes the folder; a process
// that still runs keeps its own.
TEST(SaveGameDiskTest, StaleTemporaryFilesAreRemoved) {
  MountManager_c::Create();
  // A real folder under the working directory, with the process id in its name so that test runs
  // side by side do not share it.
  const std::string folder = "savetest-stale-" + std::to_string(::getpid());
  std::filesystem::create_directory(folder);
  // Process ids above the system's largest never run; process 1 always does.
  const char* const gone = "SAVEGAME7ffffff0-3-campaign_slot.tmp";
  const char* const goneOther = "SAVEGAME7ffffff0-4-campaign_other.tmp";
  // This name has no save part after the numbers. It cannot be matched to a slot, but taking the
  // folder still clears it.
  const char* const goneOldName = "SAVEGAME7ffffff1-0.tmp";
  const char* const running = "SAVEGAME1-0-campaign_slot.tmp";
  // Ends in .tmp but lacks the SAVEGAME prefix, so the cleanup must not touch it.
  const char* const notOurs = "campaign_slot.tmp";
  auto make = [&](const char* name) {
    std::FILE* f = std::fopen((folder + "/" + name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("partial", f);
    std::fclose(f);
  };
  auto exists = [&](const char* name) { return std::filesystem::exists(folder + "/" + name); };
  for (const char* name : {gone, goneOther, goneOldName, running, notOurs}) make(name);

  SaveGameWin32_c store;
  ASSERT_EQ(store.SetFolder(folder.c_str()), SAVEGAME_OK);
  EXPECT_FALSE(exists(gone));
  EXPECT_FALSE(exists(goneOther));
  EXPECT_FALSE(exists(goneOldName));
  EXPECT_TRUE(exists(running));
  EXPECT_TRUE(exists(notOurs));

  // Both files are put back because SetFolder has just removed them. The write that follows may
  // clear only the one whose name ends in its own campaign_slot.
  for (const char* name : {gone, goneOther}) make(name);
  ASSERT_EQ(store.Write(descriptor("slot", "campaign"), "abc", 3), SAVEGAME_OK);
  EXPECT_FALSE(exists(gone)) << "the slot's own stale file goes before its write";
  EXPECT_TRUE(exists(goneOther)) << "another slot's waits for that slot's write";
  EXPECT_TRUE(exists(running));
  std::filesystem::remove_all(folder);
}

TEST(SaveGameDiskTest, ReplacesASaveOnDisk) {
  MountManager_c::Create();
  const std::string folder = "savetest-" + std::to_string(os::processId());
  SaveGameWin32_c store;
  // Nothing has made this folder yet; SetFolder creates it.
  ASSERT_EQ(store.SetFolder(folder.c_str()), SAVEGAME_OK);
  SaveGameDesc_c desc = descriptor("slot", "campaign");
  // Both texts are three characters long, so length alone could not tell a stale file from a
  // replaced one.
  for (const char* text : {"one", "two"}) {
    ASSERT_EQ(store.Write(desc, text, 3), SAVEGAME_OK);
    uint8_t buffer[3];
    ASSERT_EQ(store.ReadVerify(desc, buffer, 3), SAVEGAME_OK);
    EXPECT_EQ(std::string(buffer, buffer + 3), text);
  }
  int files = 0;
  // The iterator leaves out the dot entries, so anything besides the save itself would be counted
  // and reported by name.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    EXPECT_EQ(entry.path().filename(), "campaign_slot");
    ++files;
  }
  EXPECT_EQ(files, 1) << "no temporary file is left";
  std::filesystem::remove_all(folder);
}

TEST_F(SaveGameTest, TheScrambleKeyIsASetting) {
  // Another test in the same process may already have created the configuration, so an existing
  // one is reused.
  ConfigSystem_c* config =
      ConfigSystem_c::GetInstance() ? ConfigSystem_c::GetInstance() : ConfigSystem_c::Create();
  config->GetUInt("ScrambleSeed", "SaveGame", 0, false, false)->SetUInt(0x11);
  // Multiplying by 1 and adding 0 keeps the key at its seed, so each byte is simply XORed with
  // 0x11: 'A' (0x41) is stored as 0x50 and 'B' (0x42) as 0x53.
  config->GetUInt("ScrambleMultiplier", "SaveGame", 0, false, false)->SetUInt(1);
  config->GetUInt("ScrambleAddend", "SaveGame", 0, false, false)->SetUInt(0);
  SaveGameWin32_c* store = SaveGameWin32_c::Create();
  ASSERT_EQ(SaveGame_c::GetInstance(), store);
  ASSERT_EQ(store->SetFolder(m_folder), SAVEGAME_OK);
  SaveGameDesc_c desc = descriptor("keyed", "x");
  ASSERT_EQ(store->Write(desc, "AB", 2), SAVEGAME_OK);
  const std::string file = readRaw(store->GetFilePath(desc));
  const std::string expected{'A' ^ 0x11, 'B' ^ 0x11};
  EXPECT_EQ(file.substr(24), expected);
  uint8_t buffer[2];
  EXPECT_EQ(store->ReadVerify(desc, buffer, 2), SAVEGAME_OK);
  EXPECT_EQ(std::string(buffer, buffer + 2), "AB");
  Bytes plain{1, 2, 3};
  // m_store was not made by Create and still steps its key with 0x65 and 0x3B. From seed 0 the
  // keys are 0, 0x3B and 0x3B * 0x65 + 0x3B = 0x1782, cut to 0x82, which turns 1, 2, 3 into 0x01,
  // 0x39, 0x81.
  m_store.Scramble(plain.data(), 3, 0);
  EXPECT_EQ(plain, (Bytes{1 ^ 0, 2 ^ 0x3B, 3 ^ ((0x3B * 0x65 + 0x3B) & 0xFF)}))
      << "the default key stream";
  // Create registers the store as the global instance and leaves its deletion to the caller.
  // Deleting it clears the instance again, so later tests do not meet a dead pointer.
  delete store;
  EXPECT_EQ(SaveGame_c::GetInstance(), nullptr);
}

TEST(SaveGameScrambleTest, MatchesTheByteByByteKeyStreamForEveryKey) {
  const struct {
    // The keys include degenerate streams: multiplier 0 gives 5 and then 9 for ever, 0/1/1 counts
    // upwards, and three times 0xFF alternates between 0xFF and 0.
    uint8_t seed, multiplier, addend;
  } keys[] = {{0xA7, 0x65, 0x3B}, {0, 1, 1}, {0x11, 3, 0},
              {0x80, 2, 7},       {5, 0, 9}, {0xFF, 0xFF, 0xFF}};
  // A one-byte key has 256 possible values, so its stream must repeat within 256 steps; 1000 bytes
  // run well past that point.
  Bytes data(1000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
  for (const auto& k : keys) {
    SaveGameWin32_c store;
    // The seed given here is not enough for the call below: Scramble takes its starting key as an
    // argument, and only the multiplier and addend come from the store.
    store.SetScrambleKey(k.seed, k.multiplier, k.addend);
    Bytes scrambled = data;
    EXPECT_EQ(store.Scramble(scrambled.data(), static_cast<int32_t>(scrambled.size()), k.seed),
              1000);
    uint8_t key = k.seed;
    for (size_t i = 0; i < data.size(); ++i) {
      ASSERT_EQ(scrambled[i], data[i] ^ key) << i;
      // The product is computed as an int, at most 255 * 255 + 255 = 65280, and the cast keeps its
      // low eight bits. For example, 0x80 * 2 + 7 = 263 becomes 7.
      key = static_cast<uint8_t>(key * k.multiplier + k.addend);
    }
    store.Scramble(scrambled.data(), static_cast<int32_t>(scrambled.size()), k.seed);
    EXPECT_EQ(scrambled, data);
  }
}

// The fields are atomic because the callback may run on a worker thread while the test reads them.
struct Observed {
  std::atomic<int> calls{0};
  std::atomic<bool> busyInCallback{false};
};
Observed g_observed;

// A plain function with no captured state, which is why its findings go into a global. The
// instance is checked for null before it is asked whether it is busy.
void observe(SaveGameRequest_c*) {
  g_observed.busyInCallback = SaveGame_c::GetInstance() && SaveGame_c::GetInstance()->IsBusy();
  ++g_observed.calls;
}

TEST_F(SaveGameTest, RequestsRunAsJobs) {
  std::unique_ptr<JobManager_c> jobs(JobManager_c::Create(1));
  SaveGameWin32_c* store = SaveGameWin32_c::Create();
  ASSERT_EQ(store->SetFolder(m_folder), SAVEGAME_OK);
  SaveGameDesc_c desc = descriptor("async", "campaign");
  SaveGameRequest_c request;
  // The global outlives a single run of the test, so the count is reset for the total checked at
  // the end.
  g_observed.calls = 0;

  store->SaveAsync(desc, m_data.data(), static_cast<int32_t>(m_data.size()), observe, request);
  // The job fills in the request, so none of its fields may be read before this wait returns.
  request.m_jobCounter.Wait();
  EXPECT_EQ(request.m_result, SAVEGAME_OK);
  EXPECT_EQ(request.m_data, nullptr) << "the save buffer is freed after the write";
  EXPECT_TRUE(g_observed.busyInCallback) << "busy until the callback has returned";
  EXPECT_FALSE(store->IsBusy());
  // Copied by value because the load below reuses the request and overwrites its time.
  const DateTime_s written = request.m_timeStamp;
  // An asynchronous save is stamped with the current time, not with the 2014 date held in the
  // descriptor.
  EXPECT_GE(written.year, 2024);

  store->LoadAsync(desc, observe, request);  // waits for the previous job first
  request.m_jobCounter.Wait();
  EXPECT_EQ(request.m_result, SAVEGAME_OK);
  ASSERT_EQ(request.m_length, static_cast<int32_t>(m_data.size()));
  EXPECT_EQ(Bytes(request.m_data, request.m_data + request.m_length), m_data);
  EXPECT_EQ(request.m_timeStamp.second, written.second);
  // The header keeps milliseconds only, so anything finer in the save's own time is lost on
  // loading.
  EXPECT_EQ(request.m_timeStamp.microseconds / 1000, written.microseconds / 1000);

  StringStream_c source;
  source.Write("streamed", 8);
  store->SaveStreamAsync(desc, &source, observe, request);
  // The callback may be null. That leaves three calls in all: the first save, the first load and
  // the stream save.
  store->LoadAsync(desc, nullptr, request);
  request.m_jobCounter.Wait();
  EXPECT_EQ(std::string(request.m_data, request.m_data + request.m_length), "streamed");
  EXPECT_EQ(g_observed.calls, 3);

  request.ResetBuffer();
  EXPECT_EQ(request.m_operation, SaveGameRequest_c::IDLE);
  // An idle request reads as failed, so the success of an earlier operation cannot be taken for a
  // new result.
  EXPECT_EQ(request.m_result, SAVEGAME_FAILED);
  // The jobs use the store, so the manager shuts down before the store is deleted.
  jobs->Shutdown();
  delete store;
}

}  // namespace
}  // namespace qvl
