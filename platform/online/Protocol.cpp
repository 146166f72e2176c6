/*
 * Turns typed values into frames and back, and computes the login proof and the derived secrets.
 * On the way out a FrameWriter collects the payload behind a reserved header, and Finish fills in
 * the length. On the way in FrameReader gathers stream bytes until Next can cut out a whole frame,
 * whose payload a PayloadReader then walks. Integers are split and joined with shifts, low byte
 * first, so the byte order of the host does not matter.
 */
#include "platform/online/Protocol.h"

#include <nettle/hkdf.h>
#include <nettle/hmac.h>
#include <nettle/memops.h>

#include <cstring>

namespace online {

// The header's six bytes are reserved first, so values can be appended straight behind them. The
// type goes into bytes 4 and 5 now, while bytes 0 to 3 stay zero until Finish knows the length.
FrameWriter::FrameWriter(Message type) : m_bytes(kFrameHeaderSize, 0) {
  const auto value = static_cast<std::uint16_t>(type);
  m_bytes[4] = static_cast<std::uint8_t>(value);
  m_bytes[5] = static_cast<std::uint8_t>(value >> 8);
}

FrameWriter& FrameWriter::U8(std::uint8_t value) {
  m_bytes.push_back(value);
  return *this;
}

// Low byte first: 0x1234 is appended as 0x34, 0x12.
FrameWriter& FrameWriter::U16(std::uint16_t value) {
  for (int i = 0; i < 2; ++i) m_bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  return *this;
}

FrameWriter& FrameWriter::U32(std::uint32_t value) {
  for (int i = 0; i < 4; ++i) m_bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  return *this;
}

FrameWriter& FrameWriter::U64(std::uint64_t value) {
  for (int i = 0; i < 8; ++i) m_bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  return *this;
}

FrameWriter& FrameWriter::Bytes(const void* data, std::size_t size) {
  const auto* at = static_cast<const std::uint8_t*>(data);
  m_bytes.insert(m_bytes.end(), at, at + size);
  return *this;
}

// A longer text is cut rather than refused, so the length always matches the bytes that follow.
// The cut counts bytes and may split a UTF-8 character. A text of 65535 bytes takes 65537 with its
// length, over kFrameLimit, so Finish then returns an empty frame.
FrameWriter& FrameWriter::Text(std::string_view text) {
  const std::size_t size = std::min<std::size_t>(text.size(), 0xFFFF);
  U16(static_cast<std::uint16_t>(size));
  return Bytes(text.data(), size);
}

// Works on a copy, so the writer can be extended and finished again. The length leaves out the
// header: after a single U32, m_bytes holds 10 bytes and the length is written as 4, 0, 0, 0.
std::vector<std::uint8_t> FrameWriter::Finish() const {
  const std::size_t payload = m_bytes.size() - kFrameHeaderSize;
  if (payload > kFrameLimit) return {};
  std::vector<std::uint8_t> frame = m_bytes;
  for (int i = 0; i < 4; ++i) frame[static_cast<std::size_t>(i)] =
      static_cast<std::uint8_t>(payload >> (8 * i));
  return frame;
}

// The one bounds check behind every read. It compares the size with the bytes left before moving
// the pointer, so an oversized count cannot carry m_at past the end. A failure clears m_ok for
// good, which lets a caller make several reads and test Ok or Done once.
const std::uint8_t* PayloadReader::Take(std::size_t size) {
  if (!m_ok || size > m_left) {
    m_ok = false;
    return nullptr;
  }
  const std::uint8_t* at = m_at;
  m_at += size;
  m_left -= size;
  return at;
}

bool PayloadReader::U8(std::uint8_t& out) {
  const std::uint8_t* at = Take(1);
  if (at) out = *at;
  return at != nullptr;
}

bool PayloadReader::U16(std::uint16_t& out) {
  const std::uint8_t* at = Take(2);
  if (at) out = static_cast<std::uint16_t>(at[0] | at[1] << 8);
  return at != nullptr;
}

bool PayloadReader::U32(std::uint32_t& out) {
  const std::uint8_t* at = Take(4);
  if (!at) return false;
  out = 0;
  // The cast comes before the shift because a byte promotes to signed int, which a value of 0x80
  // or more would overflow when shifted by 24.
  for (int i = 0; i < 4; ++i) out |= static_cast<std::uint32_t>(at[i]) << (8 * i);
  return true;
}

bool PayloadReader::U64(std::uint64_t& out) {
  const std::uint8_t* at = Take(8);
  if (!at) return false;
  out = 0;
  for (int i = 0; i < 8; ++i) out |= static_cast<std::uint64_t>(at[i]) << (8 * i);
  return true;
}

bool PayloadReader::Bytes(void* out, std::size_t size) {
  const std::uint8_t* at = Take(size);
  // A zero size skips the copy, so out may then be null.
  if (at && size) std::memcpy(out, at, size);
  return at != nullptr;
}

// On failure out keeps its old value, though the two length bytes may already be consumed. Zero
// bytes inside the text are kept.
bool PayloadReader::Text(std::string& out) {
  std::uint16_t size = 0;
  if (!U16(size)) return false;
  const std::uint8_t* at = Take(size);
  if (!at) return false;
  out.assign(reinterpret_cast<const char*>(at), size);
  return true;
}

// Bytes already handed out stay in front of m_start until the whole buffer is consumed, which
// saves moving the remainder after each frame.
void FrameReader::Append(const std::uint8_t* data, std::size_t size) {
  if (m_start > 0 && m_start == m_buffer.size()) {
    m_buffer.clear();
    m_start = 0;
  }
  m_buffer.insert(m_buffer.end(), data, data + size);
}

// One Append can bring several frames or part of one, so call this until it stops returning Frame.
// The type and payload are written only with that result.
FrameReader::Result FrameReader::Next(std::uint16_t& type, std::vector<std::uint8_t>& payload) {
  if (Buffered() < kFrameHeaderSize) return Result::NeedMore;
  const std::uint8_t* at = m_buffer.data() + m_start;
  std::uint32_t length = 0;
  for (int i = 0; i < 4; ++i) length |= static_cast<std::uint32_t>(at[i]) << (8 * i);
  // Checked before waiting for the payload, so a huge length is not buffered for. Nothing is
  // consumed, so the next call answers Broken again.
  if (length > kFrameLimit) return Result::Broken;
  if (Buffered() < kFrameHeaderSize + length) return Result::NeedMore;
  type = static_cast<std::uint16_t>(at[4] | at[5] << 8);
  // Copied out before the buffer may be cleared below, since at points into it.
  payload.assign(at + kFrameHeaderSize, at + kFrameHeaderSize + length);
  m_start += kFrameHeaderSize + length;
  if (m_start == m_buffer.size()) {
    m_buffer.clear();
    m_start = 0;
  }
  return Result::Frame;
}

// Both ends must feed the nonce first and then the label, without a terminating zero, or their
// MACs differ. The label ties the MAC to this one use of the secret.
void loginMac(const Secret& secret, const std::uint8_t nonce[kLoginNonceSize],
              std::uint8_t mac[kMacSize]) {
  static constexpr std::string_view kLabel = "vorsk-online login";
  hmac_sha256_ctx ctx;
  hmac_sha256_set_key(&ctx, sizeof secret.bytes, secret.bytes);
  hmac_sha256_update(&ctx, kLoginNonceSize, nonce);
  hmac_sha256_update(&ctx, kLabel.size(), reinterpret_cast<const std::uint8_t*>(kLabel.data()));
  hmac_sha256_digest(&ctx, kMacSize, mac);
}

// Extracts a fixed-size key from the master key, then expands it with the label and the id. The
// same inputs always give the same secret, so changing the salt, the label or the byte order of
// the id changes every derived secret.
Secret deriveSecret(const std::uint8_t* master, std::size_t masterSize, std::string_view label,
                    std::uint64_t id) {
  static constexpr std::string_view kSalt = "vorsk-online";
  hmac_sha256_ctx ctx;
  hmac_sha256_set_key(&ctx, kSalt.size(), reinterpret_cast<const std::uint8_t*>(kSalt.data()));
  std::uint8_t prk[SHA256_DIGEST_SIZE];
  hkdf_extract(&ctx, reinterpret_cast<nettle_hash_update_func*>(&hmac_sha256_update),
               reinterpret_cast<nettle_hash_digest_func*>(&hmac_sha256_digest),
               SHA256_DIGEST_SIZE, masterSize, master, prk);
  std::string info(label);
  // The id always takes eight bytes, so different pairs of label and id cannot run together into
  // the same info.
  for (int i = 0; i < 8; ++i) info.push_back(static_cast<char>(id >> (8 * i)));
  // The context held the salt as its key for the extract step; the expand step needs it keyed with
  // the extracted key.
  hmac_sha256_set_key(&ctx, sizeof prk, prk);
  Secret secret;
  hkdf_expand(&ctx, reinterpret_cast<nettle_hash_update_func*>(&hmac_sha256_update),
              reinterpret_cast<nettle_hash_digest_func*>(&hmac_sha256_digest),
              SHA256_DIGEST_SIZE, info.size(), reinterpret_cast<const std::uint8_t*>(info.data()),
              sizeof secret.bytes, secret.bytes);
  return secret;
}

// Takes the same time wherever the MACs differ, unlike memcmp. Both pointers must have kMacSize
// readable bytes.
bool macsEqual(const std::uint8_t* a, const std::uint8_t* b) {
  return memeql_sec(a, b, kMacSize) != 0;
}

}  // namespace online
