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
  EXPECT_EQ(nullptr, StringTable::lookup("HEADERtext", true));
}

TEST(StringTable, LookupDoesNotIntern) {
  EXPECT_EQ(nullptr, StringTable::lookup("never-interned-name-xyz"));
  EXPECT_EQ(nullptr, StringTable::lookup("never-interned-name-xyz"));
}

TEST(StringTable, EmptyAndLongTextsAndEmbeddedBytes) {
  EXPECT_STREQ(StringTable::empty(), "");
  EXPECT_EQ(StringTable::empty(), StringTable::insert(""));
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
