/*
 * Checks a single config variable: a value whose type follows the last setter, with a range, step,
 * scale and print format kept beside it. The setters store what they are given, and it is
 * Increment and Decrement that clamp to the range. ToString picks the text from the display text,
 * the format and the type, in that order of precedence. Notify hands a listener an untyped pointer
 * to the value, so the listener has to know the current type.
 */
#include "engine/core/config/ConfigVar.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <string>

namespace qvl {
namespace {

// Copies the characters into a std::string, because the String_c that ToString fills dies when
// this helper returns.
std::string text(const ConfigVar_c& var) {
  String_c out;
  var.ToString(out);
  return out.Data();
}

TEST(ConfigVarTest, NewVariableIsAnIntZero) {
  ConfigVar_c var(nullptr, "X");
  EXPECT_EQ(var.GetName(), "X");
  EXPECT_EQ(var.GetType(), CONFIGVAR_INT);
  EXPECT_EQ(var.GetInt(), 0);
  EXPECT_EQ(var.GetIntStep(), 1);
  EXPECT_EQ(var.GetScale(), 1.0f);
  EXPECT_FALSE(var.IsVisible());
  EXPECT_FALSE(var.IsEditable());
  EXPECT_FALSE(var.HasRange());
  EXPECT_FALSE(var.FormatIsFloat());
}

TEST(ConfigVarTest, GetIntTruncatesFloatsTowardZero) {
  ConfigVar_c var(nullptr, "X");
  // Truncation gives -2 where rounding down would give -3.
  var.SetFloat(-2.9f);
  EXPECT_EQ(var.GetInt(), -2);
  var.SetFloat(1e20f);
  // 1e20 does not fit in 32 bits, and a plain C++ cast would be undefined, so a fixed result is
  // expected instead.
  EXPECT_EQ(var.GetInt(), INT32_MIN);
  var.SetUInt(0xFFFFFFFFu);
  // The 32 set bits are reinterpreted as signed, which makes -1.
  EXPECT_EQ(var.GetInt(), -1);
}

TEST(ConfigVarTest, SettersChangeTypeButKeepTheRange) {
  ConfigVar_c var(nullptr, "X");
  // The range is stored apart from the value, so it survives both the 40 outside it and the later
  // change to a string.
  var.SetIntRange(1, 16);
  var.SetInt(40);
  EXPECT_EQ(var.GetInt(), 40);  // not clamped
  EXPECT_TRUE(var.HasRange());
  EXPECT_EQ(var.GetIntMin(), 1);
  EXPECT_EQ(var.GetIntMax(), 16);
  var.SetString("abc");
  EXPECT_EQ(var.GetType(), CONFIGVAR_STRING);
  EXPECT_EQ(var.GetString(), "abc");
}

TEST(ConfigVarTest, SetFormatDecidesWhetherItPrintsAFloat) {
  ConfigVar_c var(nullptr, "X");
  var.SetFormat("%.1f ms");
  EXPECT_TRUE(var.FormatIsFloat());
  // The result depends on the call before: the flag is still true from "%.1f ms", so the order of
  // these lines matters.
  var.SetFormat("%d%%");  // no 'f' before the next '%': left as it was
  EXPECT_TRUE(var.FormatIsFloat());
  var.SetFormat("plain");
  EXPECT_FALSE(var.FormatIsFloat());
  // The text that counts here is "%d ", which has no 'f', and the flag is already false from
  // "plain".
  var.SetFormat("%d %s%f");  // only the text up to the second '%' counts
  EXPECT_FALSE(var.FormatIsFloat());
  var.SetFormat("%d of");  // any 'f' counts, also one in a word
  EXPECT_TRUE(var.FormatIsFloat());
}

TEST(ConfigVarTest, ToStringByTypeAndFormat) {
  ConfigVar_c var(nullptr, "X");
  var.SetFloat(0.5f);
  EXPECT_EQ(text(var), "0.500");
  // The scale changes only the printed text: 0.5 * 100 prints as 50, and "%%" gives the percent
  // sign.
  var.SetScale(100.0f);
  var.SetFormat("%.0f%%");
  EXPECT_EQ(text(var), "50%");

  ConfigVar_c flag(nullptr, "B");
  flag.SetBool(true);
  EXPECT_EQ(text(flag), "Yes");
  flag.SetBool(false);
  EXPECT_EQ(text(flag), "No");
  // Setting a format replaces the Yes/No words with the number.
  flag.SetFormat("<%d>");
  EXPECT_EQ(text(flag), "<0>");

  ConfigVar_c count(nullptr, "I");
  count.SetInt(-7);
  EXPECT_EQ(text(count), "-7");
  count.SetScale(0.5f);
  // An int with a float format prints its scaled value with the fraction kept: -7 * 0.5 = -3.5.
  count.SetFormat("%.1f");
  EXPECT_EQ(text(count), "-3.5");

  ConfigVar_c big(nullptr, "U");
  // This is above INT32_MAX, so printing it as signed would give a negative number.
  big.SetUInt(4000000000u);
  EXPECT_EQ(text(big), "4000000000");

  ConfigVar_c name(nullptr, "S");
  name.SetString("Vorsk");
  EXPECT_EQ(text(name), "Vorsk");
  name.SetFormat("[%s]");
  EXPECT_EQ(text(name), "[Vorsk]");

  // Display text wins over both the value and the "[%s]" format set before it.
  name.SetDisplayText("shown");
  EXPECT_EQ(text(name), "shown");
}

TEST(ConfigVarTest, FormatsFromFilesOnlyEverPrintTheValue) {
  ConfigVar_c var(nullptr, "S");
  var.SetString("v");
  // Just the first conversion receives the value, and the rest is copied as plain text. Passed on
  // to printf, "%n" would write through an argument that nobody supplied.
  var.SetFormat("%s %s %n %x");
  EXPECT_EQ(text(var), "v %s %n %x");
  ConfigVar_c number(nullptr, "I");
  number.SetInt(3);
  // Taken literally, "%s" would make printf treat the number 3 as a pointer; the int is printed as
  // a number instead.
  number.SetFormat("%s");
  EXPECT_EQ(text(number), "3");
}

TEST(ConfigVarTest, StepsClampToTheRange) {
  ConfigVar_c i(nullptr, "I");
  i.SetIntRange(-3, 3);
  i.SetInt(-3);
  i.Decrement();
  EXPECT_EQ(i.GetInt(), -3);
  // With a step of 5, -3 goes to 2, and then 7 is cut back to the maximum 3.
  i.SetIntStep(5);
  i.Increment();
  EXPECT_EQ(i.GetInt(), 2);
  i.Increment();
  EXPECT_EQ(i.GetInt(), 3);

  ConfigVar_c u(nullptr, "U");
  u.SetUIntRange(0, 10);
  u.SetUInt(0);
  u.Decrement();  // wraps to a large number, which the clamp brings to max
  EXPECT_EQ(u.GetUInt(), 10u);

  ConfigVar_c unranged(nullptr, "N");
  // Without a range there is no clamp, so the step past INT32_MAX wraps around to INT32_MIN.
  unranged.SetInt(INT32_MAX);
  unranged.Increment();
  EXPECT_EQ(unranged.GetInt(), INT32_MIN);

  ConfigVar_c f(nullptr, "F");
  f.SetFloatRange(0.0f, 1.0f);
  // Up: 0.5 + 0.75 = 1.25, clamped to 1. Down twice: 0.25, then -0.5, clamped to 0.
  f.SetFloatStep(0.75f);
  f.SetFloat(0.5f);
  f.Increment();
  EXPECT_EQ(f.GetFloat(), 1.0f);
  f.Decrement();
  f.Decrement();
  EXPECT_EQ(f.GetFloat(), 0.0f);

  ConfigVar_c b(nullptr, "B");
  b.SetBool(false);
  b.Increment();
  EXPECT_TRUE(b.GetBool());
  b.Decrement();
  EXPECT_FALSE(b.GetBool());

  // A string has no notion of a step, so it has to come through unchanged.
  ConfigVar_c s(nullptr, "S");
  s.SetString("same");
  s.Increment();
  EXPECT_EQ(s.GetString(), "same");
}

// Turns the untyped pointer from Notify back into text. The test must set type to match the
// variable before each Notify, because the cast reads the memory as whatever type says.
class RecordingListener_c : public ConfigVarListener_c {
 public:
  explicit RecordingListener_c(std::string* seen) : m_seen(seen) {}
  void Notify(const void* value) override { *m_seen = Describe(value); }
  ConfigVarType_e type = CONFIGVAR_INT;

