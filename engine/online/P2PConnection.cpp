/*
 * Authenticates the datagrams of one peer link and rejects repeated ones. A sealed datagram is the
 * messages in plain form, then a counter, then an HMAC-SHA256 tag over the sender's id, the
 * counter and the messages. Sealing advances the send counter, while opening checks the tag first
 * and then a sliding window of received counters. The key must be set before either is used, and
 * clearing the link resets the key state and both directions' counters.
 */
#include "engine/online/P2PConnection.h"

#include <nettle/hmac.h>
#include <nettle/memops.h>

#include <cstring>

namespace qvl {

namespace {

void tagOf(const hmac_sha256_ctx& keyed, std::uint64_t sender, const std::uint8_t counter[4],
           const std::uint8_t* messages, std::size_t size, std::uint8_t* tag) {
  std::uint8_t id[8];
  for (int i = 0; i < 8; ++i) id[i] = static_cast<std::uint8_t>(sender >> (8 * i));
  // Works on a copy, so the keyed state stays unchanged and serves the next datagram without
  // setting the key again.
  hmac_sha256_ctx ctx = keyed;
  hmac_sha256_update(&ctx, sizeof id, id);
  hmac_sha256_update(&ctx, 4, counter);
  hmac_sha256_update(&ctx, size, messages);
  hmac_sha256_digest(&ctx, P2PConnectionImpl_c::kTagSize, tag);
}

std::size_t seal(const hmac_sha256_ctx& keyed, std::uint64_t sender, std::uint32_t counter,
                 const std::uint8_t* messages, std::size_t size, std::uint8_t* out) {
  // Sealing in place is allowed, and memmove also copes with partly overlapping buffers. The
  // output needs room for size plus kTrailerSize bytes.
  if (out != messages) std::memmove(out, messages, size);
  std::uint8_t* word = out + size;
  word[0] = static_cast<std::uint8_t>(counter >> 24);
  word[1] = static_cast<std::uint8_t>(counter >> 16);
  word[2] = static_cast<std::uint8_t>(counter >> 8);
  word[3] = static_cast<std::uint8_t>(counter);
  tagOf(keyed, sender, word, out, size, word + P2PConnectionImpl_c::kCounterSize);
  return size + P2PConnectionImpl_c::kTrailerSize;
}

}  // namespace

std::vector<std::uint8_t> P2PConnectionImpl_c::SealDatagram(const std::uint8_t key[kKeySize],
                                                            std::uint64_t sender,
                                                            std::uint32_t counter,
                                                            const std::uint8_t* messages,
                                                            std::size_t size) {
  hmac_sha256_ctx keyed;
  hmac_sha256_set_key(&keyed, kKeySize, key);
  std::vector<std::uint8_t> datagram(size + kTrailerSize);
  seal(keyed, sender, counter, messages, size, datagram.data());
  return datagram;
}

std::size_t P2PConnectionImpl_c::Seal(std::uint64_t localId, const std::uint8_t* messages,
                                      std::size_t size, std::uint8_t* out) {
  // The increment comes first, so a cleared link sends 1 as its first counter; Open rejects 0.
  return seal(m_keyed, localId, ++m_sendCounter, messages, size, out);
}

std::size_t P2PConnectionImpl_c::Open(const std::uint8_t* datagram, std::size_t size) {
  if (size < kTrailerSize) return 0;
  const std::size_t messages = size - kTrailerSize;
  const std::uint8_t* word = datagram + messages;
  std::uint8_t expected[kTagSize];
  // The tag is computed with the peer's id as sender, so a datagram sealed under a different id
  // does not match. A peer without a Steam id is checked as sender 0.
  tagOf(m_keyed, m_peer.GetSteamId().value_or(0), word, datagram, messages, expected);
  // The comparison takes the same time wherever the tags differ. Failing here leaves the replay
  // window untouched.
  if (!memeql_sec(expected, word + kCounterSize, kTagSize)) return 0;
  const std::uint32_t counter = static_cast<std::uint32_t>(word[0]) << 24 |
                                static_cast<std::uint32_t>(word[1]) << 16 |
                                static_cast<std::uint32_t>(word[2]) << 8 | word[3];
  if (counter == 0) return 0;
  if (counter > m_highestCounter) {
    const std::uint32_t shift = counter - m_highestCounter;
    // Bit n stands for the counter n below the highest. Going from 10 to 13 shifts by 3, so 10
    // moves to bit 3 and 13 takes bit 0; a jump of kReplayWindow or more forgets the old bits.
    m_seenCounters = shift >= kReplayWindow ? 0 : m_seenCounters << shift;
    m_seenCounters |= 1;
    m_highestCounter = counter;
    return messages;
  }
  const std::uint32_t behind = m_highestCounter - counter;
  // Late datagrams are accepted once: with 13 as the highest, a first 11 finds bit 2 clear and
  // sets it, and a second 11 returns 0.
  if (behind >= kReplayWindow || (m_seenCounters >> behind & 1)) return 0;
  m_seenCounters |= std::uint64_t{1} << behind;
  return messages;
}

void P2PConnectionImpl_c::SetKey(const std::uint8_t key[kKeySize]) {
  // Only the key changes here; the counters and the window carry on unless ClearLink resets them.
  hmac_sha256_set_key(&m_keyed, kKeySize, key);
}

void P2PConnectionImpl_c::ClearLink() {
  std::memset(&m_keyed, 0, sizeof m_keyed);
  m_sendCounter = m_highestCounter = 0;
  m_seenCounters = 0;
}

}  // namespace qvl
