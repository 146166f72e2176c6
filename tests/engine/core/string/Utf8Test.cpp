/*
 * Tests the conversions between UTF-8 bytes, 16-bit code points and UTF-16 strings. Decoding and
 * encoding move a cursor that the caller passes by reference, so the tests check where it stops as
 * well as the value. The whole-string conversions report by their result whether the text and its
 * terminator fitted.
 */
#include "engine/core/string/Utf8.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/string/TextString.h"

namespace {

std::uint16_t decodeOne(const std::string& bytes, std::ptrdiff_t* advanced) {
  const char* cursor = bytes.data();
  std::uint16_t cp = qvl::utf8Decode(cursor, bytes.data() + bytes.size());
  *advanced = cursor - bytes.data();
  return cp;
}

}  // namespace

TEST(Utf8Test, DecodeSequences) {
  struct Case {
    std::string bytes;
    std::uint16_t codePoint;
    std::ptrdiff_t advanced;
  };
  // The lead byte alone sets the expected length: 0xF8 is read as the start of three bytes, and
  // its low four bits, 8, shifted left by 12 give 0x8000.
  const Case cases[] = {
      {"A", 0x41, 1},
      {"\xC3\xA9", 0xE9, 2},
      {"\xE2\x82\xAC", 0x20AC, 3},
      {"\xC3", 0, 1},  // runs past the end: cursor at the end
      {"\xE2\x82", 0, 2},
      {"\x80\x41", 0x01, 2},            // a stray continuation byte leads two bytes
      {"\xF0\x9F\x98\x80", 0xFFFD, 4},  // four bytes, beyond 16 bits
      {"\xF0\x9F\x98", 0, 3},
      {"\xF8\x80\x80", 0x8000, 3},
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    std::ptrdiff_t advanced;
    EXPECT_EQ(decodeOne(c.bytes, &advanced), c.codePoint) << c.bytes;
    EXPECT_EQ(advanced, c.advanced) << c.bytes;
  }
}

TEST(Utf8Test, DecodingAndCountingAgreeOnFourByteSequences) {
  qvl::TextString_c text(
      "a\xF0\x9F\x98\x80"
      "b\xC3\xA9\xE2\x82\xAC");
  EXPECT_EQ(text.UpdateCharCount(), 5);
  const char* cursor = text.Data();
  int decoded = 0;
  while (cursor < text.End()) {
    qvl::utf8Decode(cursor, text.End());
    ++decoded;
  }
  EXPECT_EQ(decoded, text.CharCount());
}

TEST(Utf8Test, EncodeWithinTheRoom) {
  char buffer[4] = {1, 1, 1, 1};
  char* cursor = buffer;
  qvl::utf8Encode(0xE9, cursor, buffer + 4);
  EXPECT_EQ(cursor, buffer + 2);
  EXPECT_EQ(std::string(buffer, 2), "\xC3\xA9");
  // A sequence that does not fit is not written in part: the cursor moves to the end and the room
  // left is zeroed from its first byte.
  qvl::utf8Encode(0x20AC, cursor, buffer + 4);  // needs 3, has 2
  EXPECT_EQ(cursor, buffer + 4);
  EXPECT_EQ(buffer[2], 0);
  qvl::utf8Encode('x', cursor, buffer + 4);  // at the end: nothing
  EXPECT_EQ(cursor, buffer + 4);
  char three[3];
  cursor = three;
  qvl::utf8Encode(0x20AC, cursor, three + 3);
  EXPECT_EQ(std::string(three, 3), "\xE2\x82\xAC");
}

TEST(Utf8Test, EncodeThenDecodeEveryCodePoint) {
  // The loop variable is wider than 16 bits because a 16-bit one would wrap to 0 after 0xFFFF and
  // never end. Surrogate values are included and must survive as well.
  for (std::uint32_t cp = 0; cp <= 0xFFFF; ++cp) {
    char buffer[3];
    char* out = buffer;
    qvl::utf8Encode(static_cast<std::uint16_t>(cp), out, buffer + 3);
    const char* in = buffer;
    ASSERT_EQ(qvl::utf8Decode(in, out), cp);
    ASSERT_EQ(in, out);
  }
}

TEST(Utf8Test, WideConversionsRoundTrip) {
  const char* utf8 = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
  char16_t wide[16];
  ASSERT_TRUE(qvl::utf8ToWide(wide, 16, utf8));
  const char16_t expected[] = {u'a', 0xE9, 0x20AC, 0xD83D, 0xDE00, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(wide[i], expected[i]) << i;
  char back[32];
  ASSERT_TRUE(qvl::wideToUtf8(back, sizeof back, wide));
  EXPECT_STREQ(back, utf8);
}

TEST(Utf8Test, WideConversionsFailWhenTheDestinationIsTooSmall) {
  char16_t wide[3];
  // Three letters and the terminator need four units. On failure the destination is left as an
  // empty string.
  EXPECT_FALSE(qvl::utf8ToWide(wide, 3, "abc"));
  EXPECT_EQ(wide[0], 0);
  EXPECT_TRUE(qvl::utf8ToWide(wide, 3, "ab"));
  EXPECT_FALSE(qvl::utf8ToWide(wide, 0, ""));
  char narrow[3];
  // The euro sign takes three bytes plus a terminator, one too many; the two bytes of U+00E9 fit
  // exactly.
  EXPECT_FALSE(qvl::wideToUtf8(narrow, 3, u"\u20AC"));
  EXPECT_TRUE(qvl::wideToUtf8(narrow, 3, u"\u00E9"));
}

TEST(Utf8Test, InvalidInputBecomesReplacementCharacters) {
  char16_t wide[8];
  // The literal is split so that the letter a is not read as another digit of the hex escape.
  ASSERT_TRUE(qvl::utf8ToWide(wide, 8,
                              "\xC3"
                              "a\xFF"));
  EXPECT_EQ(wide[0], 0xFFFD);
  EXPECT_EQ(wide[1], u'a');
  EXPECT_EQ(wide[2], 0xFFFD);
  EXPECT_EQ(wide[3], 0);
  char narrow[8];
  const char16_t lone[] = {0xD800, u'x', 0};
  ASSERT_TRUE(qvl::wideToUtf8(narrow, 8, lone));
  EXPECT_STREQ(narrow, "\xEF\xBF\xBDx");
}
