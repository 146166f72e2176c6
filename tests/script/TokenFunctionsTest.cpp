/*
 * Checks the functions that count and pick the pieces of a text split at a separator, directly
 * through Con::countTokens and through the script console. The cases stand in tables, so a new
 * edge case is one more row.
 */
#include "script/TokenFunctions.h"

#include <gtest/gtest.h>

#include "platform/script/Console.h"
#include "platform/script/Namespace.h"
#include "script/ConsoleRegistration.h"

TEST(TokenFunctions, CountsAndPieces) {
  Con::registerScriptHostEntries();
  struct Count {
    const char* text;
    int32_t count;
  };
  // A trailing separator opens no further piece, but a leading or doubled one does: "a*" counts 1,
  // "*a" 2 and "a**b" 3.
  const Count counts[] = {{"a*b", 2}, {"a*", 1}, {"*a", 2}, {"a**b", 3},
                          {"", 0},    {"*", 1},  {"abc", 1}};
  for (const Count& c : counts) {
    EXPECT_EQ(Con::countTokens(c.text, "*"), c.count) << c.text;
    EXPECT_EQ(Con::toInt(Con::executef("getStarCount", c.text)), c.count) << c.text;
  }
  struct Piece {
    const char* function;
    const char* text;
    const char* index;
    const char* piece;
  };
  // An index below zero or past the last piece gives the empty text, and "x", which is no number,
  // reads as 0.
  const Piece pieces[] = {
      {"getStar", "a**b", "0", "a"},
      {"getStar", "a**b", "1", ""},
      {"getStar", "a**b", "2", "b"},
      {"getStar", "a**b", "3", ""},
      {"getStar", "a*b", "-1", ""},
      {"getStar", "a*b", "x", "a"},
      {"getStar", "", "0", ""},
      {"getPathPart", "scripts/ui/main.cs", "2", "main.cs"},
      {"getPathPart", "scripts/ui/main.cs", "0", "scripts"},
      {"getDotPart", "scripts/ui/main.cs", "1", "cs"},
      {"getDotPart", "scripts/ui/main.cs", "9", ""},
  };
  for (const Piece& p : pieces) {
    EXPECT_STREQ(Con::executef(p.function, p.text, p.index), p.piece)
        << p.function << " " << p.text << " " << p.index;
  }
  EXPECT_EQ(Con::toInt(Con::executef("getPathCount", "a/b/c")), 3);
  EXPECT_EQ(Con::toInt(Con::executef("getDotCount", "a.b")), 2);
  EXPECT_STREQ(Con::executef("getStar", "a*b"), "");  // too few arguments
}

TEST(TokenFunctions, AutotestTakesThreeOrMoreArgumentsAndDoesNothing) {
  Con::registerScriptHostEntries();
  NamespaceEntry* entry = Namespace::global()->lookup(StringTable::insert("AUTOTEST"));
  ASSERT_NE(entry, nullptr);
  // The minimum counts the function's own name, so a script passes at least two arguments.
  EXPECT_EQ(entry->m_minArgs, 3);
  EXPECT_EQ(entry->m_maxArgs, 0);
  EXPECT_STREQ(Con::executef("AUTOTEST", "channel", "text", "more", "args"), "");
}
