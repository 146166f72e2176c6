/*
 * Registers small functions, one for each result type, and drives them by name with text going in
 * and text coming out. Con::executef and Con::execute show the text a script would get, while a
 * call on a looked-up entry shows the typed result before it becomes text. Other tests cover text
 * conversion, the return buffer, wildcard patterns and entries added while a test runs. Functions
 * registered here stay in the global namespace between tests, so each added name is distinct, and
 * the shared counter is set to zero before a test relies on it.
 */
#include "platform/script/Console.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/script/Namespace.h"
#include "platform/script/Sim.h"
#include "platform/script/SimObject.h"

namespace {

// Sum of the argc values testCount has received, not the number of its calls: one call without
// arguments adds 1, for the name.
int g_voidCalls = 0;

}  // namespace

void registerConsoleTestEntries();
CONSOLE_FILE(registerConsoleTestEntries);

CONSOLE_GROUP_BEGIN(TestGroup, "Functions for the console tests.");

CONSOLE_FUNCTION(testJoin, const char*, 2, 4, "testJoin(a [, b [, c]])") {
  // The text is built in a local string, so it has to be copied to the return buffer; a pointer
  // into the string would dangle once the function returns. The loop starts at 1 because argv[0]
  // is the function's name.
  std::string joined;
  for (int i = 1; i < argc; ++i) joined += argv[i];
  return Con::copyToReturnBuffer(joined);
}

CONSOLE_FUNCTION(testAdd, int32_t, 3, 3, "testAdd(a, b)") {
  return Con::toInt(argv[1]) + Con::toInt(argv[2]);
}

CONSOLE_FUNCTION(testHalf, float, 2, 2, "testHalf(x)") {
  return Con::toFloat(argv[1]) / 2.0f;
}

CONSOLE_FUNCTION(testIsTrue, bool, 2, 2, "testIsTrue(x)") {
  return Con::toBool(argv[1]);
}

CONSOLE_FUNCTION(testCount, void, 1, 0, "testCount(...)") {
  g_voidCalls += argc;
}

CONSOLE_GROUP_END(TestGroup);

class Console : public ::testing::Test {
 protected:
  // Runs before every test, so registration has to tolerate being repeated in one process.
  void SetUp() override { registerConsoleTestEntries(); }
};

TEST_F(Console, CallsEachResultKind) {
  EXPECT_STREQ(Con::executef("testJoin", "a", "b", "c"), "abc");
  EXPECT_STREQ(Con::executef("testAdd", "40", "2"), "42");
  EXPECT_STREQ(Con::executef("testHalf", "3"), "1.5");
  EXPECT_STREQ(Con::executef("testIsTrue", "TRUE"), "1");
  // "0.0" is read as a number and is therefore false, although it is not the plain text "0".
  EXPECT_STREQ(Con::executef("testIsTrue", "0.0"), "0");
  g_voidCalls = 0;
  // A void function gives empty text, just as a failed call does, so only the counter proves that
  // it ran: the name and two arguments make 3.
  EXPECT_STREQ(Con::executef("testCount", "x", "y"), "");
  EXPECT_EQ(g_voidCalls, 3);
}

TEST_F(Console, FunctionNamesIgnoreCase) {
  EXPECT_STREQ(Con::executef("TESTADD", "1", "2"), "3");
  EXPECT_TRUE(Con::isFunction("testadd"));
  EXPECT_FALSE(Con::isFunction("noSuchFunctionAnywhere"));
}

