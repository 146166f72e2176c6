/*
 * Copies each write into a fixed block until one does not fit, after which the stream takes no
 * more.
 */
#include "game/encounter/EncounterWriteStream.h"

#include <cstring>

EncounterWriteStream::EncounterWriteStream() : m_buffer(new std::uint8_t[kBlockSize]) {
  m_writable = true;
}

EncounterWriteStream::~EncounterWriteStream() = default;

std::int32_t EncounterWriteStream::Write(const void* bytes, std::int32_t count) {
  if (count <= 0 || !bytes) return 0;
  // Subtracting on the right avoids the integer overflow that m_length + count could cause.
  if (m_overflowed || count > kMaxContent - m_length) {
    m_overflowed = true;
    return 0;
  }
  std::memcpy(m_buffer.get() + m_length, bytes, static_cast<std::size_t>(count));
  m_length += count;
  return count;
}
