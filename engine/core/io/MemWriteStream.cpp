/*
 * Implements a stream whose writes land in a memory block and can be read back. Write and Read
 * call WriteAt and ReadAt at the current position and then advance it by the count returned.
 * UpdateFlags must follow each change of position, size or block, because the window methods and
 * WriteAt consult the flags rather than work out the room again.
 */
#include "engine/core/io/MemWriteStream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "engine/core/io/StreamRange.h"

namespace qvl {

MemWriteStream_c::MemWriteStream_c(void* buffer, int32_t capacity)
    : m_buffer(static_cast<uint8_t*>(buffer)),
      m_capacity(std::max(capacity, 0)),
      m_growStep(std::max(capacity / 4, 1)),
      m_ownsBuffer(buffer == nullptr) {
  // An owned block has at least one byte, so m_buffer is non-null even for a capacity of 0 or
  // less.
  if (m_ownsBuffer) {
    m_capacity = std::max(capacity, 1);
    m_buffer = new uint8_t[static_cast<size_t>(m_capacity)]();
  }
  UpdateFlags();
}

MemWriteStream_c::~MemWriteStream_c() {
  if (m_ownsBuffer) delete[] m_buffer;
}

void MemWriteStream_c::UpdateFlags() {
  m_readable = m_buffer != nullptr;
  m_seekable = m_buffer != nullptr;
  // An owned block stays writable when full because it can grow; a caller's block stops being
  // writable once the position reaches its capacity.
  m_writable = m_buffer != nullptr && (m_ownsBuffer || m_capacity - m_position > 0);
}

int64_t MemWriteStream_c::Seek(int64_t offset, int32_t origin) {
  m_position = static_cast<int32_t>(seekTarget(offset, origin, m_position, m_size));
  UpdateFlags();
  return m_position;
}

uint8_t* MemWriteStream_c::GetWriteWindow(int32_t& available) {
  if (!m_writable) {
    available = 0;
    return nullptr;
  }
  available = m_capacity - m_position;
  return m_buffer + m_position;
}

const uint8_t* MemWriteStream_c::GetReadWindow(int32_t& available) {
  if (!m_readable) {
    available = 0;
    return nullptr;
  }
  available = m_size - m_position;
  return m_buffer + m_position;
}

int32_t MemWriteStream_c::Write(const void* bytes, int32_t count) {
  const int32_t put = WriteAt(bytes, count, m_position);
  m_position += put;
  UpdateFlags();
  return put;
}

bool MemWriteStream_c::Grow(int64_t needed) {
  // Rounds the shortfall up to whole steps: capacity 100 and step 25 with 130 bytes needed gives
  // 54 / 25 = 2 steps, so 150.
  const int64_t steps = (needed - m_capacity + m_growStep - 1) / m_growStep;
  const int64_t capacity = m_capacity + steps * m_growStep;
  if (capacity > std::numeric_limits<int32_t>::max()) return false;
  uint8_t* block = new (std::nothrow) uint8_t[static_cast<size_t>(capacity)]();
  // The old block is still in place here, so a failed allocation loses no data.
  if (block == nullptr) return false;
  std::memcpy(block, m_buffer, static_cast<size_t>(m_capacity));
  delete[] m_buffer;
  m_buffer = block;
  m_capacity = static_cast<int32_t>(capacity);
  return true;
}

int32_t MemWriteStream_c::WriteAt(const void* bytes, int32_t count, int64_t offset) {
  if (bytes == nullptr || !m_writable || count <= 0 || offset < 0) return 0;
  const int64_t needed = offset + count;
  if (needed > m_capacity) {
    if (m_ownsBuffer) {
      if (!Grow(needed)) return 0;
    } else {
      if (offset >= m_capacity) return 0;
      // Only the part that fits is written: capacity 10, offset 8 and count 5 leave a count of 2.
      count = static_cast<int32_t>(m_capacity - offset);
    }
  }
  std::memcpy(m_buffer + offset, bytes, static_cast<size_t>(count));
  m_size = static_cast<int32_t>(std::max<int64_t>(m_size, offset + count));
  UpdateFlags();
  return count;
}

int32_t MemWriteStream_c::Read(void* buffer, int32_t count) {
  const int32_t got = ReadAt(buffer, count, m_position);
  m_position += got;
  UpdateFlags();
  return got;
}

int32_t MemWriteStream_c::ReadAt(void* buffer, int32_t count, int64_t offset) {
  const int32_t n = readableCount(count, offset, m_size);
  if (n <= 0 || buffer == nullptr || m_buffer == nullptr) return 0;
  std::memcpy(buffer, m_buffer + offset, static_cast<size_t>(n));
  return n;
}

}  // namespace qvl
