/*
 * Checks that game ids survive the trip through their letter codes, and that input which is
 * neither a code nor a usable number decodes to -1.
 */
#include "game/online/SearchCode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(SearchCode, CodesGrowALetterAtEachPowerOf21PastFiveLetters) {
  // Codes have at least five letters and n letters hold ids below 21^n: 21^5 is 4084101, so that
  // id is the first to need six.
  const struct {
    std::int32_t id;
    std::size_t letters;
  } cases[] = {{0, 5},          {4084100, 5},    {4084101, 6},   {85766121, 7},
               {1801088540, 7}, {1801088541, 8}, {2147483647, 8}};
  for (const auto& c : cases) {
    const std::string code = encodeSearchCode(c.id);
    EXPECT_EQ(code.size(), c.letters) << c.id;
    EXPECT_EQ(decodeSearchCode(code.c_str()), c.id) << code;
  }
}

TEST(SearchCode, EverySampledIdComesBackFromItsCode) {
  std::uint32_t id = 12345;
  for (int i = 0; i < 100000; ++i) {
    // The fixed start and wrapping unsigned arithmetic give the same ids on each run; the mask
    // below keeps them non-negative.
    id = id * 1664525u + 1013904223u;
    const auto game = static_cast<std::int32_t>(id & 0x7FFFFFFFu);
    const std::string code = encodeSearchCode(game);
    ASSERT_EQ(decodeSearchCode(code.c_str()), game) << code;
  }
}

TEST(SearchCode, TypedNumbersAndTextsThatAreNoCode) {
  EXPECT_EQ(decodeSearchCode("12345"), 12345);
  // "0" reads as no number, and is too short for a code.
  EXPECT_EQ(decodeSearchCode("0"), -1);
  const std::string code = encodeSearchCode(777);
  EXPECT_EQ(decodeSearchCode(code.substr(0, 4).c_str()), -1);
  std::string small = code;
  // Lower-case letters are refused, not folded to upper case.
  small[0] = static_cast<char>(small[0] - 'A' + 'a');
  EXPECT_EQ(decodeSearchCode(small.c_str()), -1);
  // The largest 32-bit id takes eight letters, so nine can never be a code.
  EXPECT_EQ(decodeSearchCode("KKKKKKKKK"), -1) << "longer than any code";
  EXPECT_EQ(decodeSearchCode("KKAKK"), -1) << "a letter outside the alphabet";
  EXPECT_EQ(decodeSearchCode(nullptr), -1);
  EXPECT_EQ(encodeSearchCode(-5), "");
}

}  // namespace
