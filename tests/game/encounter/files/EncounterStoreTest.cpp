/*
 * Checks how encounter bytes are saved and found again, in the save game store or in memory, and
 * how a path picks between the two. A save through saveEncounterToStore goes to a slot, while
 * saveEncounterBytes takes a flag that asks for the store and still uses memory for paths outside
 * savegame. Reading goes through loadEncounterFromStore, which looks just in the store, or
 * openEncounterSource, which asks memory first. The later tests need no fixture, since they check
 * plain functions that classify a path or turn it into a slot's two texts.
 */
#include "game/encounter/EncounterStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/io/StringStream.h"
#include "engine/files/MountManager.h"
#include "engine/files/SaveGame.h"
#include "game/campaign/SavePaths.h"
#include "game/encounter/EncounterSource.h"
#include "game/encounter/EncouterLoadSave.h"
#include "game/encounter/SaveSlotCodec.h"
#include "game/match/diagnostics/EncounterFileHash.h"
#include "tests/engine/files/StreamText.h"

namespace {

class EncounterStoreTest : public ::testing::Test {
 protected:
  // The mount manager is created before the store, whose folder is a "memory:" path. A folder that
  // cannot be set is a fatal failure, so no test body runs against an unusable store.
  void SetUp() override {
    qvl::MountManager_c::Create();
    m_store = qvl::SaveGameWin32_c::Create();
    ASSERT_EQ(m_store->SetFolder("memory:encounterstore"), qvl::SAVEGAME_OK);
  }

  static bool save(const char* path, const std::string& bytes) {
    return saveEncounterToStore(path, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                static_cast<std::int32_t>(bytes.size()));
  }

