/*
 * Checks the console variables through the Con functions: free ones that hold their own value,
 * ones bound to the program's ints, floats, bools and strings, and numbered elements reached
 * through an array. A text set by name is converted into the bound variable, and reading formats
 * that variable's present value back into text. The tests share one set of variables, so the
 * fixture empties it after each. Two tests also measure the heap before and after many inserts to
 * hold the cost of a variable under a limit.
 */
#include "platform/script/ConsoleVariables.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <string>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's count of the bytes its allocator has handed out and not had back.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// Bytes of the heap in use now.
std::size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer replaces malloc, so glibc's own figures would not show these allocations.
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

}  // namespace

class Variables : public ::testing::Test {
 protected:
  // Runs when the test body has returned, so bindings left over point at locals that are gone;
  // they must be dropped before a name is read or written again.
  void TearDown() override { Con::resetVariables(); }
};

TEST_F(Variables, FreeVariablesWithOrWithoutDollarAndAnyCase) {
  Con::setVariable("$pref::Game::name", "Vorsk");
  EXPECT_STREQ(Con::getVariable("pref::game::NAME"), "Vorsk");
  EXPECT_STREQ(Con::getVariable("$PREF::GAME::name"), "Vorsk");
  Con::setIntVariable("count", 7);
  EXPECT_EQ(Con::getIntVariable("$count"), 7);
  EXPECT_STREQ(Con::getVariable("count"), "7");
  Con::setFloatVariable("ratio", 0.5f);
  EXPECT_STREQ(Con::getVariable("ratio"), "0.5");
  Con::setBoolVariable("flag", true);
  EXPECT_TRUE(Con::getBoolVariable("flag"));
  EXPECT_STREQ(Con::getVariable("missing"), "");
  // The second argument is the answer for an absent name. Asking must not create the variable, as
  // the next check shows.
  EXPECT_EQ(Con::getIntVariable("missing", -3), -3);
  EXPECT_EQ(Con::findVariable("missing"), nullptr);
}

TEST_F(Variables, BoundVariablesReadAndWriteTheProgramsVariables) {
  int32_t timeAdvance = 0;
  float timeScale = 1.0f;
  bool useSteam = true;
  std::string server = "old";
  Con::setVariable("timeAdvance", "16");  // a value set before the binding is kept
  ASSERT_TRUE(Con::addVariable("timeAdvance", &timeAdvance));
  ASSERT_TRUE(Con::addVariable("$timeScale", &timeScale));
  ASSERT_TRUE(Con::addVariable("useSteam", &useSteam));
  ASSERT_TRUE(Con::addVariable("grandServerIP", &server));
  EXPECT_EQ(timeAdvance, 16);

  Con::setVariable("timeadvance", "32");
  EXPECT_EQ(timeAdvance, 32);
  timeScale = 0.25f;
  EXPECT_STREQ(Con::getVariable("timeScale"), "0.25");
  Con::setVariable("timeScale", "2");
  EXPECT_FLOAT_EQ(timeScale, 2.0f);
  Con::setVariable("useSteam", "false");
  EXPECT_FALSE(useSteam);
  // A bool does not keep the text that set it: "false" goes in and "0" comes back.
  EXPECT_STREQ(Con::getVariable("useSteam"), "0");
  Con::setVariable("grandServerIP", "10.0.0.1");
  EXPECT_EQ(server, "10.0.0.1");
  server = "changed";
  EXPECT_STREQ(Con::getVariable("grandServerIP"), "changed");
  Con::setFloatVariable("timeAdvance", 9.7f);
  // The fraction is cut off, not rounded: 9.7 gives 9.
  EXPECT_EQ(timeAdvance, 9);

  EXPECT_TRUE(Con::removeVariable("timeAdvance"));
  Con::setVariable("timeAdvance", "64");
  EXPECT_EQ(timeAdvance, 9);  // no longer bound
}

TEST_F(Variables, EmptyNamesAreRefused) {
  int32_t value = 0;
  EXPECT_FALSE(Con::addVariable("", &value));
  // A lone "$" is an empty name as well, since the prefix is optional and not part of it.
  EXPECT_FALSE(Con::addVariable("$", &value));
  Con::setVariable("", "x");
  Con::setVariable("$", "x");
  EXPECT_EQ(Con::findVariable("$"), nullptr);
}

