/*
 * Searches names of growing length, splitting each into a front and a back half that meet at one
 * hash state. Halves are handled as numbers whose order is ASCII order, so comparing numbers picks
 * the first name. The hash step being undone is a multiply by the prime, then an xor with the
 * letter.
 */
#include "tools/vorsk-hash/NamePreimage.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/string/NameHash.h"

namespace {

// Has to stay in ASCII order, or a lower index would no longer mean an earlier name.
constexpr char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
constexpr std::uint32_t kLetters = sizeof kAlphabet - 1;

std::uint32_t primeInverse() {
  std::uint32_t inverse = qvl::kFnv1Prime;
  // An odd number is its own inverse modulo 8, so three bits are right at the start and each round
  // doubles them: 6, 12, 24, 48.
  for (int i = 0; i < 5; ++i) inverse *= 2u - qvl::kFnv1Prime * inverse;
  return inverse;
}

// The string of length letters that is number index in ASCII order.
std::string stringAt(std::uint64_t index, unsigned length) {
  // Filled from the last letter backward: index 64 at length 2 gives "11".
  std::string s(length, kAlphabet[0]);
  for (unsigned i = length; i-- > 0;) {
    s[i] = kAlphabet[index % kLetters];
    index /= kLetters;
  }
  return s;
}

std::uint64_t power(unsigned length) {
  std::uint64_t n = 1;
  for (unsigned i = 0; i < length; ++i) n *= kLetters;
  return n;
}

}  // namespace

std::optional<std::string> findNamePreimage(std::uint32_t hash, const std::string& prefix,
                                            unsigned maxLength) {
  const std::uint32_t start = qvl::hashString(prefix.c_str());
  if (start == hash) return prefix;
  const std::uint32_t inverse = primeInverse();
  for (unsigned length = 1; length <= maxLength; ++length) {
    const unsigned front = length / 2;
    const unsigned back = length - front;
    // Forward states of every first half, sorted by state, then by the
    // half's order so the first of equal states comes first.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> forward(power(front));
    for (std::uint64_t i = 0; i < forward.size(); ++i) {
      const std::string half = stringAt(i, front);
      // The cast holds while a front half has at most five letters, as 63^5 is below 2^32 and 63^6
      // is not.
      forward[i] = {qvl::hashFnv1(half.data(), front, start), static_cast<std::uint32_t>(i)};
    }
    std::sort(forward.begin(), forward.end());
    std::optional<std::pair<std::uint32_t, std::uint64_t>> best;
    const std::uint64_t backs = power(back);
    for (std::uint64_t j = 0; j < backs; ++j) {
      const std::string half = stringAt(j, back);
      std::uint32_t state = hash;
      for (unsigned k = back; k-- > 0;) {
        state = (state ^ static_cast<unsigned char>(half[k])) * inverse;
      }
      const auto it = std::lower_bound(forward.begin(), forward.end(),
                                       std::make_pair(state, std::uint32_t{0}));
      if (it == forward.end() || it->first != state) continue;
      const std::pair<std::uint32_t, std::uint64_t> candidate{it->second, j};
      // A match does not end the loop, since a later back half can pair with an earlier front
      // half, which counts first.
      if (!best || candidate < *best) best = candidate;
    }
    if (best) return prefix + stringAt(best->first, front) + stringAt(best->second, back);
  }
  return std::nullopt;
}
