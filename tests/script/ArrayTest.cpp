/*
 * Drives the script Array class through its console methods, the way scripts do, and compares its
 * elements as comma-joined strings. Each test builds arrays with make, calls methods by name with
 * text arguments, and reads back through values and keys. An array carries a cursor besides its
 * elements, and searches, duplicate and removals all depend on it or change it, so the order of
 * calls within a test matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/script/Console.h"
#include "platform/script/ConsoleClass.h"
#include "platform/script/Sim.h"
#include "platform/script/SimSet.h"
#include "script/Array.h"
#include "script/ConsoleRegistration.h"

namespace {

class ArrayTest : public ::testing::Test {
 protected:
  // The script classes are registered first, because make creates its object by class name.
  void SetUp() override {
    Con::registerScriptHostEntries();
    Sim::init();
  }
  void TearDown() override { Sim::shutdown(); }

  // Creates a registered array in the root group and fills it through the script method add. The
  // checks are EXPECT because the fatal ASSERT macros cannot be used in a function that returns a
  // value. Tests leave the array in the group; one that deletes it must unregister it first.
  Array* make(std::initializer_list<std::pair<const char*, const char*>> elements = {}) {
    SimObject* object = ConsoleClass::createObject("Array");
    EXPECT_NE(object, nullptr);
    EXPECT_TRUE(object->registerObject());
    Sim::getRootGroup()->addObject(object);
    for (const auto& [key, value] : elements) Con::executef(object, "add", key, value);
    return static_cast<Array*>(object);
  }

  // Reads through the script method getValue, so index parsing and the conversion to text are
  // covered too.
  static std::string values(Array* array) {
    std::string out;
    for (int32_t i = 0; i < array->count(); ++i) {
      if (i) out += ",";
      out += Con::executef(array, "getValue", std::to_string(i));
    }
    return out;
  }
  static std::string keys(Array* array) {
    std::string out;
    for (int32_t i = 0; i < array->count(); ++i) {
      if (i) out += ",";
      out += Con::executef(array, "getKey", std::to_string(i));
    }
    return out;
  }
};

TEST_F(ArrayTest, KeysIgnoreCaseValuesDoNot) {
  Array* array = make({{"Foo", "Foo"}, {"bar", "x"}, {"foo", "foo"}});
  EXPECT_STREQ(Con::executef(array, "getIndexFromKey", "FOO"), "0");
  EXPECT_STREQ(Con::executef(array, "countKey", "foo"), "2");
  EXPECT_STREQ(Con::executef(array, "countValue", "foo"), "1");
  EXPECT_STREQ(Con::executef(array, "getIndexFromValue", "foo"), "2");
  EXPECT_STREQ(Con::executef(array, "getIndexFromValue", "nope"), "-1");

  // Searches start at the cursor.
  Con::executef(array, "moveNext");
  // The cursor now stands at 1, so the match at index 0 is passed over and the one at 2 is found.
  EXPECT_STREQ(Con::executef(array, "getIndexFromKey", "foo"), "2");

  Array* copy = make();
  Con::executef(copy, "duplicate", array->getIdString());
  // Keeps the first element for each key: the later foo goes because it equals Foo without regard
  // to case.
  Con::executef(copy, "uniqueKey");
  EXPECT_EQ(values(copy), "Foo,x");
  EXPECT_STREQ(Con::executef(copy, "getCurrent"), "1");  // the target's cursor came along

  // Crop compares keys only, and without regard to case: the value "any" matches nothing, yet both
  // Foo and foo are removed.
  Array* cropper = make({{"FOO", "any"}});
  EXPECT_STREQ(Con::executef(array, "crop", cropper->getIdString()), "1");
  EXPECT_EQ(values(array), "x");
}

TEST_F(ArrayTest, InsertPositions) {
  struct Case {
    const char* index;
    const char* expected;
  };
  // An index past the end is limited to the last element, not to the end: with three elements 9
  // becomes 2, so X lands before C. Negative indices become 0.
  const Case cases[] = {{"1", "A,X,B,C"}, {"9", "A,B,X,C"}, {"0", "X,A,B,C"}, {"-4", "X,A,B,C"}};
  for (const Case& c : cases) {
    Array* array = make({{"a", "A"}, {"b", "B"}, {"c", "C"}});
    Con::executef(array, "insert", "x", "X", c.index);
    EXPECT_EQ(values(array), c.expected) << c.index;
  }
  Array* empty = make();
  Con::executef(empty, "insert", "x", "X", "5");
  EXPECT_EQ(values(empty), "X");
}

TEST_F(ArrayTest, Sorting) {
  struct Case {
    const char* method;
    const char* arg;  // null: no argument
    const char* expectedValues;
  };
  // Keys are the values' positions in reverse, so key sorts show too.
  const Case cases[] = {{"sortn", nullptr, "9,10,100"},  {"sort", nullptr, "10,100,9"},
                        {"sortn", "true", "100,10,9"},   {"sortnd", nullptr, "100,10,9"},
                        {"sorta", nullptr, "10,100,9"},  {"sortd", nullptr, "9,100,10"},
                        {"sortna", nullptr, "9,10,100"}, {"sortk", nullptr, "100,9,10"},
                        {"sortkd", nullptr, "10,9,100"}, {"sortka", nullptr, "100,9,10"},
                        {"sortnk", "1", "10,9,100"},     {"sortnka", nullptr, "100,9,10"},
                        {"sortnkd", nullptr, "10,9,100"}};
  for (const Case& c : cases) {
    // Each case gets a fresh array because sorting works in place. As text, 10 and 100 come before
    // 9; as numbers, 9 comes first. The keys are single digits, so their text and numeric orders
    // agree, and a key sort gives 100,9,10 either way.
    Array* array = make({{"3", "10"}, {"2", "9"}, {"1", "100"}});
    // A null argument is left out of the call altogether, so that the method's default direction
    // is tested. Both "true" and "1" ask for descending order.
    if (c.arg)
      Con::executef(array, c.method, c.arg);
    else
      Con::executef(array, c.method);
    EXPECT_EQ(values(array), c.expectedValues) << c.method;
  }
  Array* letters = make({{"k", "b"}, {"k", "C"}, {"k", "a"}});
  Con::executef(letters, "sort");
  EXPECT_EQ(values(letters), "a,b,C");  // letter case is ignored
  Array* numericKeys = make({{"2.5", "x"}, {"-1", "y"}, {"10", "z"}});
  // As text, 10 would sort before 2.5; the expected order appears only if the keys are read as
  // numbers, including sign and fraction.
  Con::executef(numericKeys, "sortnk");
  EXPECT_EQ(keys(numericKeys), "-1,2.5,10");
}

TEST_F(ArrayTest, CursorMoves) {
  Array* array = make({{"a", "1"}, {"b", "2"}, {"c", "3"}});
  EXPECT_STREQ(Con::executef(array, "movePrev"), "-1");
  EXPECT_STREQ(Con::executef(array, "moveLast"), "2");
  // A move past either end returns -1 but leaves the cursor where it was, as the next call shows.
  EXPECT_STREQ(Con::executef(array, "moveNext"), "-1");
  EXPECT_STREQ(Con::executef(array, "getCurrent"), "2");
  // Removing the element under the cursor pulls the cursor back to the new last element, from 2 to
  // 1.
  Con::executef(array, "pop_back");
  EXPECT_STREQ(Con::executef(array, "getCurrent"), "1");
  EXPECT_STREQ(Con::executef(array, "moveFirst"), "0");
  EXPECT_STREQ(Con::executef(array, "moveNext"), "1");
  EXPECT_STREQ(Con::executef(array, "movePrev"), "0");
  Con::executef(array, "empty");
  EXPECT_STREQ(Con::executef(array, "count"), "0");
  EXPECT_STREQ(Con::executef(array, "moveLast"), "-1");
  // Searching and reading from a cursor outside the elements is harmless.
  EXPECT_STREQ(Con::executef(array, "getIndexFromValue", "1"), "-1");
}

TEST_F(ArrayTest, EditingAndOutOfRangeIndices) {
  Array* array = make({{"a", "1"}, {"b", "2"}, {"c", "3"}});
  Con::executef(array, "push_front", "z", "0");
  Con::executef(array, "pop_front");
  // The new value or key comes first and the index second.
  Con::executef(array, "setValue", "two", "1");
  Con::executef(array, "setKey", "B2", "1");
  // The array has three elements, so index 3 is one past the end: the call changes nothing, and
  // neither does erasing -1. Only erasing 0 takes effect.
  Con::executef(array, "setValue", "none", "3");
  Con::executef(array, "erase", "-1");
  Con::executef(array, "erase", "0");
  EXPECT_EQ(values(array), "two,3");
  EXPECT_EQ(keys(array), "B2,c");
  // The count is now 2, so these are just below the range, just past it and far beyond it; each
  // reads as an empty string.
  for (const char* index : {"-1", "2", "99"}) {
    EXPECT_STREQ(Con::executef(array, "getValue", index), "") << index;
    EXPECT_STREQ(Con::executef(array, "getKey", index), "") << index;
  }
  // A long key comes back whole.
  const std::string longKey(150, 'k');
  Con::executef(array, "add", longKey, "v");
  EXPECT_EQ(Con::executef(array, "getKey", "2"), longKey);

  Array* dupes = make({{"a", "1"}, {"b", "1"}, {"c", "2"}, {"d", "1"}});
  // Keeps the first element with each value: a for 1 and c for 2.
  Con::executef(dupes, "uniqueValue");
  EXPECT_EQ(keys(dupes), "a,c");
}

TEST_F(ArrayTest, ArrayArguments) {
  Array* array = make({{"a", "1"}, {"b", "2"}});
  // Appending an array to itself must stop at the count it had at the start; a loop that followed
  // the growing count would not end.
  EXPECT_STREQ(Con::executef(array, "append", array->getIdString()), "1");
  EXPECT_EQ(values(array), "1,2,1,2");  // doubled once
  SimObject* plain = ConsoleClass::createObject("SimObject");
  ASSERT_TRUE(plain->registerObject("NotAnArray"));
  Sim::getRootGroup()->addObject(plain);
  // The first call names an object of another class, the second an id that belongs to no object.
  // Both return 0 and leave the four elements alone.
  for (const char* method : {"append", "crop", "duplicate"}) {
    EXPECT_STREQ(Con::executef(array, method, "NotAnArray"), "0") << method;
    EXPECT_STREQ(Con::executef(array, method, "987654"), "0") << method;
  }
  EXPECT_EQ(array->count(), 4);
  // Unregistering empties the array while the object still exists, so its count can be read before
  // the delete.
  array->unregisterObject();
  EXPECT_EQ(array->count(), 0);
  delete array;
}

}  // namespace
