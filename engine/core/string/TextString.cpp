/*
 * Keeps a text's character count in step with its bytes and converts the text to and from UTF-16.
 * A method that changes the text lets String_c store the new bytes first and recounts last, so the
 * count describes the finished text. Counting and ToWide both take their step from the lead byte
 * through utf8SequenceLength, so they split a text at the same places.
 */
#include "engine/core/string/TextString.h"

#include <cstring>
#include <vector>

#include "engine/core/string/Utf8.h"

namespace qvl {

std::int32_t TextString_c::UpdateCharCount() {
  std::int32_t count = 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(Data());
  const unsigned char* end = p + Length();
  while (p < end) {
    p += utf8SequenceLength(*p);
    ++count;
  }
  m_charCount = count;
  return count;
}

void TextString_c::ReplaceAll(const String_c& find, const String_c& with) {
  String_c::ReplaceAll(find, with);
  UpdateCharCount();
}

// The input is read to its end into local strings before the assignment, so it may point into this
// string's own characters. Newlines go first because collapsing pairs earlier would expose a false
// one: a, two backslashes, n must come out as a, one backslash, n.
void TextString_c::AssignUnescaped(const char* text) {
  String_c step;
  for (const char* p = text; *p; ++p) {
    bool escapedBackslash = p > text && p[-1] == '\\';
    if (p[0] == '\\' && p[1] == 'n' && !escapedBackslash) {
      step.AppendChar('\n');
      ++p;
    } else {
      step.AppendChar(*p);
    }
  }
  String_c result;
  for (const char* p = step.Data(); *p; ++p) {
    result.AppendChar(*p);
    if (p[0] == '\\' && p[1] == '\\') ++p;
  }
  String_c::operator=(result);
  UpdateCharCount();
}

std::int32_t TextString_c::ToWide(char16_t* out, std::int32_t capacity) const {
  if (capacity <= 0) return 0;
  std::memset(out, 0, sizeof(char16_t) * static_cast<std::size_t>(capacity));
  // A lead byte decides the sequence length as in UpdateCharCount;
  // continuation bytes are not tested, and a byte that leads nothing stands
  // for the code point of its own value.
  const unsigned char* p = reinterpret_cast<const unsigned char*>(Data());
  // Capacity limits the bytes read as well as the units written: with capacity 4, three 2-byte
  // characters are cut after the second.
  const unsigned char* end = p + (Length() < capacity ? Length() : capacity);
  std::int32_t written = 0;
  std::int32_t characters = 0;
  while (p < end) {
    std::int32_t length = utf8SequenceLength(*p);
    if (end - p < length) break;
    std::uint32_t cp;
    if (length == 1) {
      cp = *p;
    } else {
      cp = *p & (0x7F >> length);
      for (std::int32_t i = 1; i < length; ++i) cp = (cp << 6) | (p[i] & 0x3F);
      // Four bytes can carry values up to 0x1FFFFF, but a surrogate pair reaches no further than
      // 0x10FFFF.
      if (cp > 0x10FFFF) cp = 0xFFFD;
    }
    std::int32_t units = cp >= 0x10000 ? 2 : 1;
    if (written + units > capacity - 1) break;
    if (units == 2) {
      // U+1F600 leaves 0xF600 here, which gives the pair 0xD83D, 0xDE00.
      cp -= 0x10000;
      out[written++] = static_cast<char16_t>(0xD800 | (cp >> 10));
      out[written++] = static_cast<char16_t>(0xDC00 | (cp & 0x3FF));
    } else {
      out[written++] = static_cast<char16_t>(cp);
    }
    p += length;
    ++characters;
  }
  return characters;
}

void TextString_c::FromWide(const char16_t* units, std::int32_t count) {
  if (count < 0) count = 0;
  // A unit needs at most three bytes and a pair four, so this is ample; the zeros left over
  // terminate the text.
  std::vector<char> buffer(4 * static_cast<std::size_t>(count) + 4, 0);
  char* out = buffer.data();
  for (std::int32_t i = 0; i < count; ++i) {
    std::uint32_t cp = units[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    }
    if (cp < 0x80) {
      *out++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
      *out++ = static_cast<char>(0xC0 | (cp >> 6));
      *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      *out++ = static_cast<char>(0xE0 | (cp >> 12));
      *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      *out++ = static_cast<char>(0xF0 | (cp >> 18));
      *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  Assign(buffer.data());
  UpdateCharCount();
}

}  // namespace qvl
