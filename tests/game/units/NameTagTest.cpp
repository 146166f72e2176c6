// Name tags of speakers show the speaker's localised name.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/io/Stream.h"
#include "engine/files/MountManager.h"
#include "engine/files/RamFileSystem.h"
#include "engine/system/Localisation.h"
#include "game/units/Player.h"
#include "game/units/PlayerData.h"

namespace {

// A localisation of the test's own, read from a RAM file system at "loc:".
class NameTagTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mounts = qvl::MountManager_c::Create();
    mounts->Mount("loc:", &files, false);
    mounts->CreateDirectoryTree("loc:Language/en_GB");
    localisation.SetBasePath("loc:Language");
  }
  void TearDown() override { mounts->Unmount("loc:"); }

  void writeMainTable(const std::string& lines) {
    qvl::Stream_c* out = mounts->OpenWrite("loc:Language/main_en_GB.txt", false, 0);
    ASSERT_NE(out, nullptr);
    const std::string text = "header\n" + lines;
    out->Write(text.data(), static_cast<std::int32_t>(text.size()));
    delete out;
  }

  qvl::MountManager_c* mounts = nullptr;
  qvl::RamFileSystem_c files;
  qvl::Localisation_c localisation;
  PlayerData data;
};

TEST_F(NameTagTest, SpeakerTagsTakeTheLocalisedName) {
  writeMainTable("[ " + std::to_string(0xE00CDDA2u) + "] Dana Reyes\n");
  ASSERT_TRUE(localisation.Init(qvl::LANGUAGE_EN_GB));
  struct Case {
    const char* attributes;
    const char* tag;
  };
  const Case cases[] = {
      {"a*0*Kill*x*0*dana", "Dana Reyes"},    // first two letters, case ignored
      {"a*0*Kill*x*0*Adam", "Adam"},          // a speaker without a text keeps the tag
      {"a*0*Kill*x*0*Rifleman", "Rifleman"},  // not a speaker
  };
  for (const Case& c : cases) {
    Player unit(&data, c.attributes);
    EXPECT_STREQ(unit.nameTag, c.tag) << c.attributes;
  }
}

}  // namespace
