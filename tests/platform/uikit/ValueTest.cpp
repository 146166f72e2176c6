/*
 * Checks how script values hold, compare, describe and call things. Objects, arrays and functions
 * are reached through shared references, so a change made through one Value is seen by every other
 * holder, while scalar values refuse member and element access by returning false. Only the Invoke
 * test needs a Movie, which is passed on to the called function.
 */
#include "platform/uikit/Value.h"

#include <gtest/gtest.h>

#include "platform/uikit/Movie.h"

namespace {

TEST(UiKitValue, ObjectsAreCountedReferences) {
  auto object = std::make_shared<uikit::Object>("qvl.SpinnerDesc");
  {
    uikit::Value a(object);
    uikit::Value b = a;
    // The local pointer, a and b each hold one reference. Clearing b leaves two, and the end of
    // the block releases the one in a.
    EXPECT_EQ(object.use_count(), 3);
    EXPECT_EQ(a, b);
    b.SetUndefined();
    EXPECT_EQ(object.use_count(), 2);
    EXPECT_TRUE(b.IsUndefined());
    a.SetMember("label", uikit::Value("Volume"));
  }
  EXPECT_EQ(object.use_count(), 1);
  // The label was set through a, which is gone by now; it is still found because members live in
  // the shared object, not in the Value.
  uikit::Value label;
  ASSERT_TRUE(object->GetMember("label", label));
  EXPECT_EQ(label.GetString(), "Volume");
}

TEST(UiKitValue, KindsAndDescriptions) {
  struct Case {
    uikit::Value value;
    uikit::ValueType type;
    const char* text;
  };
  // The largest unsigned value must print as 4294967295, not -1, and strings keep their UTF-8
  // bytes unescaped inside the quotes.
  const Case cases[] = {
      {uikit::Value(), uikit::ValueType::kUndefined, "undefined"},
      {uikit::Value::Null(), uikit::ValueType::kNull, "null"},
      {uikit::Value(true), uikit::ValueType::kBool, "bool true"},
      {uikit::Value(std::int32_t{-3}), uikit::ValueType::kInt, "int -3"},
      {uikit::Value(std::uint32_t{0xFFFFFFFFu}), uikit::ValueType::kUInt, "uint 4294967295"},
      {uikit::Value(0.5), uikit::ValueType::kNumber, "number 0.5"},
      {uikit::Value("\xC3\xA9t\xC3\xA9"), uikit::ValueType::kString, "string \"\xC3\xA9t\xC3\xA9\""},
      {uikit::Value(std::make_shared<uikit::Object>("qvl.Mission")), uikit::ValueType::kObject,
       "object qvl.Mission"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value.GetType(), c.type) << c.text;
    EXPECT_EQ(c.value.Describe(), c.text);
  }
  // Equality compares the kind as well as the number, so a signed 1 and an unsigned 1 differ.
  EXPECT_NE(uikit::Value(std::int32_t{1}), uikit::Value(std::uint32_t{1}));
}

TEST(UiKitValue, ArraysGrowAndRefuseReadsPastTheirEnd) {
  uikit::Value array(std::make_shared<uikit::Object>("Array", uikit::Object::Kind::kArray));
  EXPECT_TRUE(array.PushBack(uikit::Value(std::int32_t{1})));
  // Writing at index 3 of a one-element array grows it to four; the skipped elements 1 and 2
  // become undefined. Reading never grows it, so index 4 is refused.
  EXPECT_TRUE(array.SetElement(3, uikit::Value("x")));
  EXPECT_EQ(array.GetArraySize(), 4u);
  uikit::Value element;
  EXPECT_TRUE(array.GetElement(1, element));
  EXPECT_TRUE(element.IsUndefined());
  EXPECT_FALSE(array.GetElement(4, element));
  EXPECT_EQ(array.Describe(), "array[4]");
  const uikit::Value number(2.0);
  EXPECT_FALSE(number.PushBack(uikit::Value()));
  EXPECT_FALSE(number.SetMember("x", uikit::Value()));
  EXPECT_EQ(number.GetArraySize(), 0u);
}

TEST(UiKitValue, FunctionValuesAreCalledThroughInvoke) {
  uikit::Movie movie;
  uikit::Value object(std::make_shared<uikit::Object>());
  object.SetMember("twice", uikit::Value(uikit::makeFunction(
                                [](uikit::Movie&, const uikit::Value* args, unsigned count,
                                   uikit::Value& result) {
                                  // The count is checked before args is read, since a call without
                                  // arguments may pass a null pointer. Here the integer 21 is
                                  // converted and comes back as the number 42.
                                  result = uikit::Value(count ? args[0].ToNumber() * 2 : 0.0);
                                })));
  const uikit::Value arg(std::int32_t{21});
  uikit::Value result;
  EXPECT_TRUE(object.Invoke(movie, "twice", &arg, 1, &result));
  EXPECT_EQ(result.GetNumber(), 42.0);
  object.SetMember("plain", uikit::Value(std::int32_t{1}));
  // Invoke returns false when the member is not a function, when it does not exist, and when the
  // value is not an object.
  EXPECT_FALSE(object.Invoke(movie, "plain", nullptr, 0, &result));
  EXPECT_FALSE(object.Invoke(movie, "missing", nullptr, 0, &result));
  EXPECT_FALSE(uikit::Value().Invoke(movie, "twice", nullptr, 0, &result));
}

}  // namespace
