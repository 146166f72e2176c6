/*
 * Keeps a growing byte block in which writing and reading are independent: Write sends its bytes
 * to WriteAt at the current length, while Read goes through ReadAt at the position. WriteAt gets
 * its room from EnsureCapacity, which may replace the block, so pointers from GetData do not
 * outlive a growing write or Reserve. Seek clamps the position to the length, which keeps the
 * position within the data.
 */
#include "engine/core/io/StringStream.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <limits>
#include <new>

#include "engine/core/io/StreamRange.h"

namespace qvl {

StringStream_c::StringStream_c() {
  m_readable = true;
  m_writable = true;
  m_seekable = true;
}

StringStream_c::StringStream_c(const String_c& text) : StringStream_c() {
  // Write leaves the position alone, so reading starts at the first character.
  Write(text.Data(), text.Length());
}

// The copy gets its own block cut to the length, without the source's spare capacity; an empty
// source leaves it with no block.
StringStream_c::StringStream_c(const StringStream_c& other) : Stream_c(other) {
  if (other.m_length > 0) {
    m_data = new uint8_t[static_cast<size_t>(other.m_length)];
    std::memcpy(m_data, other.m_data, static_cast<size_t>(other.m_length));
    m_length = other.m_length;
    m_capacity = other.m_length;
  }
  m_position = other.m_position;
}

StringStream_c::~StringStream_c() {
  delete[] m_data;
}

bool StringStream_c::EnsureCapacity(int64_t capacity, bool exact) {
  if (capacity <= m_capacity) return true;
  if (capacity > std::numeric_limits<int32_t>::max()) return false;
  // Appends grow the block geometrically so that a long run of small writes
  // costs linear time; Reserve asks for an exact size.
  if (!exact) {
    // At capacity 100, a need of 101 bytes gives 200 and a need of 350 gives 350. Doubling is done
    // in 64 bits and capped at the int32_t maximum.
    capacity = std::min<int64_t>(std::max<int64_t>(capacity, int64_t{m_capacity} * 2),
                                 std::numeric_limits<int32_t>::max());
  }
  uint8_t* block = new (std::nothrow) uint8_t[static_cast<size_t>(capacity)];
  if (block == nullptr) return false;
  if (m_length > 0) std::memcpy(block, m_data, static_cast<size_t>(m_length));
  delete[] m_data;
  m_data = block;
  m_capacity = static_cast<int32_t>(capacity);
  return true;
}

void StringStream_c::Reserve(int64_t extra) {
  // Room is counted from the end of the data, not from the position.
  if (extra > 0) EnsureCapacity(m_length + extra, true);
}

int64_t StringStream_c::Seek(int64_t offset, int32_t origin) {
  m_position = static_cast<int32_t>(seekTarget(offset, origin, m_position, m_length));
  return m_position;
}

int32_t StringStream_c::Write(const void* bytes, int32_t count) {
  return WriteAt(bytes, count, m_length);
}

int32_t StringStream_c::WriteAt(const void* bytes, int32_t count, int64_t offset) {
  if (bytes == nullptr || count <= 0 || offset < 0) return 0;
  const int64_t end = offset + count;
  // The source may lie in the stream's own block, which growing replaces.
  const uint8_t* source = static_cast<const uint8_t*>(bytes);
  // std::less_equal orders pointers into unrelated blocks too, which the built-in operator does
  // not guarantee.
  const std::less_equal<const uint8_t*> notAfter;
  const bool ownBytes =
      m_data != nullptr && notAfter(m_data, source) && !notAfter(m_data + m_capacity, source);
  // The offset has to be taken before EnsureCapacity deletes the old block; afterwards it finds
  // the same bytes in the new one.
  const ptrdiff_t sourceOffset = ownBytes ? source - m_data : 0;
  const int64_t gap = offset - m_length;
  if (!EnsureCapacity(end, false)) return 0;
  if (ownBytes) source = m_data + sourceOffset;
  // A write that starts beyond the data leaves zero bytes in the gap.
  if (gap > 0) std::memset(m_data + m_length, 0, static_cast<size_t>(gap));
  // Source and target may overlap when the bytes come from this block, so memcpy would not do.
  std::memmove(m_data + offset, source, static_cast<size_t>(count));
  if (end > m_length) m_length = static_cast<int32_t>(end);
  return count;
}

int32_t StringStream_c::Read(void* buffer, int32_t count) {
  const int32_t got = ReadAt(buffer, count, m_position);
  m_position += got;
  return got;
}

int32_t StringStream_c::ReadAt(void* buffer, int32_t count, int64_t offset) {
  const int32_t n = readableCount(count, offset, m_length);
  if (n <= 0 || buffer == nullptr) return 0;
  std::memcpy(buffer, m_data + offset, static_cast<size_t>(n));
  return n;
}

void StringStream_c::Truncate() {
  // Only the length drops; the block and its capacity stay for later writes.
  if (m_writable) m_length = m_position;
}

void StringStream_c::CopyTo(Vector_c<uint8_t>& bytes) const {
  bytes.SetCount(m_length);
  if (m_length > 0) std::memcpy(bytes.Data(), m_data, static_cast<size_t>(m_length));
}

}  // namespace qvl