TEST_F(Console, ArgumentCountLimitsFailQuietly) {
  struct Case {
    int argc;
    const char* expected;
  };
  // testJoin takes 2 to 4 counting its own name.
  const Case cases[] = {{1, ""}, {2, "a"}, {3, "ab"}, {4, "abc"}, {5, ""}};
  for (const Case& c : cases) {
    // The array holds five entries in every case and only argc changes. Counts 1 and 5 lie just
    // outside the limits, so the function must not run and the result is empty.
    const char* argv[] = {"testJoin", "a", "b", "c", "d"};
    EXPECT_STREQ(Con::execute(c.argc, argv), c.expected) << "argc " << c.argc;
  }
  g_voidCalls = 0;
  const char* many[] = {"testCount", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  Con::execute(10, many);  // maximum 0: no limit
  EXPECT_EQ(g_voidCalls, 10);
}

TEST_F(Console, AnEntryCallGivesTheCallbacksOwnTypeOrARefusal) {
  // Skips the conversion to text that Con::execute does and returns the raw result. The name must
  // already be registered, because the entry found is used without a null check.
  auto call = [](const char* name, int argc, const char** argv) {
    return Namespace::global()->lookup(StringTable::insert(name))->call(nullptr, argc, argv);
  };
  const char* add[] = {"testAdd", "40", "2"};
  CallResult_s r = call("testAdd", 3, add);
  EXPECT_TRUE(r.called);
  EXPECT_EQ(r.kind, Con::ResultKind_e::Int);
  EXPECT_EQ(r.intValue, 42);
  const char* half[] = {"testHalf", "3"};
  r = call("testHalf", 2, half);
  EXPECT_EQ(r.kind, Con::ResultKind_e::Float);
  // Exact comparison is fine here, since 1.5 has an exact binary form.
  EXPECT_EQ(r.floatValue, 1.5f);
  EXPECT_STREQ(r.toText(), "1.5");
  const char* truth[] = {"testIsTrue", "true"};
  r = call("testIsTrue", 2, truth);
  EXPECT_EQ(r.kind, Con::ResultKind_e::Bool);
  EXPECT_TRUE(r.boolValue);
  const char* join[] = {"testJoin", "a", "b"};
  r = call("testJoin", 3, join);
  EXPECT_EQ(r.kind, Con::ResultKind_e::Text);
  EXPECT_STREQ(r.text, "ab");
  g_voidCalls = 0;
  // The array still holds both numbers, but argc 2 is below the minimum of 3, so the call is
  // refused before the callback.
  r = call("testAdd", 2, add);  // one argument short: nothing runs
  EXPECT_FALSE(r.called);
  EXPECT_STREQ(r.toText(), "");
  const char* count[] = {"testCount"};
  r = call("testCount", 1, count);
  EXPECT_TRUE(r.called);
  // The called flag is what tells a void function that ran from a refused call, since neither
  // carries a value.
  EXPECT_EQ(r.kind, Con::ResultKind_e::None);
  EXPECT_EQ(g_voidCalls, 1);
}

TEST_F(Console, UnknownOrMalformedCallsReturnEmptyText) {
  EXPECT_STREQ(Con::executef("noSuchFunctionAnywhere", "1"), "");
  EXPECT_STREQ(Con::execute(0, nullptr), "");
  // Here the count is valid but the name itself is null, a different path from the empty call
  // above.
  const char* nullName[] = {nullptr};
  EXPECT_STREQ(Con::execute(1, nullName), "");
}

TEST_F(Console, RegistrationRecordsUsageLimitsKindAndGroup) {
  NamespaceEntry* entry = Namespace::global()->lookup(StringTable::insert("testAdd"));
  ASSERT_NE(entry, nullptr);
  EXPECT_STREQ(entry->m_usage, "testAdd(a, b)");
  EXPECT_EQ(entry->m_minArgs, 3);
  EXPECT_EQ(entry->m_maxArgs, 3);
  EXPECT_EQ(entry->resultKind(), Con::ResultKind_e::Int);
  ASSERT_NE(entry->m_group, nullptr);
  EXPECT_STREQ(entry->m_group->name, "TestGroup");
  EXPECT_STREQ(entry->m_group->description, "Functions for the console tests.");
  bool listed = false;
  // Groups are compared by address: the entry must point at the very object in the list, not at
  // another group with the same name.
  for (const Con::ConsoleGroup_s* group : Con::getGroups()) listed |= group == entry->m_group;
  EXPECT_TRUE(listed);
}

TEST_F(Console, AFileRegistersItsEntriesOnce) {
  // The generation changes when a function is added, so an unchanged number shows that the second
  // run added no entry.
  const uint32_t before = Namespace::getGeneration();
  registerConsoleTestEntries();  // the fixture ran it already: nothing is added again
  EXPECT_EQ(Namespace::getGeneration(), before);
}

TEST_F(Console, TextConversions) {
  struct IntCase {
    const char* text;
    int32_t value;
  };
  // Leading spaces are skipped and reading stops at the first character that cannot continue the
  // integer, so "12abc" gives 12 and "3.9" gives 3. Text without a leading number gives 0, and
  // values beyond 32 bits are clamped to the nearest limit instead of wrapping.
  const IntCase ints[] = {{"42", 42},
                          {"  -7", -7},
                          {"12abc", 12},
                          {"abc", 0},
                          {"", 0},
                          {"3.9", 3},
                          {"99999999999", INT32_MAX},
                          {"-99999999999", INT32_MIN}};
  for (const IntCase& c : ints) EXPECT_EQ(Con::toInt(c.text), c.value) << c.text;
  EXPECT_FLOAT_EQ(Con::toFloat("2.5"), 2.5f);
  // The exponent is read and the trailing x ends the number: -1 times 10 to the power 2 is -100.
  EXPECT_FLOAT_EQ(Con::toFloat("-1e2x"), -100.0f);
  EXPECT_FLOAT_EQ(Con::toFloat("x"), 0.0f);
  struct BoolCase {
    const char* text;
    bool value;
  };
  // Text is true when it is the word "true" in either case shown or a number other than zero.
  // "0.5" shows that the number is not cut to an integer first, and "yes" that other words do not
  // count.
  const BoolCase bools[] = {{"true", true}, {"True", true}, {"1", true},    {"0.5", true},
                            {"0", false},   {"", false},    {"yes", false}, {"false", false}};
  for (const BoolCase& c : bools) EXPECT_EQ(Con::toBool(c.text), c.value) << c.text;
  EXPECT_EQ(Con::toInt(nullptr), 0);
  EXPECT_STREQ(Con::getIntArg(-12), "-12");
  EXPECT_STREQ(Con::getFloatArg(0.25), "0.25");
  EXPECT_STREQ(Con::getBoolArg(true), "1");
}

TEST_F(Console, ReturnBufferBlocksDoNotOverlapAndLargeOnesWork) {
  // Both pointers are kept and read only after the second copy, so a block that reused the first
  // one's space would show up here.
  const char* a = Con::copyToReturnBuffer("first");
  const char* b = Con::copyToReturnBuffer("second");
  EXPECT_STREQ(a, "first");
  EXPECT_STREQ(b, "second");
  std::string big(300000, 'z');
  const char* firstBig = Con::copyToReturnBuffer(big);
  std::string other(200000, 'y');
  const char* secondBig = Con::copyToReturnBuffer(other);
  EXPECT_EQ(big, firstBig);  // a nested large result leaves the outer one intact
  EXPECT_EQ(other, secondBig);
  // Wrapping the ring many times keeps every fresh block usable.
  for (int i = 0; i < 10000; ++i) {
    // Each text is compared straight after its copy, because a block from many copies ago may have
    // been overwritten by then.
    std::string text = "r" + std::to_string(i);
    ASSERT_EQ(text, Con::copyToReturnBuffer(text));
  }
}

TEST_F(Console, WildcardPatterns) {
  struct Case {
    const char* pattern;
    const char* text;
    bool match;
  };
  // Matching ignores case. A star takes any run of characters, even an empty one, while a question
  // mark needs exactly one. "$prefs" fails because its "s" meets the first colon of the pattern,
  // and "aXXbYY" fails because no "c" follows the "b".
  const Case cases[] = {
      {"$pref::*", "$Pref::Video::fullScreen", true},
      {"$pref::*", "$prefs", false},
      {"*", "", true},
      {"?", "", false},
      {"a?c", "ABC", true},
      {"a*b*c", "aXXbYYc", true},
      {"a*b*c", "aXXbYY", false},
      {"*::x", "$a::b::X", true},
      {"", "", true},
      {"", "a", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Con::matchPattern(c.pattern, c.text), c.match) << c.pattern << " " << c.text;
  }
}

TEST_F(Console, ScriptHandlersStandInForScriptFunctions) {
  // A null namespace name puts the handler in the global namespace, which is where the lookup
  // below finds it.
  Con::addScriptHandler(nullptr, "testScripted", [](SimObject*, int argc, const char** argv) {
    return std::string(argv[0]) + ":" + std::to_string(argc);
  });
  NamespaceEntry* entry = Namespace::global()->lookup(StringTable::insert("testScripted"));
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->isScript());
  // Five arguments and the name make 6; a handler is added without argument limits.
  EXPECT_STREQ(Con::executef("testScripted", "a", "b", "c", "d", "e"), "testScripted:6");
}

