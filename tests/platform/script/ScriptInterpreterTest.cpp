// The interpreter as the console sees it: script functions and methods called from C++,
// errors that leave the script running, and the script's view of console variables.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "platform/script/Console.h"
#include "platform/script/ConsoleVariables.h"
#include "platform/script/ScriptInterpreter.h"
#include "platform/script/Sim.h"
#include "platform/script/SimObject.h"
#include "platform/script/SimSet.h"

void registerConsoleTestEntries();  // testHalf and the other functions of ConsoleTest.cpp

namespace {

class ScriptInterpreter : public ::testing::Test {
 protected:
  void SetUp() override {
    registerConsoleTestEntries();
    Sim::init();
    script::InitInterpreter();
  }
  void TearDown() override { Sim::shutdown(); }

  static std::string Eval(const char* text) {
    script::Value result;
    EXPECT_TRUE(script::Evaluate(text, "test.cs", &result));
    return result.ToString();
  }
};

TEST_F(ScriptInterpreter, ScriptFunctionsAreCalledFromCpp) {
  Eval("function twice(%a) { return %a * 2; }");
  EXPECT_STREQ(Con::executef("twice", "21"), "42");
  EXPECT_TRUE(Con::isFunction("twice"));
  // Missing arguments are empty.
  EXPECT_STREQ(Con::executef("twice"), "0");
}

TEST_F(ScriptInterpreter, ScriptMethodsSeeTheirObject) {
  Eval("function SimObject::tag(%this, %x) { %this.tagged = %x; return %this.getId(); }");
  SimObject* o = new SimObject;
  ASSERT_TRUE(o->registerObject("Tagged"));
  Sim::getRootGroup()->addObject(o);
  EXPECT_EQ(std::string(Con::executef(o, "tag", "yes")), o->getIdString());
  EXPECT_STREQ(o->getDataField("tagged"), "yes");
  EXPECT_EQ(Eval("return Tagged.tagged @ \"!\";"), "yes!");
}

TEST_F(ScriptInterpreter, GlobalsAreConsoleVariables) {
  Con::setVariable("$Test::shared", "5");
  EXPECT_EQ(Eval("$Test::shared++; $Test::made = \"m\"; return $Test::shared;"), "6");
  EXPECT_STREQ(Con::getVariable("$Test::made"), "m");
  int32_t bound = 3;
  Con::addVariable("$Test::bound", &bound);
  Eval("$Test::bound = $Test::bound * 10;");
  EXPECT_EQ(bound, 30);
  Con::removeVariable("$Test::bound");
}

TEST_F(ScriptInterpreter, ErrorsGiveEmptyTextAndTheScriptGoesOn) {
  EXPECT_EQ(Eval("%a = noSuchFunction(); %b = NoObject.method(); return \"ran\" @ %a @ %b;"),
            "ran");
  script::Value result;
  EXPECT_FALSE(script::Evaluate("%a = ;", "bad.cs", &result));
  EXPECT_EQ(result.ToString(), "");
}

TEST_F(ScriptInterpreter, NoCallsSkipsTopLevelCalls) {
  script::Value result;
  ASSERT_TRUE(script::Evaluate("function nc() { $nc = 1; } nc();", "nc.cs", &result, true));
  EXPECT_STREQ(Con::getVariable("$nc"), "");
  EXPECT_TRUE(Con::isFunction("nc"));
}

TEST_F(ScriptInterpreter, ScheduledEvalRunsThroughTheEvalFunction) {
  Sim::postEvalEvent("$evaluated = 1 + 1;");
  Sim::advanceTime(1);
  EXPECT_STREQ(Con::getVariable("$evaluated"), "2");
}

}  // namespace

// An object that leaves the simulation and comes back under a new id is not found by its old one.
TEST_F(ScriptInterpreter, AnIdNoLongerInUseFindsNoObject) {
  SimObject* o = new SimObject;
  ASSERT_TRUE(o->registerObject());
  Sim::getRootGroup()->addObject(o);
  const std::string oldId = o->getIdString();
  EXPECT_EQ(Eval(("return " + oldId + ".getId();").c_str()), oldId);
  o->unregisterObject();
  ASSERT_TRUE(o->registerObject());
  Sim::getRootGroup()->addObject(o);
  ASSERT_NE(std::string(o->getIdString()), oldId);
  EXPECT_EQ(Eval(("return " + oldId + ".getId();").c_str()), "");
  EXPECT_EQ(Eval(("return " + std::string(o->getIdString()) + ".getId();").c_str()),
            o->getIdString());
}

// A float from C++ (a bound variable or a float console function) reads as the float's own
// shortest text, the same text the console gives for it.
TEST_F(ScriptInterpreter, FloatsFromCppReadAsTheirShortestText) {
  float bound = 0.0f;
  Con::addVariable("$Test::float", &bound);
  EXPECT_EQ(Eval("$Test::float = 0.1; return $Test::float;"), "0.1");
  EXPECT_EQ(Eval("return $Test::float $= \"0.1\";"), "1");
  EXPECT_EQ(Eval("return $Test::float * 10;"), "1");
  Con::removeVariable("$Test::float");
  EXPECT_EQ(Eval("return testHalf(0.2);"), "0.1");
  EXPECT_EQ(Eval("return testHalf(3);"), "1.5");
}

// Memory running out under a script ends the program: a message naming the script's file
// and line on stderr, exit code 1. A console function that cannot get its memory stands in
// for a full heap.
TEST(ScriptOutOfMemory, EndsTheProgramWithTheScriptsLocation) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto run = [](const char* source) {
    Sim::init();
    script::InitInterpreter();
    Con::addCommand(
        nullptr, "exhaustMemory",
        [](SimObject*, int, const char**) -> const char* { throw std::bad_alloc(); },
        "exhaustMemory()", 1, 1);
    script::Evaluate(source, "oom.cs");
    std::exit(0);
  };
  EXPECT_EXIT(run("%a = 1;\nfunction f() {\n  return exhaustMemory();\n}\nf();\n"),
              ::testing::ExitedWithCode(1), "vorsk: oom\\.cs:3: out of memory");
}
