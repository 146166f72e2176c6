/*
 * Checks the lookup of a character's name by unit code and the wording of elapsed times. Both draw
 * their words from a localised text table, so the fixture writes a small one into a RAM file
 * system, mounts it and loads it before each test. The functions under test are not handed that
 * table, so the set-up has to be complete before they are called.
 */
#include "game/campaign/CharacterNames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/files/MountManager.h"
#include "engine/files/RamFileSystem.h"
#include "engine/system/Localisation.h"

namespace {

using namespace qvl;

// m_files backs the "names:" mount, so TearDown unmounts it while the member still exists.
class CharacterNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MountManager_c* mounts = MountManager_c::Create();
    mounts->Mount("names:", &m_files, false);
    mounts->CreateDirectoryTree("names:Language/en_GB");
    std::string table = "header\n";
    const std::pair<std::uint32_t, const char*> texts[] = {
        {0x38D75F08u, "Sollen"},        {0xEEDF1477u, "Adair"},
        {0x9338052Bu, "%d day ago"},    {0x89EF8AB2u, "%d days ago"},
        {0xE4BA7291u, "%d hour ago"},   {0xB7C7DDF0u, "%d hours ago"},
        {0x815D9D79u, "%d minute ago"}, {0xD3862C68u, "%d minutes ago"}};
    // The ids go into the table in decimal: 0x38D75F08 becomes the line "[ 953638664] Sollen".
    for (const auto& [id, text] : texts) {
      table += "[ " + std::to_string(id) + "] " + text + "\n";
    }
    Stream_c* out = mounts->OpenWrite("names:Language/main_en_GB.txt", false, 0);
    ASSERT_NE(out, nullptr);
    out->Write(table.data(), static_cast<std::int32_t>(table.size()));
    // Deleting the stream ends the writing before Init reads the same file.
    delete out;
    m_texts.SetBasePath("names:Language");
    ASSERT_TRUE(m_texts.Init(LANGUAGE_EN_GB));
  }
  void TearDown() override { MountManager_c::GetInstance()->Unmount("names:"); }

  RamFileSystem_c m_files;
  Localisation_c m_texts;
};

// Letters after the second are ignored, so "sOLDIER_3" finds the same name as "So". A code that is
// too short, unknown or null gives null, as does one whose text is absent.
TEST_F(CharacterNamesTest, ACodesFirstTwoLettersInAnyCaseNameTheCharacter) {
  const struct {
    const char* code;
    const char* name;
  } cases[] = {{"So", "Sollen"}, {"sOLDIER_3", "Sollen"}, {"AD", "Adair"},
               {"Ni", nullptr},  // no text in the table
               {"S", nullptr},   {"Xy", nullptr},         {"", nullptr}};
  for (const auto& c : cases) {
    const TextString_c* name = getCharacterUnitNameText(c.code);
    if (c.name) {
      ASSERT_NE(name, nullptr) << c.code;
      EXPECT_STREQ(name->Data(), c.name) << c.code;
    } else {
      EXPECT_EQ(name, nullptr) << c.code;
    }
  }
  EXPECT_EQ(getCharacterUnitNameText(nullptr), nullptr);
}

// Each unit includes its upper limit: 3600 seconds are still 60 minutes, while 3601 round up to 2
// hours. Times in the future count as 0 minutes.
TEST_F(CharacterNamesTest, ElapsedTimeRoundsUpWithinItsUnit) {
  constexpr std::int64_t kNow = 700000000;
  const struct {
    std::int64_t elapsed;
    const char* text;
  } cases[] = {
      {0, "0 minutes ago"},      {-500, "0 minutes ago"}, {1, "1 minute ago"},
      {60, "1 minute ago"},      {61, "2 minutes ago"},   {3600, "60 minutes ago"},
      {3601, "2 hours ago"},     {86400, "24 hours ago"}, {86401, "2 days ago"},
      {2 * 86400, "2 days ago"},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(formatTimeAgoAt(kNow - c.elapsed, kNow).Data(), c.text) << c.elapsed;
  }
  // The distance from the smallest 64-bit time to kNow does not fit in 64 signed bits, and the
  // expected day count stops at the largest 32-bit value.
  const std::int64_t oldest = std::numeric_limits<std::int64_t>::min();
  EXPECT_STREQ(formatTimeAgoAt(oldest, kNow).Data(), "2147483647 days ago");
  EXPECT_STREQ(formatTimeAgoAt(std::numeric_limits<std::int64_t>::max(), kNow).Data(),
               "0 minutes ago");
}

}  // namespace
