// qvl::P2PMessage_s: one typed message of a peer link, a 12-byte header
// (type, whole length and sequence, sent big-endian; the delivery mode) and
// its payload; qvl::P2PMessageCopy_c is a counted copy of one, as queues keep
// them.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/memory/RefCounted.h"

namespace qvl {

struct P2PMessage_s {
  static constexpr std::uint8_t kImmediate = 0;
  static constexpr std::uint8_t kQueued = 1;
  static constexpr std::uint8_t kSequenced = 2;
  static constexpr std::uint16_t kHeaderSize = 12;
  // The most one datagram carries.
  static constexpr std::uint16_t kMaxLength = 1099;
  // "NetworkPing".
  static constexpr std::uint32_t kPingType = 0xDF7F7ED9u;

  std::uint32_t type = 0;
  // The whole message, header included.
  std::uint16_t length = kHeaderSize;
  std::uint16_t sequence = 0;
  std::uint8_t mode = kImmediate;
  std::uint8_t zero[3] = {};

  const std::uint8_t* Payload() const { return reinterpret_cast<const std::uint8_t*>(this + 1); }
};
static_assert(sizeof(P2PMessage_s) == P2PMessage_s::kHeaderSize, "the header is 12 bytes");

class P2PMessageCopy_c : public RefCounted_c {
 public:
  explicit P2PMessageCopy_c(const P2PMessage_s& message)
      : m_bytes(message.length) {
    std::memcpy(m_bytes.data(), &message, message.length);
  }
  P2PMessage_s* Message() { return reinterpret_cast<P2PMessage_s*>(m_bytes.data()); }

 private:
  std::vector<std::uint8_t> m_bytes;
};

// A message built in a buffer of its own: header and payload.
class P2PMessageBuffer_c {
 public:
  P2PMessageBuffer_c(std::uint32_t type, std::uint8_t mode, const void* payload,
                     std::uint16_t size)
      : m_bytes(sizeof(P2PMessage_s) + size) {
    P2PMessage_s header;
    header.type = type;
    header.length = static_cast<std::uint16_t>(m_bytes.size());
    header.mode = mode;
    std::memcpy(m_bytes.data(), &header, sizeof header);
    if (size) std::memcpy(m_bytes.data() + sizeof header, payload, size);
  }
  const P2PMessage_s& Message() const {
    return *reinterpret_cast<const P2PMessage_s*>(m_bytes.data());
  }

 private:
  std::vector<std::uint8_t> m_bytes;
};

}  // namespace qvl
