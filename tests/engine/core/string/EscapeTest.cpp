/*
 * Checks escapeString and unescapeString against fixed texts and against each other. The last
 * argument chooses between treating bytes singly and treating UTF-8 sequences as whole characters;
 * text with high bytes comes back unchanged when both directions get the same value. The count
 * that unescapeString returns for a finished text includes the terminator.
 */
#include "engine/core/string/Escape.h"

#include <gtest/gtest.h>

#include <string>

using qvl::String_c;

TEST(EscapeTest, EscapesControlQuoteBackslashAndHighBytes) {
  struct Case {
    std::string input;
    const char* escaped;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {std::string("\0", 1), "\\0"},
      {"\b\t\n\f\r", "\\b\\t\\n\\f\\r"},
      {"say \"hi\" \\", "say \\\"hi\\\" \\\\"},
      {"\x01", "\\u0001"},
      {"\x1F", "\\u001f"},
      {"\xE9", "\\uffe9"},
      {"\x7F", "\x7F"},
  };
  for (const Case& c : cases) {
    String_c out("<");
    std::int32_t length =
        qvl::escapeString(out, c.input.data(), c.input.data() + c.input.size(), false);
    EXPECT_EQ(out, (std::string("<") + c.escaped).c_str());
    EXPECT_EQ(length, out.Length());
  }
}

TEST(EscapeTest, Utf8FlagEscapesWholeSequences) {
  String_c out;
  qvl::escapeString(out, "\xC3\xA9x", nullptr, true);
  EXPECT_EQ(out, "\\u00e9x");
  char back[8];
  EXPECT_EQ(qvl::unescapeString(back, sizeof back, out.Data(), nullptr, true), 4);
  EXPECT_STREQ(back, "\xC3\xA9x");
}

TEST(EscapeTest, EveryByteSurvivesARoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  String_c escaped;
  qvl::escapeString(escaped, all.data(), all.data() + all.size(), false);
  char back[300];
  std::int32_t n = qvl::unescapeString(back, sizeof back, escaped.Data(), nullptr, false);
  // 256 bytes plus the terminator. Byte 0 comes first among them, so the result is compared by
  // length and not as a C string.
  ASSERT_EQ(n, 257);
  EXPECT_EQ(std::string(back, 256), all);
}

TEST(EscapeTest, UnescapeStopsAtBadEscapesAndAFullDestination) {
  struct Case {
    const char* input;
    std::int32_t size;
    std::string output;
  };
  const Case cases[] = {
      {"ab\\", 16, "ab"},    {"a\\u12", 16, "a"},  {"a\\u12g4b", 16, "a"},
      {"\\q\\n", 16, "q\n"}, {"abcdef", 4, "abc"}, {"\\u0041\\u00e9", 16, "A\xE9"},
  };
  for (const Case& c : cases) {
    char out[16];
    std::int32_t n = qvl::unescapeString(out, c.size, c.input, nullptr, false);
    EXPECT_EQ(std::string(out), c.output) << c.input;
    EXPECT_EQ(n, static_cast<std::int32_t>(c.output.size()) + 1) << c.input;
  }
  char tiny[3];
  // U+20AC takes three bytes in UTF-8, one too many beside the terminator, so no part of the
  // sequence is kept.
  EXPECT_EQ(qvl::unescapeString(tiny, sizeof tiny, "\\u20ac", nullptr, true), 3);
  EXPECT_EQ(tiny[0], 0);
  EXPECT_EQ(qvl::unescapeString(tiny, 0, "abc", nullptr, false), 0);
}
