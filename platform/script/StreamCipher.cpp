#include "platform/script/StreamCipher.h"

#include <cstring>
#include <utility>

#include "platform/script/Console.h"
#include "platform/script/ConsoleVariables.h"

RC4StreamCipher::RC4StreamCipher(const uint8_t* key, size_t keyLength, size_t dropCount) {
  for (int i = 0; i < 256; ++i) m_state[i] = static_cast<uint8_t>(i);
  uint8_t j = 0;
  for (int i = 0; i < 256; ++i) {
    j = static_cast<uint8_t>(j + m_state[i] + (keyLength ? key[i % keyLength] : 0));
    std::swap(m_state[i], m_state[j]);
  }
  for (size_t n = 0; n < dropCount; ++n) nextKeyByte();
}

uint8_t RC4StreamCipher::nextKeyByte() {
  m_i = static_cast<uint8_t>(m_i + 1);
  m_j = static_cast<uint8_t>(m_j + m_state[m_i]);
  std::swap(m_state[m_i], m_state[m_j]);
  return m_state[static_cast<uint8_t>(m_state[m_i] + m_state[m_j])];
}

void RC4StreamCipher::Encrypt(uint8_t* bytes, size_t length) {
  for (size_t n = 0; n < length; ++n) bytes[n] ^= nextKeyByte();
}

namespace StreamCiphers {

namespace {
constexpr size_t kDroppedKeyBytes = 3072;
}  // namespace

std::unique_ptr<StreamCipher> create(int32_t cipherId, std::string_view key) {
  if (cipherId != kRC4Md5) return nullptr;
  std::string salt = Con::getVariable(kSaltVariable);
  if (salt.empty()) salt = kDefaultSalt;
  std::string material = salt;
  material.append(key);
  material += salt;
  const std::array<uint8_t, 16> digest = md5Digest(material.data(), material.size());
  return std::make_unique<RC4StreamCipher>(digest.data(), digest.size(), kDroppedKeyBytes);
}

}  // namespace StreamCiphers

// --- MD5 -------------------------------------------------------------------

namespace {

constexpr uint32_t kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

uint32_t rotateLeft(uint32_t x, uint32_t c) {
  return (x << c) | (x >> (32 - c));
}

void md5Block(uint32_t state[4], const uint8_t block[64]) {
  uint32_t m[16];
  for (int i = 0; i < 16; ++i)
    m[i] = static_cast<uint32_t>(block[i * 4]) | static_cast<uint32_t>(block[i * 4 + 1]) << 8 |
           static_cast<uint32_t>(block[i * 4 + 2]) << 16 |
           static_cast<uint32_t>(block[i * 4 + 3]) << 24;
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  for (uint32_t i = 0; i < 64; ++i) {
    uint32_t f;
    uint32_t g;
    if (i < 16) {
      f = (b & c) | (~b & d);
      g = i;
    } else if (i < 32) {
      f = (d & b) | (~d & c);
      g = (5 * i + 1) % 16;
    } else if (i < 48) {
      f = b ^ c ^ d;
      g = (3 * i + 5) % 16;
    } else {
      f = c ^ (b | ~d);
      g = (7 * i) % 16;
    }
    const uint32_t next = d;
    d = c;
    c = b;
    b = b + rotateLeft(a + f + kSine[i] + m[g], kShift[i]);
    a = next;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

}  // namespace

std::array<uint8_t, 16> md5Digest(const void* bytes, size_t length) {
  uint32_t state[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  const uint8_t* input = static_cast<const uint8_t*>(bytes);
  size_t full = length / 64;
  for (size_t i = 0; i < full; ++i) md5Block(state, input + i * 64);
  // The tail, a one bit, zeros and the bit length fill one or two blocks.
  uint8_t tail[128] = {};
  const size_t rest = length % 64;
  if (rest) std::memcpy(tail, input + full * 64, rest);
  tail[rest] = 0x80;
  const size_t tailLength = rest < 56 ? 64 : 128;
  const uint64_t bits = static_cast<uint64_t>(length) * 8;
  for (int i = 0; i < 8; ++i) tail[tailLength - 8 + i] = static_cast<uint8_t>(bits >> (8 * i));
  md5Block(state, tail);
  if (tailLength == 128) md5Block(state, tail + 64);
  std::array<uint8_t, 16> digest;
  for (int i = 0; i < 16; ++i) digest[i] = static_cast<uint8_t>(state[i / 4] >> (8 * (i % 4)));
  return digest;
}

std::string md5HexUpper(std::string_view text) {
  static const char kDigits[] = "0123456789ABCDEF";
  const std::array<uint8_t, 16> digest = md5Digest(text.data(), text.size());
  std::string out;
  for (uint8_t byte : digest) {
    out += kDigits[byte >> 4];
    out += kDigits[byte & 15];
  }
  return out;
}

CONSOLE_FUNCTION(getStringMD5, const char*, 2, 2, "getStringMD5(string)") {
  return Con::copyToReturnBuffer(md5HexUpper(argv[1]));
}
