/*
 * Pins down how text is split at delimiter characters, both into a vector of strings and one token
 * at a time through a cursor that the caller holds. The split helper copies the pieces into
 * standard strings and checks the returned count against them, so that a table of cases can
 * compare whole lists.
 */
#include "engine/core/string/Tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using qvl::String_c;
using qvl::Vector_c;

namespace {

std::vector<std::string> split(const char* text, const char* delimiters, bool skipRuns) {
  Vector_c<String_c> parts;
  std::int32_t n = qvl::splitString(String_c(text), delimiters, parts, skipRuns);
  std::vector<std::string> result;
  for (const String_c& part : parts) result.emplace_back(part.Data());
  EXPECT_EQ(n, static_cast<std::int32_t>(result.size()));
  return result;
}

using Parts = std::vector<std::string>;

}  // namespace

TEST(TokenizerTest, SplitWithAndWithoutSkippingRuns) {
  struct Case {
    const char* text;
    bool skipRuns;
    Parts parts;
  };
  // Without run skipping, one leading delimiter is dropped and nothing follows a trailing one, so
  // ",," leaves just the empty piece between its commas.
  const Case cases[] = {
      {"a,,b", false, {"a", "", "b"}},
      {"a,,b", true, {"a", "b"}},
      {",a", false, {"a"}},
      {"a,", false, {"a"}},
      {"", false, {}},
      {",", false, {}},
      {",,", false, {""}},
      {"  one two\tthree ", true, {"one", "two", "three"}},
      {"x", true, {"x"}},
  };
  for (const Case& c : cases) {
    const char* delimiters = c.skipRuns && c.text[0] == ' ' ? " \t" : ",";
    EXPECT_EQ(split(c.text, delimiters, c.skipRuns), c.parts) << c.text << " " << c.skipRuns;
  }
}

TEST(TokenizerTest, SplitReusesTheOutputStorage) {
  Vector_c<String_c> parts;
  qvl::splitString("a b c d", " ", parts, false);
  std::int32_t capacity = parts.Capacity();
  EXPECT_EQ(qvl::splitString("e f", " ", parts, false), 2);
  EXPECT_EQ(parts.Capacity(), capacity);
  EXPECT_EQ(parts[0], "e");
}

TEST(TokenizerTest, NextTokenRespectsTheLengthAndTheCursor) {
  const char buffer[] = "-ab cd ef";
  const char* text = buffer + 1;
  const char* cursor = nullptr;
  // A null cursor starts the walk, and the length of 5 limits it to "ab cd".
  const char* token = qvl::nextToken(text, 5, " ", cursor, false);
  ASSERT_EQ(token, text);
  EXPECT_EQ(cursor, text + 2);
  token = qvl::nextToken(text, 5, " ", cursor, false);
  ASSERT_EQ(token, text + 3);
  EXPECT_EQ(cursor, text + 5);  // cut by the length, not the space
  EXPECT_EQ(qvl::nextToken(text, 5, " ", cursor, false), nullptr);
  // This cursor lies one byte before the text, outside the range, so no token is returned.
  const char* before = buffer;
  EXPECT_EQ(qvl::nextToken(text, 3, " ", before, false), nullptr);
}
