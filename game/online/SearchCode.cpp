/*
 * Both directions run the same offset chain: encoding adds each digit to the offset to pick a
 * letter, and decoding subtracts the offset to recover the digit, then moves the offset on by the
 * same formula. The alphabet, weights and start offset must stay as they are, or codes already
 * handed out stop reading back.
 */
#include "game/online/SearchCode.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr char kAlphabet[] = "KXBQDRZGMTWHNCPVFJLSY";
constexpr int kBase = 21;
constexpr int kWeights[] = {7, 3, 11, 5, 13, 2, 17};
constexpr int kStartOffset = 5;
constexpr std::size_t kMinLetters = 5;
// 2147483647 takes eight letters; no longer code exists.
constexpr std::size_t kMaxLetters = 8;

}  // namespace

std::string encodeSearchCode(std::int32_t gameId) {
  std::string code;
  if (gameId < 0) return code;
  int offset = kStartOffset;
  for (std::size_t i = 0; i < kMinLetters || gameId != 0; ++i) {
    const int digit = gameId % kBase;
    code += kAlphabet[(offset + digit) % kBase];
    gameId /= kBase;
    // The last letter moves no offset, which keeps i within the seven weights when a code has
    // eight letters. Id 0 runs through offsets 5, 12, 15, 5, 10 and gives RNVRW.
    if (i + 1 < kMinLetters || gameId != 0) offset = (offset + (digit + 1) * kWeights[i]) % kBase;
  }
  return code;
}

std::int32_t decodeSearchCode(const char* text) {
  if (!text) return -1;
  // A plain game id typed in place of the code.
  if (const int typed = std::atoi(text); typed != 0) return typed;
  const std::size_t length = std::strlen(text);
  if (length < kMinLetters || length > kMaxLetters) return -1;
  int offset = kStartOffset;
  std::uint32_t weight = 1, result = 0;
  for (std::size_t i = 0; i < length; ++i) {
    const char* found = std::strchr(kAlphabet, text[i]);
    if (!found || text[i] == '\0') return -1;
    // The second remainder brings a negative difference back into 0 to 20: letter index 2 with
    // offset 5 gives 18.
    const int e = ((static_cast<int>(found - kAlphabet) - offset) % kBase + kBase) % kBase;
    result += static_cast<std::uint32_t>(e) * weight;
    weight *= kBase;
    if (i + 1 < length) offset = (offset + (e + 1) * kWeights[i]) % kBase;
  }
  return static_cast<std::int32_t>(result);
}
