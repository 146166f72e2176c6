/*
 * Decodes numbers, arrays and strings from a stream, reversing bytes when the chosen order differs
 * from the host's. Single multi-byte values pass through ReadValue and arrays through ReadArray,
 * while floating-point reads reinterpret the integer reads. All of them share m_ok, which no
 * method sets again once it is cleared, so a failure early in a record still shows at its end.
 */
#include "engine/core/io/BinaryReader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace qvl {

namespace {

void reverseBytes(uint8_t* bytes, int32_t size) {
  std::reverse(bytes, bytes + size);
}

}  // namespace

BinaryReader_c::BinaryReader_c(Stream_c* stream, int32_t order)
    : m_stream(stream != nullptr && stream->IsReadable() ? stream : nullptr) {
  SetByteOrder(order);
}

void BinaryReader_c::SetByteOrder(int32_t order) {
  // Orders resolve to one of two, so a single flag is enough. A change affects later reads only.
  m_swap = resolveByteOrder(order) != kHostByteOrder;
}

int64_t BinaryReader_c::Tell() const {
  return m_stream != nullptr ? m_stream->Tell() : 0;
}

int64_t BinaryReader_c::GetSize() const {
  return m_stream != nullptr ? m_stream->GetSize() : 0;
}

bool BinaryReader_c::Seek(int64_t position) {
  if (m_stream == nullptr || !m_ok || !m_stream->IsSeekable()) return false;
  return m_stream->Seek(position, Stream_c::kSeekStart) == position;
}

bool BinaryReader_c::Skip(int64_t count) {
  // The argument's type picks the overload: an int64_t count comes here and gets Seek's check that
  // the stream is seekable.
  return Seek(Tell() + count);
}

bool BinaryReader_c::Skip(int32_t count) {
  if (m_stream == nullptr || !m_ok) {
    m_ok = false;
    return false;
  }
  const int64_t target = m_stream->Tell() + count;
  return m_stream->Seek(target, Stream_c::kSeekStart) == target;
}

// Needs a non-null m_stream, which callers check first. A count of 0 succeeds without touching the
// stream.
bool BinaryReader_c::ReadFully(void* target, int64_t count) {
  uint8_t* out = static_cast<uint8_t*>(target);
  while (count > 0) {
    // One stream call takes an int32 count, so larger reads are split: 2400000000 bytes become
    // 2147483647 and then 252516353.
    const int32_t chunk =
        static_cast<int32_t>(std::min<int64_t>(count, std::numeric_limits<int32_t>::max()));
    const int32_t got = m_stream->Read(out, chunk);
    if (got != chunk) return false;
    out += chunk;
    count -= chunk;
  }
  return true;
}

// Reads one value of size bytes into a zeroed target. In host order the bytes
// go straight into the target, so a short read leaves the bytes that arrived;
// in the other order a short read stores nothing.
bool BinaryReader_c::ReadValue(void* target, int32_t size) {
  if (m_stream == nullptr) return false;
  if (!m_swap) return m_stream->Read(target, size) == size;
  // Eight bytes hold the largest value read this way, a 64-bit integer.
  uint8_t bytes[8];
  if (m_stream->Read(bytes, size) != size) return false;
  reverseBytes(bytes, size);
  std::memcpy(target, bytes, static_cast<size_t>(size));
  return true;
}

bool BinaryReader_c::ReadArray(void* target, int32_t count, int32_t size) {
  if (!m_ok) return false;
  // A null target is accepted when count is 0, since nothing is stored.
  if (count < 0 || (count > 0 && target == nullptr) || m_stream == nullptr) {
    m_ok = false;
    return false;
  }
  // The product is formed in 64 bits because count times size can exceed int32.
  if (!ReadFully(target, int64_t{count} * size)) {
    m_ok = false;
    return false;
  }
  // Elements are reversed in place once all have arrived. A failed read returns earlier, leaving
  // whatever came in stream order.
  if (m_swap) {
    uint8_t* element = static_cast<uint8_t*>(target);
    for (int32_t i = 0; i < count; ++i, element += size) reverseBytes(element, size);
  }
  return true;
}

uint8_t BinaryReader_c::ReadU8() {
  uint8_t value = 0;
  if (m_stream == nullptr || m_stream->Read(&value, 1) != 1) {
    m_ok = false;
    return 0;
  }
  return value;
}

bool BinaryReader_c::ReadBool() {
  return ReadU8() != 0;
}

// On a little-endian host, the bytes 12 34 read in big-endian order are reversed and give 0x1234.
uint16_t BinaryReader_c::ReadU16() {
  uint16_t value = 0;
  if (m_ok) m_ok = ReadValue(&value, 2);
  return value;
}

uint32_t BinaryReader_c::ReadU32() {
  uint32_t value = 0;
  if (m_ok) m_ok = ReadValue(&value, 4);
  return value;
}

uint64_t BinaryReader_c::ReadU64() {
  uint64_t value = 0;
  if (m_ok) m_ok = ReadValue(&value, 8);
  return value;
}

float BinaryReader_c::ReadFloat() {
  // Swapping happens on the integer, before the bits are taken as a float: big-endian 3F 80 00 00
  // becomes 0x3F800000, which is 1.0.
  return std::bit_cast<float>(ReadU32());
}

double BinaryReader_c::ReadDouble() {
  return std::bit_cast<double>(ReadU64());
}

bool BinaryReader_c::ReadBytes(void* buffer, int32_t count) {
  // The tests run left to right, so the stream is called only with a valid buffer and count.
  if (m_stream == nullptr || !m_ok || buffer == nullptr || count < 0 ||
      m_stream->Read(buffer, count) != count) {
    m_ok = false;
    return false;
  }
  return true;
}

bool BinaryReader_c::ReadArrayU16(uint16_t* target, int32_t count) {
  return ReadArray(target, count, 2);
}

bool BinaryReader_c::ReadArrayU32(uint32_t* target, int32_t count) {
  return ReadArray(target, count, 4);
}

bool BinaryReader_c::ReadArrayU64(uint64_t* target, int32_t count) {
  return ReadArray(target, count, 8);
}

bool BinaryReader_c::ReadShortString(char* buffer) {
  if (buffer == nullptr) return false;
  const uint8_t length = ReadU8();
  // Counts the characters that arrived. If length is 5 and 3 arrive, the memset below clears
  // indices 3 to 5; a length of 0 clears just the first byte. A length of 255 reaches index 255,
  // hence the 256-byte buffer.
  int32_t got = 0;
  if (length != 0 && m_stream != nullptr && m_ok) {
    // A negative result counts as 0, which keeps the memset's start inside the buffer.
    got = std::max(m_stream->Read(buffer, length), 0);
    if (got != length) m_ok = false;
  }
  // Characters that never arrived read as terminators.
  std::memset(buffer + got, 0, static_cast<size_t>(length - got) + 1);
  return true;
}

bool BinaryReader_c::ReadString(String_c* string) {
  if (string == nullptr) return false;
  // True here does not mean that a string was read; callers learn that from IsOk.
  if (!m_ok) return true;
  const uint32_t length = ReadU32();
  if (!m_ok || length == 0) return true;
  // The length comes from the input: check it against the bytes left before
  // sizing the string by it.
  if (length > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()) ||
      int64_t{length} > GetSize() - Tell()) {
    m_ok = false;
    return true;
  }
  string->Resize(static_cast<int32_t>(length));
  // The string already has its new size if this read fails, so its contents count only while the
  // flag is set.
  if (!ReadFully(string->Data(), length)) m_ok = false;
  return true;
}

}  // namespace qvl
