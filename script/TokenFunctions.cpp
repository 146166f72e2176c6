/*
 * Finds a numbered piece by stepping from separator to separator, and counts pieces with a
 * separate scan. The console functions at the end bind both to one fixed separator: star, slash or
 * dot. Pieces are numbered from 0, so a count of 3 means indexes 0 to 2.
 */
#include "script/TokenFunctions.h"

#include <cstring>

#include "platform/script/Console.h"
#include "script/ConsoleRegistration.h"

namespace Con {

const char* extractToken(const char* text, const char* index, const char* separators) {
  if (!text || !separators) return "";
  // A negative index becomes a huge count, so the loop runs out of text and the result is empty.
  uint32_t count = static_cast<uint32_t>(toInt(index));
  // Every pass moves past at least one separator, so the loop ends with the text.
  for (uint32_t i = 0; i < count; ++i) {
    if (*text == '\0') return "";
    std::size_t run = std::strcspn(text, separators);
    if (text[run] == '\0') return "";
    // For "a*b*c" and index 2 this steps over "a*" and then "b*", leaving "c".
    text += run + 1;
  }
  std::size_t run = std::strcspn(text, separators);
  if (run == 0) return "";
  return copyToReturnBuffer(std::string_view(text, run));
}

int32_t countTokens(const char* text, const char* separators) {
  if (!text || !*text || !separators) return 0;
  int32_t count = 0;
  const char* last = text;
  for (const char* c = text; *c; ++c) {
    if (std::strchr(separators, *c)) ++count;
    last = c;
  }
  // A closing separator opens no further piece: "a*b" and "a*b*" both count 2.
  if (!std::strchr(separators, *last)) ++count;
  return count;
}

}  // namespace Con

CONSOLE_FILE(Con::registerTokenFunctions);

CONSOLE_FUNCTION(getStar, const char*, 3, 3, "getStar(text, index)") {
  return Con::extractToken(argv[1], argv[2], "*");
}
CONSOLE_FUNCTION(getStarCount, int32_t, 2, 2, "getStarCount(text)") {
  return Con::countTokens(argv[1], "*");
}
CONSOLE_FUNCTION(getPathPart, const char*, 3, 3, "getStar(text, index)") {
  return Con::extractToken(argv[1], argv[2], "/");
}
CONSOLE_FUNCTION(getPathCount, int32_t, 2, 2, "getStarCount(text)") {
  return Con::countTokens(argv[1], "/");
}
CONSOLE_FUNCTION(getDotPart, const char*, 3, 3, "getStar(text, index)") {
  return Con::extractToken(argv[1], argv[2], ".");
}
CONSOLE_FUNCTION(getDotCount, int32_t, 2, 2, "getStarCount(text)") {
  return Con::countTokens(argv[1], ".");
}
// Automated-test hook of the original tools; it has no effect in this program.
CONSOLE_FUNCTION(AUTOTEST, void, 3, 0, "AUTOTEST(channel, text [, ... ])") {}
