/*
 * Calls script functions by name through the console and compares the strings they return. It
 * covers integer arithmetic at its limits, calls with too few or too many arguments, and a command
 * that is refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/encounter/WallSet.h"
#include "platform/os/Shell.h"
#include "platform/script/Console.h"
#include "tests/game/support/MatchTestSupport.h"

namespace {

class MathFunctionsTest : public MatchTest {};

TEST_F(MathFunctionsTest, IntegerArithmeticWrapsAndDivisionTruncates) {
  // Division truncates toward zero, so -7 / 2 is -3. Dividing by zero, or the lowest int by -1,
  // gives 0, as does text that is no number. The other operations wrap at 32 bits: 65536 * 65536
  // is 2^32, which leaves 0.
  const struct {
    const char* function;
    const char* a;
    const char* b;
    const char* result;
  } cases[] = {
      {"MathDiv", "7", "2", "3"},
      {"MathDiv", "-7", "2", "-3"},
      {"MathDiv", "5", "0", "0"},
      {"MathDiv", "-2147483648", "-1", "0"},
      {"MathDiv", "abc", "3", "0"},
      {"MathAdd", "2147483647", "1", "-2147483648"},
      {"MathSub", "-2147483648", "1", "2147483647"},
      {"MathMul", "65536", "65536", "0"},
      {"MathMul", "-3", "4", "-12"},
  };
  for (const auto& c : cases)
    EXPECT_STREQ(Con::executef(c.function, c.a, c.b), c.result) << c.function << " " << c.a;
}

TEST_F(MathFunctionsTest, WrongArgumentCountsGiveTheEmptyResult) {
  EXPECT_STREQ(Con::executef("MathAdd", "1"), "");
  EXPECT_STREQ(Con::executef("MathAdd", "1", "2", "3"), "");
  EXPECT_STREQ(Con::executef("setWallHeights", "1"), "");
  EXPECT_FLOAT_EQ(getTallWallHeight(), 80.0f);
  // A height that is no number is stored as 0 rather than refused.
  Con::executef("setWallHeights", "100", "oops");
  EXPECT_FLOAT_EQ(getTallWallHeight(), 100.0f);
  EXPECT_FLOAT_EQ(getLowWallHeight(), 0.0f);
  // The heights do not belong to the fixture, so they are put back for later tests.
  setWallHeights(80.0f, 25.0f);
}

TEST_F(MathFunctionsTest, TheGameLogUploadIsRefusedUnlessShellExecutionIsAllowed) {
  ASSERT_FALSE(os::isShellExecutionAllowed());
  EXPECT_STREQ(Con::executef("compressAndUploadGameLog"), "0");
}

}  // namespace
