/*
 * Writes a small string table into a RAM file system mounted as lang:, then looks strings up by
 * tag and by id through script calls, first without and then with a Localisation_c. Both kinds of
 * lookup meet in the same table, since the hash of a tag is the id that its line carries. A second
 * test finds the Lang group in the console's list.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/io/Stream.h"
#include "engine/core/string/NameHash.h"
#include "engine/files/MountManager.h"
#include "engine/files/RamFileSystem.h"
#include "engine/system/Localisation.h"
#include "platform/script/Console.h"
#include "script/ConsoleRegistration.h"

namespace {

TEST(LangFunctions, LookUpByTagAndById) {
  Con::registerScriptHostEntries();
  qvl::MountManager_c* mounts = qvl::MountManager_c::Create();
  // The mount is given a pointer to this local, so lang: is unmounted before the function ends.
  qvl::RamFileSystem_c files;
  mounts->Mount("lang:", &files, false);
  mounts->CreateDirectoryTree("lang:Language");
  const std::string table = "header\n[ " + std::to_string(qvl::hashString("MENU_PLAY")) +
                            "] Play %s\n[ 4000000000] big id\n[ 12] twelve\n";
  qvl::Stream_c* out = mounts->OpenWrite("lang:Language/main_en_GB.txt", false, 0);
  ASSERT_NE(out, nullptr);
  out->Write(table.data(), static_cast<std::int32_t>(table.size()));
  delete out;

  // Without localisation every lookup gives its placeholder.
  EXPECT_STREQ(Con::executef("lang_getStringFromTag", "MENU_PLAY"), "{?MENU_PLAY}");
  EXPECT_STREQ(Con::executef("lang_getString", "12"), "{?12}");

  qvl::Localisation_c* localisation = qvl::Localisation_c::Create();
  localisation->SetBasePath("lang:Language");
  ASSERT_TRUE(localisation->Init(qvl::LANGUAGE_EN_GB));
  EXPECT_STREQ(Con::executef("lang_getStringFromTag", "MENU_PLAY"), "Play %s");
  // Tags are hashed as written, so a change of case finds nothing.
  EXPECT_STREQ(Con::executef("lang_getStringFromTag", "menu_play"), "{?menu_play}");
  // The tag goes into the placeholder as plain text; its % signs are not taken as a format.
  EXPECT_STREQ(Con::executef("lang_getStringFromTag", "%s%n"), "{?%s%n}");
  EXPECT_STREQ(Con::executef("lang_getString", "12"), "twelve");
  EXPECT_STREQ(Con::executef("lang_getString", "4000000000"), "big id");
  // Ids are unsigned 32-bit values: -294967296 + 4294967296 = 4000000000, so this finds the same
  // line, and -1 below becomes 4294967295.
  EXPECT_STREQ(Con::executef("lang_getString", "-294967296"), "big id");
  EXPECT_STREQ(Con::executef("lang_getString", "13"), "{?13}");
  EXPECT_STREQ(Con::executef("lang_getString", "-1"), "{?4294967295}");
  EXPECT_STREQ(Con::executef("lang_getString"), "");  // too few arguments

  delete localisation;
  mounts->Unmount("lang:");
}

TEST(LangFunctions, BelongToTheLangGroup) {
  Con::registerScriptHostEntries();
  bool found = false;
  for (const Con::ConsoleGroup_s* group : Con::getGroups()) {
    if (std::strcmp(group->name, "Lang") == 0) {
      found = true;
      EXPECT_STREQ(group->description, "Localisation functions.");
    }
  }
  EXPECT_TRUE(found);
}

}  // namespace
