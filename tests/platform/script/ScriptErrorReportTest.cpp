// Script errors reach the user on stderr, whether or not the debug log is on.
#include <gtest/gtest.h>

#include <string>

#include "platform/script/ScriptInterpreter.h"
#include "platform/script/Sim.h"

namespace {

class ScriptErrorReport : public ::testing::Test {
 protected:
  void SetUp() override {
    Sim::init();
    script::InitInterpreter();
  }
  void TearDown() override { Sim::shutdown(); }

  // What running the text says on stderr; ok tells whether it compiled.
  static std::string Said(const char* text, const char* file, bool& ok) {
    testing::internal::CaptureStderr();
    ok = script::Evaluate(text, file);
    return testing::internal::GetCapturedStderr();
  }
};

TEST_F(ScriptErrorReport, ASyntaxErrorNamesFileAndLine) {
  bool ok = true;
  const std::string said = Said("echo(1);\nfunction f( {\n", "broken.cs", ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(said.rfind("vorsk: broken.cs:2: syntax error: ", 0), 0u) << said;
  EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line";
}

TEST_F(ScriptErrorReport, AnUnknownCallIsNamedOnceWithItsPlace) {
  bool ok = false;
  const std::string said = Said(
      "reportTestMissing(1);\nreportTestMissing(2);\nREPORTTESTMISSING(3);\n"
      "%o = new ScriptObject();\n%o.reportTestNoMethod();\n%o.reportTestNoMethod();\n"
      "reportTestSpace::missing();\n",
      "calls.cs", ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(said,
            "vorsk: calls.cs:1: unknown function 'reportTestMissing'\n"
            "vorsk: calls.cs:5: unknown method 'ScriptObject::reportTestNoMethod'\n"
            "vorsk: calls.cs:7: unknown function 'reportTestSpace::missing'\n");
  // A later script calling the same name says nothing more.
  EXPECT_EQ(Said("reportTestMissing(4);\n", "again.cs", ok), "");
}

}  // namespace