 private:
  std::string Describe(const void* value) const {
    switch (type) {
      case CONFIGVAR_STRING:
        return static_cast<const String_c*>(value)->Data();
      case CONFIGVAR_BOOL:
        // A bool value is read as a single byte, not as a 32-bit integer.
        return std::to_string(*static_cast<const std::uint8_t*>(value));
      case CONFIGVAR_UINT:
        return std::to_string(*static_cast<const std::uint32_t*>(value));
      case CONFIGVAR_FLOAT:
        return std::to_string(*static_cast<const float*>(value));
      default:
        return std::to_string(*static_cast<const std::int32_t*>(value));
    }
  }
  // Points at a string owned by the test, which must live as long as notifications can arrive.
  std::string* m_seen;
};

TEST(ConfigVarTest, NotifyPassesTheValueByType) {
  std::string seen;
  ConfigVar_c var(nullptr, "X");
  var.Notify();  // no listener: nothing happens
  auto* listener = new RecordingListener_c(&seen);
  var.SetListener(listener);

  var.SetInt(-4);
  var.Notify();
  EXPECT_EQ(seen, "-4");
  listener->type = CONFIGVAR_BOOL;
  var.SetBool(true);
  var.Notify();
  EXPECT_EQ(seen, "1");
  listener->type = CONFIGVAR_STRING;
  var.SetString("hello");
  var.Notify();
  EXPECT_EQ(seen, "hello");
  listener->type = CONFIGVAR_FLOAT;
  var.SetFloat(1.5f);
  var.Notify();
  // std::to_string prints floats with six decimals, hence the trailing zeros.
  EXPECT_EQ(seen, "1.500000");
}

}  // namespace
}  // namespace qvl
