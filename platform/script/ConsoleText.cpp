/*
 * Converts between script texts and C++ values and finds room for the texts it hands out. The
 * integer and float writers and copyToReturnBuffer take their blocks from allocateReturnBuffer,
 * which draws on one thread-local ring, so a caller frees nothing and a later result may overwrite
 * an earlier one. matchPattern stands apart and keeps no state.
 */
#include "platform/script/ConsoleText.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/script/AsciiCase.h"
#include "platform/script/StringTable.h"

namespace Con {

namespace {

// The return buffer: a ring of result blocks. A block never straddles the end.
constexpr std::size_t kRingSize = 512 * 1024;

struct ReturnRing {
  std::unique_ptr<char[]> ring{new char[kRingSize]};
  std::size_t next = 0;
  // Results bigger than a quarter of the ring, the last few of them.
  std::unique_ptr<char[]> large[4];
  std::size_t nextLarge = 0;
};

ReturnRing& returnRing() {
  static thread_local ReturnRing ring;
  return ring;
}

}  // namespace

int32_t toInt(const char* text) {
  if (!text) return 0;
  errno = 0;
  long long value = std::strtoll(text, nullptr, 10);
  // strtoll itself stops at the 64-bit limits, so this test and the next also catch longer
  // numbers: "3000000000" gives 2147483647.
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

float toFloat(const char* text) {
  if (!text) return 0.0f;
  return static_cast<float>(std::strtod(text, nullptr));
}

bool toBool(const char* text) {
  if (!text) return false;
  if (StringTable::equalNoCase(text, "true")) return true;
  return toFloat(text) != 0.0f;
}

const char* getIntArg(int32_t value) {
  char* out = allocateReturnBuffer(16);
  std::snprintf(out, 16, "%d", value);
  return out;
}

const char* getFloatArg(double value) {
  char* out = allocateReturnBuffer(32);
  std::snprintf(out, 32, "%g", value);
  return out;
}

const char* getBoolArg(bool value) {
  return value ? "1" : "0";
}

char* allocateReturnBuffer(std::size_t size) {
  ReturnRing& ring = returnRing();
  if (size == 0) size = 1;
  if (size > kRingSize / 4) {
    std::unique_ptr<char[]>& slot = ring.large[ring.nextLarge];
    ring.nextLarge = (ring.nextLarge + 1) % 4;
    slot.reset(new char[size]);
    slot[0] = '\0';
    return slot.get();
  }
  // Rounding up to a multiple of 8 keeps the blocks aligned: 13 bytes take 16.
  size = (size + 7) & ~std::size_t(7);
  // A block that would cross the end starts again at 0, over the oldest results. It fits there,
  // being at most a quarter of the ring.
  if (ring.next + size > kRingSize) ring.next = 0;
  char* out = ring.ring.get() + ring.next;
  ring.next += size;
  out[0] = '\0';
  return out;
}

const char* copyToReturnBuffer(std::string_view text) {
  char* out = allocateReturnBuffer(text.size() + 1);
  // An empty view may hold a null pointer, which memmove must not be given.
  if (!text.empty()) std::memmove(out, text.data(), text.size());
  out[text.size()] = '\0';
  return out;
}

bool matchPattern(std::string_view pattern, std::string_view text) {
  // Iterative match with backtracking to the last '*': linear in practice, no recursion.
  std::size_t p = 0, t = 0, starP = std::string_view::npos, starT = 0;
  while (t < text.size()) {
    if (p < pattern.size() &&
        (pattern[p] == '?' || lowerAscii(pattern[p]) == lowerAscii(text[t]))) {
      ++p;
      ++t;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starT = t;
    } else if (starP != std::string_view::npos) {
      // Lets the last '*' take one more character and tries the rest of the pattern again. With
      // "a*c" on "abcc", '*' takes "b", then "bc", and the last 'c' matches.
      p = starP + 1;
      t = ++starT;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace Con
