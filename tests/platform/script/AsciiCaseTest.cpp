/*
 * Checks that case changes affect ASCII letters only, and that comparison ignores case and answers
 * exactly -1, 0 or 1.
 */
#include "platform/script/AsciiCase.h"

#include <gtest/gtest.h>

namespace {

TEST(AsciiCase, OnlyAsciiLettersChangeCase) {
  // The characters @ [ ` { sit directly beside the letter ranges, so a bound that is off by one
  // would change them.
  EXPECT_EQ(Con::lowerAscii("Mixed CASE_09@[`{"), "mixed case_09@[`{");
  EXPECT_EQ(Con::upperAscii("Mixed case_09@[`{"), "MIXED CASE_09@[`{");
  EXPECT_EQ(Con::lowerAscii("\xC4\xD6"), "\xC4\xD6");  // bytes above ASCII stay
}

TEST(AsciiCase, CompareNoCaseOrdersFoldedBytesAsUnsigned) {
  struct Case {
    const char* a;
    const char* b;
    int order;
  };
  // '_' (0x5F) lies between 'Z' (0x5A) and 'a' (0x61), so "Z" sorting after "_" shows that letters
  // fold to lower case. "\x80" would sort before "z" if bytes were compared as signed.
  const Case cases[] = {
      {"abc", "ABC", 0}, {"abc", "abd", -1}, {"B", "a", 1},    {"ab", "abc", -1},
      {"", "", 0},       {"_", "a", -1},     {"\x80", "z", 1}, {"Z", "_", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(Con::compareNoCase(c.a, c.b), c.order) << c.a << " " << c.b;
}

}  // namespace
