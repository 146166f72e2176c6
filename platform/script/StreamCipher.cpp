/*
 * Encrypts byte streams with RC4 and makes MD5 digests, in binary or as hexadecimal text. create
 * hashes the salt and the key text into the cipher key, and the constructor then moves the key
 * stream past its first bytes. Every byte processed advances the context, so both ends must handle
 * the same bytes in the same order.
 */
#include "platform/script/StreamCipher.h"

#include <nettle/md5.h>

#include <algorithm>

#include "platform/script/Console.h"
#include "platform/script/ConsoleRegistration.h"
#include "platform/script/ConsoleVariables.h"

RC4StreamCipher::RC4StreamCipher(const uint8_t* key, size_t keyLength, size_t dropCount) {
  // The key schedule reads at most 256 key bytes, and an empty key schedules
  // as a single zero byte does.
  static const uint8_t kZeroKey[1] = {0};
  if (keyLength == 0) {
    key = kZeroKey;
    keyLength = 1;
  }
  arcfour_set_key(&m_context, std::min<size_t>(keyLength, ARCFOUR_MAX_KEY_SIZE), key);
  uint8_t dropped[256] = {};
  // Only the advance of the context matters here, not what ends up in the buffer; 3072 bytes take
  // twelve passes of 256.
  while (dropCount > 0) {
    const size_t step = std::min(dropCount, sizeof dropped);
    arcfour_crypt(&m_context, step, dropped, dropped);
    dropCount -= step;
  }
}

void RC4StreamCipher::Encrypt(uint8_t* bytes, size_t length) {
  arcfour_crypt(&m_context, length, bytes, bytes);
}

namespace StreamCiphers {

namespace {
constexpr size_t kDroppedKeyBytes = 3072;
}  // namespace

std::unique_ptr<StreamCipher> create(int32_t cipherId, std::string_view key) {
  if (cipherId != kRC4Md5) return nullptr;
  // Read anew for each cipher, so a changed salt affects only ciphers created later.
  std::string salt = Con::getVariable(kSaltVariable);
  if (salt.empty()) salt = kDefaultSalt;
  std::string material = salt;
  material.append(key);
  material += salt;
  const std::array<uint8_t, 16> digest = md5Digest(material.data(), material.size());
  return std::make_unique<RC4StreamCipher>(digest.data(), digest.size(), kDroppedKeyBytes);
}

}  // namespace StreamCiphers

std::array<uint8_t, 16> md5Digest(const void* bytes, size_t length) {
  md5_ctx context;
  md5_init(&context);
  md5_update(&context, length, static_cast<const uint8_t*>(bytes));
  std::array<uint8_t, 16> digest;
  md5_digest(&context, digest.size(), digest.data());
  return digest;
}

std::string md5HexUpper(std::string_view text) {
  static const char kDigits[] = "0123456789ABCDEF";
  const std::array<uint8_t, 16> digest = md5Digest(text.data(), text.size());
  std::string out;
  for (uint8_t byte : digest) {
    // High half first: the byte 63 gives "3" and then "F".
    out += kDigits[byte >> 4];
    out += kDigits[byte & 15];
  }
  return out;
}

CONSOLE_FILE(Con::registerStreamCipher);

CONSOLE_FUNCTION(getStringMD5, const char*, 2, 2, "getStringMD5(string)") {
  // The string is a temporary that ends with this statement, so its text is copied out.
  return Con::copyToReturnBuffer(md5HexUpper(argv[1]));
}
