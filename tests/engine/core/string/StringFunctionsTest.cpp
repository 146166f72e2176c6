/*
 * Checks the C-style text helpers. Those that copy, join or format into a caller's buffer take its
 * full size, terminator included, and cut the text to fit. intToString instead returns false and
 * leaves an empty text when the number does not fit, since a shortened number would be a wrong
 * one.
 */
#include "engine/core/string/StringFunctions.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(StringFunctionsTest, Comparisons) {
  EXPECT_EQ(qvl::stringCompare("abc", "abc"), 0);
  EXPECT_EQ(qvl::stringCompare("abc", "abd"), -1);
  EXPECT_EQ(qvl::stringCompare("abd", "abc"), 1);
  EXPECT_EQ(qvl::stringCompare("ab", "abc"), -1);
  EXPECT_EQ(qvl::stringCompare("\xE9", "a"), 1);  // unsigned bytes
  EXPECT_EQ(qvl::stringCompareNoCase("HeLLo", "hello"), 0);
  EXPECT_LT(qvl::stringCompareNoCase("apple", "BANANA"), 0);
  EXPECT_GT(qvl::stringCompareNoCase("b", "A"), 0);
  EXPECT_EQ(qvl::stringCompareNoCaseN("PATH/one", "path/two", 5), 0);
  // The first five characters match when case is ignored; the sixth compares 'o' with 't'.
  EXPECT_NE(qvl::stringCompareNoCaseN("PATH/one", "path/two", 6), 0);
  EXPECT_EQ(qvl::stringCompareNoCaseN("ab", "AB", 10), 0);
}

TEST(StringFunctionsTest, CopyAndConcatStayWithinTheDestination) {
  char buffer[6];
  qvl::stringCopy(buffer, sizeof buffer, "abcdefgh");
  EXPECT_STREQ(buffer, "abcde");
  qvl::stringCopy(buffer, sizeof buffer, "ab");
  // "ab" and three more characters fill five bytes, and the sixth holds the terminator.
  qvl::stringConcat(buffer, sizeof buffer, "cdefg");
  EXPECT_STREQ(buffer, "abcde");
  qvl::stringConcat(buffer, sizeof buffer, "x");
  EXPECT_STREQ(buffer, "abcde");
  char full[4] = {'a', 'b', 'c', 'd'};  // not terminated within its size
  // With no terminator within the four bytes, the last one is given up for it, and 'd' is lost.
  qvl::stringConcat(full, sizeof full, "x");
  EXPECT_STREQ(full, "abc");
}

TEST(StringFunctionsTest, DuplicateAndNumbers) {
  char* copy = qvl::stringDuplicate("text");
  EXPECT_STREQ(copy, "text");
  // The copy belongs to the caller and is released with delete[].
  delete[] copy;
  EXPECT_EQ(qvl::stringToInt("-42x"), -42);
  EXPECT_EQ(qvl::stringToInt64("8589934592"), 8589934592LL);
  char buffer[16];
  EXPECT_TRUE(qvl::intToString(-255, buffer, sizeof buffer, 10));
  EXPECT_STREQ(buffer, "-255");
  EXPECT_TRUE(qvl::intToString(255, buffer, sizeof buffer, 16));
  EXPECT_STREQ(buffer, "ff");
  // Base 16 shows the 32-bit pattern without a sign, unlike base 10 above.
  EXPECT_TRUE(qvl::intToString(-1, buffer, sizeof buffer, 16));
  EXPECT_STREQ(buffer, "ffffffff");
  EXPECT_FALSE(qvl::intToString(123456, buffer, 4, 10));
  EXPECT_STREQ(buffer, "");
}

TEST(StringFunctionsTest, FormattingIsCutAndTerminated) {
  char buffer[8];
  // The full text has 11 characters, but the result is the 7 that were stored, where snprintf
  // would report 11.
  EXPECT_EQ(qvl::formatString(buffer, sizeof buffer, "%d-%s", 12, "abcdefgh"), 7);
  EXPECT_STREQ(buffer, "12-abcd");
  EXPECT_EQ(qvl::formatString(buffer, sizeof buffer, "%s", "ok"), 2);
  EXPECT_STREQ(buffer, "ok");
  int a = 0, b = 0;
  EXPECT_EQ(qvl::scanString("3 4", "%d %d", &a, &b), 2);
  EXPECT_EQ(a + b, 7);
}

TEST(StringFunctionsTest, HexDigits) {
  EXPECT_TRUE(qvl::isHexDigit('a'));
  EXPECT_TRUE(qvl::isHexDigit('F'));
  EXPECT_FALSE(qvl::isHexDigit('g'));
  EXPECT_EQ(qvl::hexDigitValue('9'), 9);
  EXPECT_EQ(qvl::hexDigitValue('c'), 12);
  EXPECT_EQ(qvl::hexDigitValue('D'), 13);
  // 255 lies outside the digit range 0 to 15 and means "not a hex digit".
  EXPECT_EQ(qvl::hexDigitValue('x'), 255);
  EXPECT_EQ(qvl::hexDigitValue(0), 255);
}
