/*
 * Exercises the string table through its static calls, mostly by comparing the returned entries as
 * pointers: the same pointer means the same stored text. The tests have no fixture and leave most
 * of their texts in the table, so each one uses texts that the others don't expect to be absent.
 * Only the last test takes entries out again, by releasing back to a mark it took.
 */
#include "platform/script/StringTable.h"

#include <gtest/gtest.h>

#include <string>

TEST(StringTable, InternsWithoutRegardToCase) {
  StringTableEntry first = StringTable::insert("UnitName");
  EXPECT_EQ(first, StringTable::insert("unitname"));
  EXPECT_EQ(first, StringTable::insert(std::string("UNITNAME")));
  EXPECT_STREQ(first, "UnitName");  // keeps the first spelling
  EXPECT_EQ(first, StringTable::lookup("uNiTnAmE"));
  EXPECT_NE(first, StringTable::insert("UnitName2"));
}

TEST(StringTable, CaseSensitiveInsertKeepsItsOwnSpelling) {
  StringTableEntry lower = StringTable::insert("headertext");
  StringTableEntry upper = StringTable::insert("HeaderText", true);
  EXPECT_NE(lower, upper);
  EXPECT_STREQ(upper, "HeaderText");
  EXPECT_EQ(upper, StringTable::insert("HeaderText", true));
  EXPECT_EQ(lower, StringTable::insert("HEADERTEXT"));  // insensitive finds the first spelling
  // Matches neither stored spelling byte for byte, so it finds nothing, though without the flag it
  // would.
  EXPECT_EQ(nullptr, StringTable::lookup("HEADERtext", true));
}

TEST(StringTable, LookupDoesNotIntern) {
  EXPECT_EQ(nullptr, StringTable::lookup("never-interned-name-xyz"));
  // Had the first lookup stored the text, this one would return an entry.
  EXPECT_EQ(nullptr, StringTable::lookup("never-interned-name-xyz"));
}

TEST(StringTable, EmptyAndLongTextsAndEmbeddedBytes) {
  EXPECT_STREQ(StringTable::empty(), "");
  EXPECT_EQ(StringTable::empty(), StringTable::insert(""));
  // A default view has a null data pointer and length 0, so the insert must go by the length
  // alone.
  EXPECT_EQ(StringTable::empty(), StringTable::insert(std::string_view()));
  EXPECT_EQ(StringTable::empty(), StringTable::insert(std::string_view(), true));
  std::string longText(100000, 'q');
  StringTableEntry entry = StringTable::insert(longText);
  EXPECT_EQ(longText, entry);
  // A view into a larger text interns only the viewed part.
  EXPECT_STREQ(StringTable::insertN("abcdef", 3), "abc");
}

TEST(StringTable, EntriesStayValidAcrossManyInserts) {
  StringTableEntry first = StringTable::insert("stable-entry");
  for (int i = 0; i < 20000; ++i) StringTable::insert("filler" + std::to_string(i));
  EXPECT_EQ(first, StringTable::insert("STABLE-ENTRY"));
  EXPECT_STREQ(first, "stable-entry");
}

TEST(StringTable, CaseFoldingTouchesOnlyAsciiLetters) {
  // Every byte pair that differs only by an ASCII letter's case compares equal; nothing else does.
  for (int x = 1; x < 256; ++x) {
    for (int y = 1; y < 256; ++y) {
      char a[] = {'p', 'r', 'e', 'f', 'i', 'x', '-', '-', static_cast<char>(x), 0};
      char b[] = {'P', 'R', 'E', 'F', 'I', 'X', '-', '-', static_cast<char>(y), 0};
      // The small letter is 32 above the capital: 65 and 97 ('A' and 'a') make a pair. 64 and 96
      // are 32 apart too but are no letters, so they must stay unequal.
      bool letterPair =
          x == y || (x >= 'A' && x <= 'Z' && y == x + 32) || (y >= 'A' && y <= 'Z' && x == y + 32);
      ASSERT_EQ(StringTable::equalNoCase(a, b), letterPair) << x << " " << y;
      if (letterPair) {
        // Equal texts must hash alike, or a lookup in another case would search under the wrong
        // hash.
        ASSERT_EQ(StringTable::hashText(a), StringTable::hashText(b));
      }
    }
  }
  EXPECT_FALSE(StringTable::equalNoCase("abc", "abcd"));
  EXPECT_TRUE(StringTable::equalNoCase("", ""));
}

TEST(StringTable, EntriesSinceAMarkAreReleased) {
  StringTableEntry before = StringTable::insert("mark-before");
  const StringTable::Mark_s mark = StringTable::mark();
  StringTable::insert("mark-after");
  StringTable::insert("MARK-BEFORE", true);      // a new spelling of an older entry
  StringTable::insert(std::string(40000, 'm'));  // a block of its own
  for (int i = 0; i < 5000; ++i) StringTable::insert("mark-filler" + std::to_string(i));
  // Pointers from inserts after the mark are dead from here on; the test kept none of them.
  StringTable::releaseSince(mark);
  EXPECT_EQ(StringTable::lookup("mark-after"), nullptr);
  EXPECT_EQ(StringTable::lookup("mark-filler4999"), nullptr);
  EXPECT_EQ(StringTable::lookup(std::string(40000, 'm')), nullptr);
  EXPECT_EQ(StringTable::lookup("MARK-BEFORE", true), nullptr);
  EXPECT_EQ(StringTable::lookup("mark-before"), before);
  EXPECT_STREQ(before, "mark-before");
  // Interning goes on as before.
  StringTableEntry again = StringTable::insert("mark-after");
  EXPECT_STREQ(again, "mark-after");
  EXPECT_EQ(StringTable::insert("MARK-AFTER"), again);
}
