/*
 * Checks how text is cut into game records of 29 fields, how a field reads as a number and how a
 * game type name maps to its index. recordFields builds a well-formed record; parseGameRecord
 * takes such a record alone, while parseRecords needs a "Game" line before each one.
 */
#include "game/online/MPGameList.h"

#include <gtest/gtest.h>

#include <string>

#include "game/online/GameTypes.h"

namespace {

// The 29 fields "f0" .. "f28" with the given replacements, joined by tabs.
std::string recordFields(int id, int field5, const std::string& field7) {
  std::string text;
  for (int i = 0; i < MPGameRecord_s::kFieldCount; ++i) {
    // Odd fields follow a tab and even ones a newline, so the parser must take both as separators.
    if (i > 0) text += i % 2 ? '\t' : '\n';
    if (i == 0) {
      text += std::to_string(id);
    } else if (i == 5) {
      text += std::to_string(field5);
    } else if (i == 7) {
      text += field7;
    } else {
      text += "f" + std::to_string(i);
    }
  }
  return text;
}

TEST(MPGameListTest, AHeaderTextGivesOneRecordOfTwentyNineFields) {
  MPGameList_c list;
  EXPECT_EQ(list.parseGameRecord(recordFields(4711, 3, "Disputed") + "\n"), 1);
  ASSERT_EQ(list.count(), 1);
  const MPGameRecord_s* record = list.record(0);
  EXPECT_EQ(record->gameId(), 4711);
  EXPECT_EQ(record->number(5), 3);
  EXPECT_EQ(record->text(7), "Disputed");
  EXPECT_EQ(record->text(28), "f28");
  // Indexes just past either end, 29 and -1, give an empty text instead of reading outside the
  // fields.
  EXPECT_EQ(record->text(29), "");
  EXPECT_EQ(record->text(-1), "");
  EXPECT_EQ(list.findGame(4711), record);
  EXPECT_EQ(list.findGame(1), nullptr);
}

TEST(MPGameListTest, RecordsFollowEachOtherAndAShortOneIsDropped) {
  MPGameList_c list;
  // The third record has three fields where 29 are needed, so it is dropped and the two before it
  // are kept.
  const std::string text =
      "Game\n" + recordFields(1, 0, "a") + "\nGame\n" + recordFields(2, 0, "b") + "\nGame\n1\t2\t3";
  EXPECT_EQ(list.parseRecords(text), 2);
  EXPECT_EQ(list.record(1)->gameId(), 2);
  EXPECT_EQ(list.record(2), nullptr);
}

TEST(MPGameListTest, TextThatIsNoRecordGivesNone) {
  // The 28 tabs would do as a bare record but lack the "Game" line here, and "Games" must not pass
  // for that line by its first letters.
  for (const std::string& text : {std::string(), std::string("garbage"), std::string(28, '\t'),
                                  "Games\n" + recordFields(1, 0, "x")}) {
    MPGameList_c list;
    EXPECT_EQ(list.parseRecords(text), 0) << text;
    EXPECT_EQ(list.record(0), nullptr);
  }
}

TEST(MPGameListTest, EmptyFieldsKeepTheirPlace) {
  MPGameList_c list;
  // Separators delimit, so 28 of them make 29 fields; runs of tabs must not be merged, or later
  // fields would move forward.
  ASSERT_EQ(list.parseGameRecord(std::string(28, '\t')), 1) << "29 empty fields";
  EXPECT_EQ(list.record(0)->gameId(), 0);
  EXPECT_EQ(list.record(0)->text(7), "");
}

TEST(MPGameListTest, NumbersReadAsAtoiDoesAndStayInRange) {
  // Leading blanks and a sign are taken, reading stops at the first other character, and values
  // beyond 32 bits stick at the nearest limit instead of wrapping.
  struct Case {
    const char* text;
    std::int32_t value;
  } cases[] = {{"12", 12},
               {"-7", -7},
               {"+5x", 5},
               {"  9", 9},
               {"abc", 0},
               {"", 0},
               {"99999999999", 2147483647},
               {"-99999999999", -2147483648LL}};
  for (const Case& c : cases) {
    MPGameRecord_s record;
    record.fields[5] = c.text;
    EXPECT_EQ(record.number(5), c.value) << c.text;
  }
}

TEST(GameTypesTest, NamesGiveTheirIndexInAnyCase) {
  struct Case {
    const char* name;
    // The whole name has to match apart from case: the trailing space in "Charge " is not trimmed,
    // so it gives -1.
    int index;
  } cases[] = {{"Extermination", 0}, {"secure2", 1}, {"DISPUTED", 2}, {"HostageCamp", 3},
               {"charge", 4},        {"Random", -1}, {"", -1},        {"Charge ", -1}};
  for (const Case& c : cases) EXPECT_EQ(gameTypeIndexFromName(c.name), c.index) << c.name;
}

}  // namespace