TEST_F(Variables, PatternEnumerationIgnoresCaseAndSortsByName) {
  int32_t bound = 3;
  Con::setVariable("$pref::Video::width", "960");
  Con::setVariable("$Pref::audio::volume", "0.8");
  Con::addVariable("$PREF::Net::port", &bound);
  Con::setVariable("$other::thing", "x");
  auto found = Con::findVariables("$pref::*");
  ASSERT_EQ(found.size(), 3u);
  // The order is audio, Net, Video because case is ignored. By plain bytes "$PREF::Net::port"
  // would come first, as 'R' sorts before 'r'.
  EXPECT_EQ(found[0].name, "$Pref::audio::volume");
  EXPECT_EQ(found[1].name, "$PREF::Net::port");
  EXPECT_EQ(found[1].type, Con::VariableType_e::Int);
  EXPECT_EQ(found[1].value, "3");
  EXPECT_EQ(found[2].name, "$pref::Video::width");
  EXPECT_EQ(found[2].type, Con::VariableType_e::Free);

  EXPECT_EQ(Con::findVariables("pref::?et::*").size(), 1u);  // without "$"
  EXPECT_EQ(Con::findVariables("$nothing*").size(), 0u);
  // Three names under pref and "$other::thing"; the count holds only if no earlier test left
  // variables behind.
  EXPECT_EQ(Con::findVariables("*").size(), 4u);
}

TEST_F(Variables, DeletionByPatternRemovesFreeVariablesOnly) {
  int32_t bound = 4;
  ASSERT_TRUE(Con::addVariable("$grid::bound", &bound));
  Con::setVariable("$grid::a", "1");
  Con::setVariable("$Grid::B", "2");
  Con::setVariable("$gridless", "3");
  // The two are "$grid::a" and "$Grid::B". "$gridless" lacks the "::" of the pattern, and
  // "$grid::bound" matches but is bound, so it is neither removed nor counted.
  EXPECT_EQ(Con::deleteVariables("GRID::*"), 2u);
  EXPECT_EQ(Con::findVariable("$grid::a"), nullptr);
  EXPECT_EQ(Con::findVariable("grid::b"), nullptr);
  EXPECT_STREQ(Con::getVariable("$gridless"), "3");
  EXPECT_STREQ(Con::getVariable("$grid::bound"), "4");
  EXPECT_EQ(Con::deleteVariables("$nothing*"), 0u);
}

TEST_F(Variables, NamesKeepTheirFirstSpellingAndAnyCaseFindsThem) {
  Con::setVariable("$Score::Total", "10");
  Con::setVariable("$SCORE::TOTAL", "11");
  auto found = Con::findVariables("score::*");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].name, "$Score::Total");
  EXPECT_EQ(found[0].value, "11");
  EXPECT_EQ(Con::findVariable("score::total"), Con::findVariable("$Score::TOTAL"));
}

TEST_F(Variables, RemovalChangesTheGeneration) {
  Con::setVariable("$kept", "1");
  uint32_t before = Con::getVariableGeneration();
  Con::setVariable("$other", "2");
  EXPECT_EQ(Con::getVariableGeneration(), before);  // adding keeps pointers valid
  EXPECT_TRUE(Con::removeVariable("$other"));
  // Code that holds a variable's pointer can compare this number and look the name up again once
  // it differs.
  EXPECT_NE(Con::getVariableGeneration(), before);
}

TEST_F(Variables, ManyElementsCostAboutAHashEntryAndGiveTheirMemoryBack) {
  constexpr int kCount = 100000;
  const std::size_t before = HeapInUse();
  for (int i = 0; i < kCount; ++i) Con::setIntVariable("$cell" + std::to_string(i), i);
  const std::size_t full = HeapInUse() - before;
  EXPECT_STREQ(Con::getVariable("$CELL99999"), "99999");
  // 120 bytes for each variable, 12,000,000 in all, with its name and the table's spare room
  // included.
  EXPECT_LT(full, static_cast<std::size_t>(kCount) * 120);
  EXPECT_EQ(Con::deleteVariables("cell*"), static_cast<std::size_t>(kCount));
  EXPECT_LT(HeapInUse() - before, full / 20);
}

