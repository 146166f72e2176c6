/*
 * Checks that a string's text and its character count stay in step through construction, copying,
 * replacement, unescaping and conversion to and from UTF-16. The tests build their own strings, so
 * they can run in any order.
 */
#include "engine/core/string/TextString.h"

#include <gtest/gtest.h>

using qvl::TextString_c;

TEST(TextStringTest, CountsUtf8Characters) {
  struct Case {
    const char* text;
    int count;
  };
  // A byte that belongs to no valid sequence still counts as one character: two stray continuation
  // bytes give 2, a lone 0xFF gives 1.
  for (Case c : {Case{"", 0}, Case{"abc", 3}, Case{"\xC3\xA9t\xC3\xA9", 3}, Case{"\xE2\x82\xAC", 1},
                 Case{"\xF0\x9F\x98\x80!", 2}, Case{"\x80\x80", 2}, Case{"\xFF", 1}}) {
    TextString_c s(c.text);
    EXPECT_EQ(s.CharCount(), c.count) << c.text;
  }
}

TEST(TextStringTest, CopyKeepsTextAndCount) {
  TextString_c s("\xC3\xA9\xC3\xA9");
  TextString_c copy(s);
  EXPECT_EQ(copy, "\xC3\xA9\xC3\xA9");
  EXPECT_EQ(copy.CharCount(), 2);
  TextString_c assigned;
  assigned = s;
  EXPECT_EQ(assigned.CharCount(), 2);
}

TEST(TextStringTest, ReplaceAllRecounts) {
  TextString_c s("a-b");
  s.ReplaceAll("-", "\xE2\x82\xAC\xE2\x82\xAC");
  EXPECT_EQ(s,
            "a\xE2\x82\xAC\xE2\x82\xAC"
            "b");
  EXPECT_EQ(s.CharCount(), 4);
}

TEST(TextStringTest, AssignUnescaped) {
  TextString_c s;
  s.AssignUnescaped("one\\ntwo\\\\nthree\\\\x");
  EXPECT_EQ(s, "one\ntwo\\nthree\\x");
  EXPECT_EQ(s.CharCount(), 16);
}

TEST(TextStringTest, WideRoundTrip) {
  TextString_c s("a\xC3\xA9\xF0\x9F\x98\x80");
  char16_t wide[8];
  // The result counts characters, not units: the emoji fills two units as a surrogate pair, so 3
  // is returned while four units and a terminator are written.
  EXPECT_EQ(s.ToWide(wide, 8), 3);
  EXPECT_EQ(wide[0], u'a');
  EXPECT_EQ(wide[1], 0xE9);
  EXPECT_EQ(wide[2], 0xD83D);
  EXPECT_EQ(wide[3], 0xDE00);
  EXPECT_EQ(wide[4], 0);
  TextString_c back;
  back.FromWide(wide, 4);
  EXPECT_EQ(back, s.Data());
  EXPECT_EQ(back.CharCount(), 3);
}

TEST(TextStringTest, ToWideStaysWithinTheCapacity) {
  TextString_c s("abcdef");
  char16_t wide[4] = {9, 9, 9, 9};
  EXPECT_EQ(s.ToWide(wide, 4), 3);
  EXPECT_EQ(wide[2], u'c');
  EXPECT_EQ(wide[3], 0);
}
