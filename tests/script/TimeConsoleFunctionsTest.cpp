/*
 * Calls the time functions getSecsSince05 and getCurrentDate through the script console, as a
 * script would, and checks their results and how they are registered. Each test registers the host
 * entries itself, so either can run alone.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/core/thread/TimeHelpers.h"
#include "platform/script/Console.h"
#include "platform/script/Namespace.h"
#include "script/ConsoleRegistration.h"

namespace {

TEST(TimeConsoleFunctions, SecondsSince05AndTheDateReachTheScripts) {
  Con::registerScriptHostEntries();
  ASSERT_TRUE(Con::isFunction("getSecsSince05"));
  ASSERT_TRUE(Con::isFunction("getCurrentDate"));
  // Read before the script's call, so the script's value can't be smaller; the upper bound of 5
  // seconds leaves room for a slow run.
  int before = qvl::getSecsSince05();
  int seconds = Con::toInt(Con::executef("getSecsSince05"));
  EXPECT_GE(seconds, before);
  EXPECT_LE(seconds, before + 5);

  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  const char* date = Con::executef("getCurrentDate");
  ASSERT_EQ(std::sscanf(date, "%d %d %d %d %d", &year, &month, &day, &hour, &minute), 5) << date;
  EXPECT_GE(year, 2024);
  EXPECT_GE(month, 1);
  EXPECT_LE(month, 12);
}

TEST(TimeConsoleFunctions, EachIsRegisteredOnceWithAnEmptyUsage) {
  Con::registerScriptHostEntries();
  for (const char* name : {"getSecsSince05", "getCurrentDate"}) {
    NamespaceEntry* entry = Namespace::global()->lookupLocal(StringTable::insert(name));
    ASSERT_NE(entry, nullptr) << name;
    EXPECT_STREQ(entry->m_usage, "") << name;
  }
}

}  // namespace
