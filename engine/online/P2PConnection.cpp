#include "engine/online/P2PConnection.h"

#include <nettle/hmac.h>
#include <nettle/memops.h>

#include <cstring>

namespace qvl {

namespace {

void tagOf(const std::uint8_t* key, std::uint64_t sender, const std::uint8_t counter[4],
           const std::uint8_t* messages, std::size_t size, std::uint8_t* tag) {
  std::uint8_t id[8];
  for (int i = 0; i < 8; ++i) id[i] = static_cast<std::uint8_t>(sender >> (8 * i));
  hmac_sha256_ctx ctx;
  hmac_sha256_set_key(&ctx, P2PConnectionImpl_c::kKeySize, key);
  hmac_sha256_update(&ctx, sizeof id, id);
  hmac_sha256_update(&ctx, 4, counter);
  hmac_sha256_update(&ctx, size, messages);
  hmac_sha256_digest(&ctx, P2PConnectionImpl_c::kTagSize, tag);
}

}  // namespace

std::vector<std::uint8_t> P2PConnectionImpl_c::SealDatagram(const std::uint8_t key[kKeySize],
                                                            std::uint64_t sender,
                                                            std::uint32_t counter,
                                                            const std::uint8_t* messages,
                                                            std::size_t size) {
  std::vector<std::uint8_t> datagram(messages, messages + size);
  const std::uint8_t word[4] = {static_cast<std::uint8_t>(counter >> 24),
                                static_cast<std::uint8_t>(counter >> 16),
                                static_cast<std::uint8_t>(counter >> 8),
                                static_cast<std::uint8_t>(counter)};
  datagram.insert(datagram.end(), word, word + 4);
  std::uint8_t tag[kTagSize];
  tagOf(key, sender, word, messages, size, tag);
  datagram.insert(datagram.end(), tag, tag + kTagSize);
  return datagram;
}

std::vector<std::uint8_t> P2PConnectionImpl_c::Seal(std::uint64_t localId,
                                                    const std::uint8_t* messages,
                                                    std::size_t size) {
  return SealDatagram(m_key, localId, ++m_sendCounter, messages, size);
}

std::size_t P2PConnectionImpl_c::Open(const std::uint8_t* datagram, std::size_t size) {
  if (size < kTrailerSize) return 0;
  const std::size_t messages = size - kTrailerSize;
  const std::uint8_t* word = datagram + messages;
  std::uint8_t expected[kTagSize];
  tagOf(m_key, m_peer.GetSteamId().value_or(0), word, datagram, messages, expected);
  if (!memeql_sec(expected, word + kCounterSize, kTagSize)) return 0;
  const std::uint32_t counter = static_cast<std::uint32_t>(word[0]) << 24 |
                                static_cast<std::uint32_t>(word[1]) << 16 |
                                static_cast<std::uint32_t>(word[2]) << 8 | word[3];
  if (counter == 0) return 0;
  if (counter > m_highestCounter) {
    const std::uint32_t shift = counter - m_highestCounter;
    m_seenCounters = shift >= kReplayWindow ? 0 : m_seenCounters << shift;
    m_seenCounters |= 1;
    m_highestCounter = counter;
    return messages;
  }
  const std::uint32_t behind = m_highestCounter - counter;
  if (behind >= kReplayWindow || (m_seenCounters >> behind & 1)) return 0;
  m_seenCounters |= std::uint64_t{1} << behind;
  return messages;
}

void P2PConnectionImpl_c::SetKey(const std::uint8_t key[kKeySize]) {
  std::memcpy(m_key, key, kKeySize);
}

void P2PConnectionImpl_c::ClearLink() {
  std::memset(m_key, 0, sizeof m_key);
  m_sendCounter = m_highestCounter = 0;
  m_seenCounters = 0;
}

}  // namespace qvl
