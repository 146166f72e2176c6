#include "engine/core/string/Escape.h"

#include <cstring>

#include "engine/core/string/StringFunctions.h"
#include "engine/core/string/Utf8.h"

namespace qvl {
namespace {

const char* simpleEscape(unsigned char c) {
  switch (c) {
    case 0x00:
      return "\\0";
    case 0x08:
      return "\\b";
    case 0x09:
      return "\\t";
    case 0x0A:
      return "\\n";
    case 0x0C:
      return "\\f";
    case 0x0D:
      return "\\r";
    case '"':
      return "\\\"";
    case '\\':
      return "\\\\";
    default:
      return nullptr;
  }
}

}  // namespace

std::int32_t escapeString(String_c& out, const char* text, const char* textEnd, bool utf8) {
  if (!textEnd) textEnd = text + std::strlen(text);
  out.Reserve(out.Length() + static_cast<std::int32_t>(textEnd - text));
  const char* p = text;
  while (p < textEnd) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (const char* escape = simpleEscape(c)) {
      out.Append(escape);
      ++p;
    } else if (c < 0x20 || c >= 0x80) {
      std::uint16_t value;
      if (utf8) {
        value = utf8Decode(p, textEnd);
      } else {
        // Sign extension fills the upper byte with ones from 0x80 up; unescapeString without utf8
        // keeps just the low byte, which restores the original.
        value = static_cast<std::uint16_t>(static_cast<std::int16_t>(static_cast<signed char>(c)));
        ++p;
      }
      out.AppendFormat("\\u%04x", static_cast<unsigned>(value));
    } else {
      out.AppendChar(static_cast<char>(c));
      ++p;
    }
  }
  return out.Length();
}

std::int32_t unescapeString(char* destination, std::int32_t size, const char* text,
                            const char* textEnd, bool utf8) {
  if (size <= 0) return 0;
  if (!textEnd) textEnd = text + std::strlen(text);
  char* out = destination;
  // One byte stays reserved for the terminator, so size 1 yields an empty text and returns 1.
  char* outEnd = destination + size - 1;
  const char* p = text;
  while (p < textEnd && out < outEnd) {
    if (*p != '\\') {
      *out++ = *p++;
      continue;
    }
    if (textEnd - p < 2) break;
    char kind = p[1];
    if (kind == 'u') {
      if (textEnd - p < 6) break;
      std::uint32_t value = 0;
      bool valid = true;
      for (int i = 2; i < 6; ++i) {
        std::uint8_t digit = hexDigitValue(p[i]);
        if (digit == 255) valid = false;
        // For 00e9 value runs 0, 0, 0xE, 0xE9.
        value = (value << 4) | digit;
      }
      if (!valid) break;
      if (utf8) {
        utf8Encode(static_cast<std::uint16_t>(value), out, outEnd);
      } else {
        *out++ = static_cast<char>(value & 0xFF);
      }
      p += 6;
      continue;
    }
    switch (kind) {
      case '0':
        *out++ = 0x00;
        break;
      case 'b':
        *out++ = 0x08;
        break;
      case 'f':
        *out++ = 0x0C;
        break;
      case 'n':
        *out++ = 0x0A;
        break;
      case 'r':
        *out++ = 0x0D;
        break;
      case 't':
        *out++ = 0x09;
        break;
      // Covers the quote and the backslash; an unknown escape likewise loses its backslash, so \q
      // gives q.
      default:
        *out++ = kind;
        break;
    }
    p += 2;
  }
  *out = 0;
  return static_cast<std::int32_t>(out - destination) + 1;
}

}  // namespace qvl
