// Stream ciphers of the TCP objects' traffic, and the MD5 digest their keys
// are derived with.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <nettle/arcfour.h>

class StreamCipher {
 public:
  virtual ~StreamCipher() = default;
  // Both work in place.
  virtual void Encrypt(uint8_t* bytes, size_t length) = 0;
  virtual void Decrypt(uint8_t* bytes, size_t length) = 0;
};

// RC4 with the first dropCount key-stream bytes thrown away.
class RC4StreamCipher : public StreamCipher {
 public:
  RC4StreamCipher(const uint8_t* key, size_t keyLength, size_t dropCount);
  void Encrypt(uint8_t* bytes, size_t length) override;
  void Decrypt(uint8_t* bytes, size_t length) override { Encrypt(bytes, length); }

 private:
  arcfour_ctx m_context;
};

namespace StreamCiphers {

// The only cipher id: RC4-drop[3072] keyed by MD5(salt + key + salt).
constexpr int32_t kRC4Md5 = 4;
// The console variable holding the salt both ends share, and its default.
constexpr const char* kSaltVariable = "$pref::Net::cipherSalt";
constexpr const char* kDefaultSalt = "Qv7rK2sL9mX4tB8nW3pZ";

// The cipher of that id keyed from the key text; null for any other id.
std::unique_ptr<StreamCipher> create(int32_t cipherId, std::string_view key);

}  // namespace StreamCiphers

// The MD5 digest (RFC 1321) of the bytes.
std::array<uint8_t, 16> md5Digest(const void* bytes, size_t length);
// The digest as 32 upper-case hexadecimal digits.
std::string md5HexUpper(std::string_view text);
