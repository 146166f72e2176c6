/*
 * Decodes and encodes UTF-8 at two levels. utf8Decode and utf8Encode handle one sequence of a
 * bounded buffer, go by the lead byte or value alone and keep to 16 bits. utf8ToWide and
 * wideToUtf8 convert terminated texts, use surrogate pairs above U+FFFF and empty the destination
 * when it proves too small; the former checks its input through decodeStrict.
 */
#include "engine/core/string/Utf8.h"

namespace qvl {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Decodes one well-formed sequence of a terminated text; ill-formed bytes give
// U+FFFD and consume the longest prefix that could have started a sequence.
std::uint32_t decodeStrict(const unsigned char*& p) {
  unsigned char b0 = *p++;
  if (b0 < 0x80) return b0;
  std::int32_t more;
  unsigned char low = 0x80, high = 0xBF;
  std::uint32_t cp;
  // 0xC0 and 0xC1 are left out because they could only start overlong forms of values below 0x80.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    more = 1;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    more = 2;
    cp = b0 & 0x0F;
    // The narrowed range of the first continuation byte shuts out overlong forms (0xE0 0x80 would
    // start a value below 0x800) and surrogates (0xED 0xA0 0x80 would be U+D800).
    if (b0 == 0xE0) low = 0xA0;
    if (b0 == 0xED) high = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    more = 3;
    cp = b0 & 0x07;
    // Likewise, 0xF0 must reach at least U+10000 and 0xF4 must not pass U+10FFFF.
    if (b0 == 0xF0) low = 0x90;
    if (b0 == 0xF4) high = 0x8F;
  } else {
    return kReplacement;
  }
  for (std::int32_t i = 0; i < more; ++i) {
    unsigned char c = *p;
    // The offending byte is not consumed, so the next call decodes it afresh: 0xE2 0x82 0x41 gives
    // U+FFFD, then 'A'. The terminator fails this test too, which keeps a cut sequence from
    // reading past the end of the text.
    if (c < low || c > high) return kReplacement;
    cp = (cp << 6) | (c & 0x3F);
    ++p;
    low = 0x80;
    high = 0xBF;
  }
  return cp;
}

}  // namespace

std::int32_t utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

std::uint16_t utf8Decode(const char*& cursor, const char* end) {
  if (cursor >= end) return 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(cursor);
  unsigned char b0 = p[0];
  // Ill-formed leads step differently here than in utf8SequenceLength: 0x80-0xBF take two bytes
  // instead of one, 0xF8-0xFF three instead of one. Positions from the two agree only on
  // well-formed text.
  std::int32_t length = b0 < 0x80 ? 1 : b0 < 0xE0 ? 2 : (b0 & 0xF8) == 0xF0 ? 4 : 3;
  if (end - cursor < length) {
    cursor = end;
    return 0;
  }
  cursor += length;
  switch (length) {
    case 1:
      return b0;
    case 2:
      return static_cast<std::uint16_t>(((b0 & 0x1F) << 6) | (p[1] & 0x3F));
    case 3:
      return static_cast<std::uint16_t>(((b0 & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
    default:
      return kReplacement;
  }
}

void utf8Encode(std::uint16_t codePoint, char*& cursor, char* end) {
  if (cursor == end) return;
  std::int32_t length = codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : 3;
  if (end - cursor < length) {
    *cursor = 0;
    // With the cursor at end, later calls return at once, so nothing is written after the 0 byte.
    cursor = end;
    return;
  }
  if (length == 1) {
    *cursor++ = static_cast<char>(codePoint);
  } else if (length == 2) {
    *cursor++ = static_cast<char>((codePoint >> 6) | 0xC0);
    *cursor++ = static_cast<char>((codePoint & 0x3F) | 0x80);
  } else {
    *cursor++ = static_cast<char>((codePoint >> 12) | 0xE0);
    *cursor++ = static_cast<char>(((codePoint >> 6) & 0x3F) | 0x80);
    *cursor++ = static_cast<char>((codePoint & 0x3F) | 0x80);
  }
}

bool utf8ToWide(char16_t* destination, std::int32_t size, const char* source) {
  if (size <= 0) return false;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(source);
  std::int32_t n = 0;
  for (;;) {
    std::uint32_t cp = *p == 0 ? 0 : decodeStrict(p);
    std::int32_t units = cp >= 0x10000 ? 2 : 1;
    // The terminator passes this check as well, so "abc" needs a size of 4.
    if (n + units > size) {
      destination[0] = 0;
      return false;
    }
    if (units == 2) {
      cp -= 0x10000;
      destination[n++] = static_cast<char16_t>(0xD800 | (cp >> 10));
      destination[n++] = static_cast<char16_t>(0xDC00 | (cp & 0x3FF));
    } else {
      destination[n++] = static_cast<char16_t>(cp);
    }
    if (cp == 0) return true;
  }
}

bool wideToUtf8(char* destination, std::int32_t size, const char16_t* source) {
  if (size <= 0) return false;
  std::int32_t n = 0;
  for (const char16_t* p = source;; ++p) {
    std::uint32_t cp = *p;
    // Reading p[1] stays inside the text: *p is a surrogate and not the terminator, so one more
    // unit follows.
    if (cp >= 0xD800 && cp <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (p[1] - 0xDC00);
      ++p;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = kReplacement;
    }
    // The sequence is built aside so that its full length is known before the destination is
    // touched.
    unsigned char bytes[4];
    std::int32_t length;
    if (cp < 0x80) {
      bytes[0] = static_cast<unsigned char>(cp);
      length = 1;
    } else if (cp < 0x800) {
      bytes[0] = static_cast<unsigned char>(0xC0 | (cp >> 6));
      bytes[1] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
      length = 2;
    } else if (cp < 0x10000) {
      bytes[0] = static_cast<unsigned char>(0xE0 | (cp >> 12));
      bytes[1] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
      bytes[2] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
      length = 3;
    } else {
      bytes[0] = static_cast<unsigned char>(0xF0 | (cp >> 18));
      bytes[1] = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
      bytes[2] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
      bytes[3] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
      length = 4;
    }
    if (n + length > size) {
      destination[0] = 0;
      return false;
    }
    for (std::int32_t i = 0; i < length; ++i) destination[n++] = static_cast<char>(bytes[i]);
    if (cp == 0) return true;
  }
}

}  // namespace qvl
