#include "platform/script/DynamicFields.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

StringTableEntry nameOf(int i) {
  return StringTable::insert(("field" + std::to_string(i)).c_str());
}

// Fields are found, erased and made again at every size a table goes through: in place,
// in further chunks, and indexed; a value stays where it is while others come and go.
TEST(DynamicFieldsTest, FieldsKeepTheirPlaceAsTheTableGrowsAndShrinks) {
  for (const int fields : {1, 4, 5, 8, 9, 40}) {
    SCOPED_TRACE(fields);
    DynamicFields table;
    std::vector<script::Value*> places;
    for (int i = 0; i < fields; ++i) {
      script::Value& value = table.FindOrCreate(nameOf(i));
      value.SetNumber(i);
      places.push_back(&value);
    }
    EXPECT_EQ(table.Size(), static_cast<std::size_t>(fields));
    for (int i = 0; i < fields; ++i) {
      ASSERT_EQ(table.Find(nameOf(i)), places[i]);
      EXPECT_EQ(places[i]->Number(), i);
    }
    EXPECT_EQ(table.Find(nameOf(fields)), nullptr);
    EXPECT_EQ(table.Find(nullptr), nullptr);

    // Every other field goes; those left stay put, and new ones take the free places.
    for (int i = 0; i < fields; i += 2) EXPECT_TRUE(table.Erase(nameOf(i)));
    EXPECT_FALSE(table.Erase(nameOf(0)));
    for (int i = 1; i < fields; i += 2) EXPECT_EQ(table.Find(nameOf(i)), places[i]);
    for (int i = 0; i < fields; i += 2) EXPECT_EQ(table.Find(nameOf(i)), nullptr);
    table.FindOrCreate(nameOf(1000)).SetText("again");
    EXPECT_EQ(table.Find(nameOf(1000))->ToString(), "again");

    std::map<std::string, std::string> seen;
    table.ForEach([&seen](StringTableEntry name, const script::Value& value) {
      seen[name] = value.ToString();
    });
    EXPECT_EQ(seen.size(), table.Size());
    EXPECT_EQ(seen["field1000"], "again");
  }
}

// Names are interned without regard to case, so a field has one place however it is
// spelt.
TEST(DynamicFieldsTest, ANameIsOneFieldWhateverItsCase) {
  DynamicFields table;
  table.FindOrCreate(StringTable::insert("Health")).SetNumber(3);
  EXPECT_EQ(table.Find(StringTable::insert("HEALTH"))->Number(), 3);
  EXPECT_EQ(table.Size(), 1u);
}

}  // namespace
