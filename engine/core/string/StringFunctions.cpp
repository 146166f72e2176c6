/*
 * Wraps and extends the C text functions with bounded copying, ASCII case-insensitive comparison,
 * number conversion and formatting. Functions that take a buffer size count the terminator in it.
 * The formatting functions funnel into formatStringV, whose return value is the length really
 * stored, so callers can add it to a running length.
 */
#include "engine/core/string/StringFunctions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/os/DebugLog.h"

namespace qvl {
namespace {

int lowerAscii(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

}  // namespace

int stringLength(const char* text) {
  return static_cast<int>(std::strlen(text));
}

int stringCompare(const char* a, const char* b) {
  // Bytes are compared unsigned, so those above 127 sort after ASCII whether or not char is
  // signed.
  const unsigned char* p = reinterpret_cast<const unsigned char*>(a);
  const unsigned char* q = reinterpret_cast<const unsigned char*>(b);
  while (*p && *p == *q) ++p, ++q;
  if (*p == *q) return 0;
  return *p < *q ? -1 : 1;
}

int stringCompareNoCase(const char* a, const char* b) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(a);
  const unsigned char* q = reinterpret_cast<const unsigned char*>(b);
  for (;; ++p, ++q) {
    int d = lowerAscii(*p) - lowerAscii(*q);
    // Equal bytes that are both 0 end the texts together. Otherwise the result is the difference
    // of the lowered bytes, so only its sign has meaning.
    if (d != 0 || *p == 0) return d;
  }
}

int stringCompareNoCaseN(const char* a, const char* b, int n) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(a);
  const unsigned char* q = reinterpret_cast<const unsigned char*>(b);
  for (int i = 0; i < n; ++i, ++p, ++q) {
    int d = lowerAscii(*p) - lowerAscii(*q);
    if (d != 0 || *p == 0) return d;
  }
  return 0;
}

const char* stringFind(const char* text, const char* pattern) {
  return std::strstr(text, pattern);
}

const char* stringFindChar(const char* text, char c) {
  return std::strchr(text, c);
}

const char* stringFindLastChar(const char* text, char c) {
  return std::strrchr(text, c);
}

void stringCopy(char* destination, int size, const char* source) {
  if (size <= 0) return;
  int n = 0;
  // Cuts to size - 1 characters: "abcdef" into 4 bytes gives "abc".
  while (n < size - 1 && source[n]) {
    destination[n] = source[n];
    ++n;
  }
  destination[n] = 0;
}

void stringConcat(char* destination, int size, const char* source) {
  if (size <= 0) return;
  int used = 0;
  while (used < size - 1 && destination[used]) ++used;
  // A destination that is full, or has no terminator within size, gets one in its last byte and
  // nothing is appended.
  if (used >= size - 1) {
    destination[size - 1] = 0;
    return;
  }
  stringCopy(destination + used, size - used, source);
}

// The caller owns the copy and must release it with delete[].
char* stringDuplicate(const char* text) {
  std::size_t n = std::strlen(text) + 1;
  char* copy = new char[n];
  std::memcpy(copy, text, n);
  return copy;
}

int stringToInt(const char* text) {
  return std::atoi(text);
}

std::int64_t stringToInt64(const char* text) {
  return std::atoll(text);
}

bool intToString(int value, char* destination, int size, int radix) {
  if (size <= 0) return false;
  // Set early, so a bad radix or a buffer that is too small leaves an empty text.
  destination[0] = 0;
  if (radix < 2 || radix > 36) return false;
  char digits[40];
  int n = 0;
  // Only radix 10 shows a sign; -1 in radix 16 gives "ffffffff".
  bool negative = radix == 10 && value < 0;
  // Negating as unsigned also works for the smallest int, whose positive value doesn't fit in int.
  std::uint32_t rest =
      negative ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  do {
    digits[n++] = "0123456789abcdefghijklmnopqrstuvwxyz"[rest % radix];
    rest /= radix;
  } while (rest != 0);
  if (negative) digits[n++] = '-';
  if (n >= size) return false;
  // Digits were produced lowest first, so they are copied in reverse.
  for (int i = 0; i < n; ++i) destination[i] = digits[n - 1 - i];
  destination[n] = 0;
  return true;
}

int formatString(char* destination, int size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int written = formatStringV(destination, size, format, args);
  va_end(args);
  return written;
}

int formatStringV(char* destination, int size, const char* format, va_list args) {
  if (size <= 0) return 0;
  int wanted = std::vsnprintf(destination, static_cast<std::size_t>(size), format, args);
  if (wanted < 0) {
    destination[0] = 0;
    return 0;
  }
  // vsnprintf returns the length it wanted, not what it stored: 12345 into 4 bytes stores "123"
  // and this returns 3.
  return wanted < size ? wanted : size - 1;
}

int measureFormat(const char* format, va_list args) {
  va_list copy;
  // Measuring consumes a va_list, so a copy is used and the caller can still format with args.
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  return n < 0 ? 0 : n;
}

int scanString(const char* text, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int n = std::vsscanf(text, format, args);
  va_end(args);
  return n;
}

void debugPrintV(const char* format, va_list args) {
  char buffer[4096];
  // Messages are cut at 4095 characters.
  formatStringV(buffer, sizeof buffer, format, args);
  os::debugLog(buffer);
}

bool isHexDigit(char c) {
  return hexDigitValue(c) != 255;
}

std::uint8_t hexDigitValue(char c) {
  if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
  // No digit has this value, so isHexDigit uses it as its test.
  return 255;
}

}  // namespace qvl
