/*
 * Finds tokens in place and, in splitString, copies them into a list. The cursor rests where the
 * last token ended, and the next call starts by stepping over the delimiter there.
 */
#include "engine/core/string/Tokenizer.h"

#include <cstring>

namespace qvl {
namespace {

bool isDelimiter(char c, const char* delimiters) {
  // strchr also matches the terminator of the set, so 0 is ruled out first.
  return c != 0 && std::strchr(delimiters, c) != nullptr;
}

}  // namespace

const char* nextToken(const char* text, std::int32_t length, const char* delimiters,
                      const char*& cursor, bool skipRuns) {
  const char* end = text + length;
  const char* at = cursor ? cursor : text;
  if (at < text || at >= end || *at == 0) return nullptr;
  if (skipRuns) {
    while (at < end && isDelimiter(*at, delimiters)) ++at;
  } else if (isDelimiter(*at, delimiters)) {
    ++at;
  }
  // A delimiter that ends the text opens no empty token: "a," gives just "a".
  if (at >= end) return nullptr;
  const char* start = at;
  while (at < end && *at != 0 && !isDelimiter(*at, delimiters)) ++at;
  cursor = at;
  return start;
}

std::int32_t splitString(const String_c& text, const char* delimiters, Vector_c<String_c>& out,
                         bool skipRuns) {
  out.RemoveAll();
  const char* cursor = nullptr;
  while (const char* start = nextToken(text.Data(), text.Length(), delimiters, cursor, skipRuns)) {
    std::int32_t n = static_cast<std::int32_t>(cursor - start);
    out.PushBack(n == 0 ? String_c() : String_c(start, n));
  }
  return out.Count();
}

}  // namespace qvl
