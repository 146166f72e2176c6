/*
 * Serves reads from a block of memory through the stream interface. Read is ReadAt at the current
 * position followed by an advance, while ReadAt itself leaves the position alone.
 */
#include "engine/core/io/MemStream.h"

#include <cstring>

#include "engine/core/io/StreamRange.h"

namespace qvl {

MemStream_c::MemStream_c(const void* buffer, int32_t size, bool ownsBuffer)
    : m_buffer(static_cast<const uint8_t*>(buffer)),
      m_size(buffer != nullptr && size > 0 ? size : 0),
      m_ownsBuffer(ownsBuffer) {
  m_readable = m_buffer != nullptr;
  m_seekable = m_buffer != nullptr;
}

MemStream_c::~MemStream_c() {
  // An owned buffer must come from new uint8_t[], to match this delete[].
  if (m_ownsBuffer) delete[] m_buffer;
}

int64_t MemStream_c::Seek(int64_t offset, int32_t origin) {
  m_position = static_cast<int32_t>(seekTarget(offset, origin, m_position, m_size));
  return m_position;
}

const uint8_t* MemStream_c::GetReadWindow(int32_t& available) {
  if (!m_readable) {
    available = 0;
    return nullptr;
  }
  // The position does not move here, so a caller that consumes bytes from the window must seek
  // past them itself.
  available = m_size - m_position;
  return m_buffer + m_position;
}

int32_t MemStream_c::Read(void* buffer, int32_t count) {
  const int32_t got = ReadAt(buffer, count, m_position);
  m_position += got;
  return got;
}

int32_t MemStream_c::ReadAt(void* buffer, int32_t count, int64_t offset) {
  const int32_t n = readableCount(count, offset, m_size);
  // Returning 0 also keeps Read from advancing.
  if (n <= 0 || buffer == nullptr || m_buffer == nullptr) return 0;
  std::memcpy(buffer, m_buffer + offset, static_cast<size_t>(n));
  return n;
}

}  // namespace qvl
