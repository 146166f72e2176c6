#include "engine/core/string/DataFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace qvl {
namespace {

template <typename... Args>
std::string format(const char* text, const Args&... args) {
  String_c out;
  appendDataFormatArgs(out, text, args...);
  return out.Data();
}

TEST(DataFormatTest, FillsConversionsWithTheirArguments) {
  EXPECT_EQ(format("%d units", 8), "8 units");
  EXPECT_EQ(format("%5.1f|%-4d|%04x", 2.25, 7, 255u), "  2.2|7   |00ff");
  EXPECT_EQ(format("%.0f%%", 50.0), "50%");
  EXPECT_EQ(format("%s and %s", "a", String_c("b")), "a and b");
  EXPECT_EQ(format("[%6s][%-6s][%.2s]", "ab", "cd", "xyz"), "[    ab][cd    ][xy]");
  EXPECT_EQ(format("%u", -1), "4294967295");
  EXPECT_EQ(format("%lld %ld %hd", 1, 2, 3), "1 2 3");
  EXPECT_EQ(format("%c", 65), "A");
}

TEST(DataFormatTest, ConvertsArgumentsOfAnotherKind) {
  EXPECT_EQ(format("%d", 2.75), "2");
  EXPECT_EQ(format("%.1f", 3), "3.0");
  EXPECT_EQ(format("%s", 12), "12");
  EXPECT_EQ(format("%d", "text"), "text");
}

TEST(DataFormatTest, LeavesUnfilledConversionsAsText) {
  struct Case {
    const char* format;
    const char* expected;
  };
  const Case cases[] = {
      {"%s %s", "x %s"},         // more conversions than arguments
      {"%n", "%n"},              // never writes through a pointer
      {"%*d", "%*d"},            // width from the argument list
      {"%1$d", "%1$d"},          // positional argument
      {"%99999d", "%99999d"},    // width beyond the limit
      {"%.99999f", "%.99999f"},  // precision beyond the limit
      {"%p", "%p"},              // pointers are not printed
      {"100%", "100%"},          // a lone '%' at the end
      {"%------------d", "%------------d"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(format(c.format, "x"), c.expected) << c.format;
  }
  EXPECT_EQ(format("no args %d %s"), "no args %d %s");
}

TEST(DataFormatTest, HandlesExtremeNumbers) {
  EXPECT_EQ(format("%d", 1e300), "-9223372036854775808");
  EXPECT_EQ(format("%.0f", 1e300).size(), 301u);
  EXPECT_EQ(format("%1024.1024f", -1e308).size(), 1335u);  // sign, 309 digits, point, 1024
}

}  // namespace
}  // namespace qvl