TEST_F(Variables, AnArraysElementsCostAboutAValueEach) {
  constexpr int kCount = 1 << 16;  // whole blocks of elements
  const std::size_t before = HeapInUse();
  Con::VariableArray* flags = Con::findVariableArray("flag", true);
  for (int i = 0; i < kCount; ++i) Con::findOrCreateElement(*flags, "flag", i)->setInt(1);
  const std::size_t full = HeapInUse() - before;
  EXPECT_STREQ(Con::getVariable("$flag65535"), "1");
  // Two bytes beyond the Value leave no room for a name per element: for 65536 elements the
  // allowance is 131072 bytes, array included.
  EXPECT_LT(full, static_cast<std::size_t>(kCount) * (sizeof(script::Value) + 2));
  EXPECT_EQ(Con::deleteVariables("flag*"), static_cast<std::size_t>(kCount));
}

TEST_F(Variables, RemovedBindingsAreTakenAgain) {
  // More bindings made and removed one after another than a variable can number at once.
  int32_t target = 0;
  // Three names take turns and only one is bound at a time, so the loop gets through only if
  // removal frees a binding for reuse.
  for (int i = 0; i < 70000; ++i) {
    ASSERT_TRUE(Con::addVariable("$bound" + std::to_string(i % 3), &target)) << i;
    Con::setIntVariable("$bound" + std::to_string(i % 3), i);
    ASSERT_EQ(target, i);
    ASSERT_TRUE(Con::removeVariable("$bound" + std::to_string(i % 3)));
  }
  int32_t a = 1;
  int32_t b = 2;
  ASSERT_TRUE(Con::addVariable("$a", &a));
  ASSERT_TRUE(Con::addVariable("$b", &b));
  // Binding again does not carry the old value over: b stays 2 and is not set to the 1 that "$a"
  // showed before.
  ASSERT_TRUE(Con::addVariable("$a", &b));  // bound again: to the new variable
  EXPECT_STREQ(Con::getVariable("$a"), "2");
  EXPECT_STREQ(Con::getVariable("$b"), "2");
  // Drops the bindings but leaves the program's variables alone: a still holds 1 when "$b" is
  // bound to it below.
  Con::resetVariables();
  EXPECT_EQ(Con::findVariable("$a"), nullptr);
  ASSERT_TRUE(Con::addVariable("$b", &a));
  EXPECT_STREQ(Con::getVariable("$b"), "1");
}

TEST_F(Variables, ElementsOfAnArrayAreTheVariablesOfTheirJoinedNames) {
  Con::setVariable("$Row12", "a");
  Con::VariableArray* row = Con::findVariableArray("row", false);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(Con::findVariableArray("$ROW", false), row);
  EXPECT_EQ(Con::findElement(*row, 12), Con::findVariable("$ROW12"));
  EXPECT_EQ(Con::findElement(*row, 1), nullptr);
  Con::findOrCreateElement(*row, "$rOw", 5)->setText("b");
  EXPECT_STREQ(Con::getVariable("row5"), "b");
  Con::setVariable("$row07", "c");  // not the text of a number: a name of its own
  EXPECT_EQ(Con::findElement(*row, 7), nullptr);
  int32_t bound = 9;
  ASSERT_TRUE(Con::addVariable("$row3", &bound));
  EXPECT_EQ(Con::findElement(*row, 3)->getType(), Con::VariableType_e::Int);

  auto found = Con::findVariables("ROW*");
  ASSERT_EQ(found.size(), 4u);
  // Sorted as text, not by number, so 12 comes before 3.
  EXPECT_EQ(found[0].name, "$row07");
  EXPECT_EQ(found[1].name, "$Row12");  // each element in its own first spelling
  EXPECT_EQ(found[2].name, "$row3");
  EXPECT_EQ(found[2].value, "9");
  EXPECT_EQ(found[3].name, "$rOw5");

  EXPECT_EQ(Con::deleteVariables("$row1*"), 1u);
  EXPECT_EQ(Con::findVariable("row12"), nullptr);
  // The two are "$row07" and "$rOw5".
  EXPECT_EQ(Con::deleteVariables("$row*"), 2u);  // the bound element stays
  EXPECT_EQ(Con::findVariables("row*").size(), 1u);
  // This was the last element, and the array goes with it; the row pointer is not used past this
  // point.
  EXPECT_TRUE(Con::removeVariable("$ROW3"));
  EXPECT_EQ(Con::findVariableArray("row", false), nullptr);
}
