// qvl::P2PConnection_c: a counted peer link, connecting (1), connected (2)
// or closed (3); qvl::P2PConnectionImpl_c its UDP form with the peer's
// endpoint, the send, sequenced and queued message queues, the sequence
// numbers and the link's authentication. Every datagram ends in a 32-bit
// counter and a 16-byte HMAC-SHA256 tag over the sender's id, the counter
// and the messages, under the link key the signalling gave; a datagram with
// a bad tag, or a counter already seen or more than 64 behind the highest,
// is dropped before any message is read.
#pragma once

#include <nettle/hmac.h>

#include <cstdint>
#include <vector>

#include "engine/core/memory/RefCounted.h"
#include "engine/core/string/NetworkUserId.h"
#include "engine/online/P2PMessage.h"

namespace qvl {

class P2PConnection_c : public RefCounted_c {
 public:
  static constexpr std::int32_t kConnecting = 1;
  static constexpr std::int32_t kConnected = 2;
  static constexpr std::int32_t kClosed = 3;

  std::int32_t m_state = kConnecting;
  NetworkUserId_s m_peer;
};

class P2PConnectionImpl_c : public P2PConnection_c {
 public:
  static constexpr std::size_t kKeySize = 32;
  static constexpr std::size_t kCounterSize = 4;
  static constexpr std::size_t kTagSize = 16;
  static constexpr std::size_t kTrailerSize = kCounterSize + kTagSize;
  static constexpr std::uint32_t kReplayWindow = 64;

  using Queue_t = std::vector<RefPtr_c<P2PMessageCopy_c>>;

  // The messages with the trailer that authenticates them as sent by sender.
  static std::vector<std::uint8_t> SealDatagram(const std::uint8_t key[kKeySize],
                                                std::uint64_t sender, std::uint32_t counter,
                                                const std::uint8_t* messages, std::size_t size);

  // Seals the messages with the next counter into out, which has room for
  // size + kTrailerSize bytes; the datagram's size.
  std::size_t Seal(std::uint64_t localId, const std::uint8_t* messages, std::size_t size,
                   std::uint8_t* out);
  // The size of the messages when the datagram is the peer's, its tag right
  // and its counter new (which it then records); 0 otherwise.
  std::size_t Open(const std::uint8_t* datagram, std::size_t size);
  void SetKey(const std::uint8_t key[kKeySize]);
  // Forgets the key and the counters: a new link starts afresh.
  void ClearLink();

  std::int32_t m_timedOut = 0;
  std::uint32_t m_lastPingSent = 0;
  std::uint32_t m_lastHeard = 0;
  // When the last datagram from the peer came, and how many pings it sent.
  std::uint32_t m_receivedAt = 0;
  std::uint32_t m_pingsHeard = 0;
  std::uint32_t m_address = 0;
  std::uint16_t m_port = 0;
  Queue_t m_sendQueue;
  Queue_t m_sequencedQueue;
  Queue_t m_queuedQueue;
  std::uint16_t m_nextSequence = 0;
  std::uint16_t m_highestSequence = 0;
  std::uint16_t m_lastDelivered = 0;

 private:
  // The HMAC keyed with the link key, copied for each datagram so the key
  // is hashed once a link rather than once a datagram.
  hmac_sha256_ctx m_keyed = {};
  std::uint32_t m_sendCounter = 0;
  std::uint32_t m_highestCounter = 0;
  // Bit i: counter m_highestCounter - i was accepted.
  std::uint64_t m_seenCounters = 0;
};

}  // namespace qvl