  // Kept so that a test can write raw slot contents directly, past saveEncounterToStore.
  qvl::SaveGame_c* m_store = nullptr;
};

TEST_F(EncounterStoreTest, ASlotGivesBackTheBytesSavedUnderItsPath) {
  const std::string bytes = "encounter bytes\0with a zero" + std::string(3000, 'w');
  ASSERT_TRUE(save("savegame/ai/t1_in2.enc", bytes));
  EXPECT_EQ(qvl::test::readAll(loadEncounterFromStore("savegame/ai/t1_in2.enc")), bytes);
  EXPECT_EQ(qvl::test::readAll(loadEncounterFromStore("SaveGame/AI/t1_in2.enc")), bytes)
      << "paths compare without regard to case";
  // A path without a slot gives null. After the hits and this miss, the shared instance must be
  // idle and hold no stream, or one load would leak into the next.
  EXPECT_EQ(loadEncounterFromStore("savegame/ai/t1_in3.enc"), nullptr);
  EXPECT_EQ(EncouterLoadSave_c::instance().stateManager().GetState(), SaveStateManager_c::kIdle);
  EXPECT_EQ(EncouterLoadSave_c::instance().dataStream, nullptr);
  // Six bytes replace more than 3000, so a tail left over from the longer save would show up in
  // the read.
  ASSERT_TRUE(save("savegame/ai/t1_in2.enc", "second"));
  EXPECT_EQ(qvl::test::readAll(loadEncounterFromStore("savegame/ai/t1_in2.enc")), "second");
}

TEST_F(EncounterStoreTest, ASlotThatDoesNotUnpackLoadsNothing) {
  const qvl::SaveGameDesc_c slot = makeSaveDescriptorFromPath("savegame/bad.enc");
  const std::string damaged = "\x10\0\0\0not zlib";
  // The slot exists under the very descriptor the load will look up, so the null below comes from
  // its contents and not from a missing slot.
  ASSERT_EQ(m_store->Write(slot, damaged.data(), static_cast<std::int32_t>(damaged.size())),
            qvl::SAVEGAME_OK);
  EXPECT_EQ(loadEncounterFromStore("savegame/bad.enc"), nullptr);
}

bool saveBytes(const char* path, const std::string& bytes, bool toStore) {
  return saveEncounterBytes(path, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                            static_cast<std::int32_t>(bytes.size()), toStore);
}

TEST_F(EncounterStoreTest, StoreSavesOfOtherPathsGoToMemoryAndLoadBack) {
  ASSERT_TRUE(saveBytes("match/turn0.enc", "to memory", true));
  EXPECT_EQ(loadEncounterFromStore("match/turn0.enc"), nullptr) << "nothing went to the store";
  EXPECT_EQ(qvl::test::readAll(openEncounterSource("match/turn0.enc", true)), "to memory");
}

TEST_F(EncounterStoreTest, MemoryIsAskedFirstAndAStoreSaveKeepsItsMemoryCopyCurrent) {
  ASSERT_TRUE(save("savegame/t.enc", "stored"));
  EXPECT_EQ(qvl::test::readAll(openEncounterSource("savegame/t.enc", true)), "stored");
  EXPECT_EQ(openEncounterSource("savegame/t.enc", false), nullptr)
      << "the header query skips the store";
  // With the flag off, the store still holds "stored", but the new memory copy now hides it from
  // openEncounterSource.
  ASSERT_TRUE(saveBytes("savegame/t.enc", "in memory", false));
  EXPECT_EQ(qvl::test::readAll(openEncounterSource("savegame/t.enc", true)), "in memory");
  // Both copies must change here: if the store alone were written, the memory-first lookup would
  // still answer "in memory".
  ASSERT_TRUE(saveBytes("savegame/t.enc", "both", true));
  EXPECT_EQ(qvl::test::readAll(openEncounterSource("savegame/t.enc", true)), "both");
  EXPECT_EQ(qvl::test::readAll(loadEncounterFromStore("savegame/t.enc")), "both");
}

TEST_F(EncounterStoreTest, TheFileHashIsTakenOverTheBytesALoadReads) {
  ASSERT_TRUE(save("savegame/h.enc", "a"));
  // This is the hash of the single byte 'a', so it covers the unpacked content and not the packed
  // slot. An empty file hashes to the FNV-1a start value, which keeps it apart from a missing file
  // or a null path, both of which give an empty text.
  EXPECT_EQ(encounterFileHash("savegame/h.enc"), "af63dc4c8601ec8c");
  ASSERT_TRUE(saveBytes("h2.enc", "", false));
  EXPECT_EQ(encounterFileHash("h2.enc"), "cbf29ce484222325");
  EXPECT_EQ(encounterFileHash("no/such.enc"), "");
  EXPECT_EQ(encounterFileHash(nullptr), "");
}

TEST(SavePathsTest, DistinctPathsNameDistinctFilesInsideTheFolder) {
  // The third path spells out "_2f", the text a slash is turned into, so it must not meet the
  // first path's name. The fourth tries to climb out of the folder.
  const char* paths[] = {"savegame/a/b.enc", "savegame/a_b.enc", "savegame/a_2fb.enc",
                         "savegame/../../etc/passwd", "savegame/a/b_c.enc", "savegame/a.b_c"};
  std::vector<std::string> names;
  for (const char* path : paths) {
    const qvl::SaveGameDesc_c slot = makeSaveDescriptorFromPath(path);
    const std::string name = std::string(slot.m_texts[1].Data()) + "_" + slot.m_texts[0].Data();
    EXPECT_EQ(name.find('/'), std::string::npos) << path;
    EXPECT_EQ(name.find('\\'), std::string::npos) << path;
    for (const std::string& other : names) EXPECT_NE(name, other) << path;
    names.push_back(name);
  }
}

// The text between the underscore and the following dot becomes the profile, and the rest is
// joined by a dot in lower case: "Game_Default.GLS" gives "game.gls" and "default". Without an
// underscore the whole name stands before that dot, hence "game.gls." with its trailing dot.
TEST(SavePathsTest, APathSplitsIntoFileNameAndProfile) {
  struct Case {
    const char* path;
    const char* fileName;
    const char* profile;
  };
  const Case cases[] = {
      {"savegame/game_0123abcd.gls", "game.gls", "0123abcd"},
      {"savegame/Game_Default.GLS", "game.gls", "default"},
      {"savegame\\game_p.gls", "game.gls", "p"},
      {"savegame/game.gls", "game.gls.", ""},
      {"savegame/match_p", "match.", "p"},
      {"savegame", ".", ""},
      {"savegame/x_../../y.z", "x.._2f.._2fy.z", ""},
  };
  for (const Case& c : cases) {
    const qvl::SaveGameDesc_c slot = makeSaveDescriptorFromPath(c.path);
    EXPECT_STREQ(slot.m_texts[0].Data(), c.fileName) << c.path;
    EXPECT_STREQ(slot.m_texts[1].Data(), c.profile) << c.path;
  }
  EXPECT_TRUE(isSaveGamePath("memory:savegame/x.enc"));
  EXPECT_FALSE(isSaveGamePath("savegame"));
  EXPECT_FALSE(isSaveGamePath(nullptr));
}

TEST(EncounterStorePathTest, OnlySaveGamePathsBelongToTheStore) {
  EXPECT_TRUE(isStorePath("savegame/x.enc"));
  EXPECT_TRUE(isStorePath("memory:savegame/x.enc"));
  EXPECT_FALSE(isStorePath("memory:match/turn1.enc"));
  EXPECT_FALSE(isStorePath("savegame"));
  EXPECT_FALSE(isStorePath(nullptr));
}

}  // namespace
