// Values of the script language: number text, number reading and in-place appends.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/script/ScriptValue.h"

using namespace script;

TEST(ScriptValue, NumbersBecomeTheirShortestText) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {5, "5"},
      {-42, "-42"},
      {2.5, "2.5"},
      {0.1, "0.1"},
      {1e15, "1e+15"},
      {123456789012345, "123456789012345"},
      {-1.5e-7, "-1.5e-07"},
      {1.0 / 3, "0.3333333333333333"},
      {INFINITY, "inf"},
      {NAN, "nan"},
  };
  for (const Case& c : cases) {
    char buf[kNumberTextSize];
    size_t n = FormatNumber(c.value, buf);
    EXPECT_EQ(std::string(buf, n), c.text) << c.value;
    // The returned length leaves out the terminating zero, which must still fit in the buffer.
    EXPECT_EQ(buf[n], '\0');
  }
}

TEST(ScriptValue, TextReadsAsTheNumberItStartsWith) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"", 0},
      {"12", 12},
      {"  7x", 7},
      {"-3.5", -3.5},
      {"+4", 4},
      {"0x1F", 31},
      {"0xzz", 0},
      {"abc", 0},
      {".5", 0.5},
      {"1e3", 1000},
      {"12.", 12},
      {"-", 0},
      {"123456789012345678", 123456789012345678.0},
  };
  // Leading blanks are skipped and reading stops at the first character that does not fit, so "
  // 7x" gives 7. Text with no number at its start gives 0.
  for (const Case& c : cases) EXPECT_EQ(ParseNumber(c.text), c.value) << c.text;
}

TEST(ScriptValue, IntegerOperandsWrapToThirtyTwoBits) {
  // 4294967295 is 2^32 - 1, which wraps to -1. Fractions are cut toward zero, so -1.9 gives -1,
  // and 1e300 is a multiple of 2^32, which leaves 0.
  EXPECT_EQ(ToInt32(4294967295.0), -1);
  EXPECT_EQ(ToInt32(-1.9), -1);
  EXPECT_EQ(ToInt32(NAN), 0);
  EXPECT_EQ(ToInt32(1e300), 0);
}

TEST(ScriptValue, AppendsGrowInPlaceOnlyForTheSoleHolder) {
  Value a(std::string_view("start"));
  for (int i = 0; i < 100; ++i) a.Append("-more");
  EXPECT_EQ(a.TextIfText().size(), 5u + 500u);
  Value shared = a;
  a.Append("!");
  EXPECT_EQ(shared.TextIfText().size(), 505u);  // the copy did not change
  EXPECT_EQ(a.TextIfText().back(), '!');
  Value self(std::string_view("abcdefghijklmnopqrstuvwxyz"));
  Value same = self;
  // The appended view points into the text that self and same share, so the old text must stay
  // intact until it has been copied.
  self.Append(same.TextIfText());
  EXPECT_EQ(self.ToString(), "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz");
  Value n(2.5);
  n.Append("x");
  EXPECT_EQ(n.ToString(), "2.5x");
  EXPECT_EQ(Value(std::string_view("8")).Number() + 1, 9);
}
