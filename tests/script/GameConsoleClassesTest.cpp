/*
 * Calls the date functions by name through the console and looks for the Audio group in its group
 * list, after registering the entries.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/script/Console.h"
#include "script/ConsoleRegistration.h"

TEST(GameConsoleEntries, DateFunctionsAndTheAudioGroup) {
  Con::registerScriptHostEntries();
  EXPECT_GT(Con::toInt(Con::executef("getSecsSince05")), 600000000);  // past 2024
  std::string date = Con::executef("getCurrentDate");
  int year = 0, month = 0, day = 0, hour = -1, minute = -1;
  // %i takes a leading 0 as octal, so a padded "08" would end at the 0 and push the 8 into the
  // next field.
  ASSERT_EQ(std::sscanf(date.c_str(), "%i %i %i %i %i", &year, &month, &day, &hour, &minute), 5);
  EXPECT_GE(year, 2024);
  EXPECT_TRUE(month >= 1 && month <= 12);
  bool audio = false;
  for (const Con::ConsoleGroup_s* group : Con::getGroups()) {
    if (std::string(group->name) == "Audio") {
      audio = true;
      EXPECT_STREQ(group->description, "QVL Audio functions.");
    }
  }
  EXPECT_TRUE(audio);
}