TEST_F(Console, CompiledScriptEntriesRunThroughTheInterpreterHook) {
  // The pointer serves only as an identity for adding and later removing the entry. It refers to
  // no real object, so the hook must not read through it.
  static CodeBlock* const fakeCode = reinterpret_cast<CodeBlock*>(0x1000);
  Namespace::global()->addFunction(StringTable::insert("testCompiled"), fakeCode, 77);
  EXPECT_STREQ(Con::executef("testCompiled"), "");  // no interpreter yet
  // The hook receives the entry and can read the offset stored with it. With 77 stored and argc 2,
  // for the name and "x", the result is 79.
  Con::setScriptInterpreter([](NamespaceEntry& entry, SimObject*, int argc, const char**) {
    return Con::getIntArg(static_cast<int32_t>(entry.m_functionOffset) + argc);
  });
  EXPECT_STREQ(Con::executef("testCompiled", "x"), "79");
  // The hook is shared by the whole process, so it is cleared before the test ends.
  Con::setScriptInterpreter(nullptr);
  Namespace::removeFunctionsOfAll(fakeCode);
  EXPECT_FALSE(Con::isFunction("testCompiled"));
}

TEST_F(Console, RedefiningAFunctionReplacesIt) {
  Con::addScriptHandler(nullptr, "testRedefined",
                        [](SimObject*, int, const char**) { return std::string("old"); });
  Con::addScriptHandler(nullptr, "testRedefined",
                        [](SimObject*, int, const char**) { return std::string("new"); });
  EXPECT_STREQ(Con::executef("testRedefined"), "new");
  int count = 0;
  for (NamespaceEntry* entry : Namespace::global()->getEntries()) {
    // Interned names are equal exactly when their pointers are, so this adds one for each entry of
    // that name. A count of 2 would mean the old definition was still listed behind the new one.
    count += entry->m_name == StringTable::insert("testRedefined");
  }
  EXPECT_EQ(count, 1);
}

TEST_F(Console, GenerationChangesWhenALookupMayFindSomethingElse) {
  // Both namespaces are fetched before the counter is read, so that nothing done in fetching them
  // is mistaken for an effect of the link.
  Namespace* child = Namespace::find("TestGenerationChild");
  Namespace* parent = Namespace::find("TestGenerationParent");
  uint32_t before = Namespace::getGeneration();
  ASSERT_TRUE(child->classLinkTo(parent));
  uint32_t linked = Namespace::getGeneration();
  EXPECT_NE(linked, before);
  ASSERT_TRUE(child->classLinkTo(parent));  // a second, counted link changes nothing
  // Two links were made, so this unlink only lowers the count and lookups still reach the parent.
  // The next one removes the last link, and only then does the generation change.
  ASSERT_TRUE(child->unlinkClass(parent));
  EXPECT_EQ(Namespace::getGeneration(), linked);
  ASSERT_TRUE(child->unlinkClass(parent));
  EXPECT_NE(Namespace::getGeneration(), linked);
  uint32_t unlinked = Namespace::getGeneration();
  Con::addScriptHandler("TestGenerationChild", "m",
                        [](SimObject*, int, const char**) { return std::string(); });
  EXPECT_NE(Namespace::getGeneration(), unlinked);
}
