/*
 * Encodes numbers and length-prefixed strings into a stream, in layouts that BinaryReader_c can
 * read back. Multi-byte values go through WriteValue, which fixes the byte order, and then
 * WriteBytes, the one place that tests and clears m_ok. WriteRaw bypasses that flag.
 */
#include "engine/core/io/BinaryWriter.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/core/string/StringFunctions.h"

namespace qvl {

BinaryWriter_c::BinaryWriter_c(Stream_c* stream, int32_t order)
    : m_stream(stream != nullptr && stream->IsWritable() ? stream : nullptr),
      m_swap(resolveByteOrder(order) != kHostByteOrder) {}

bool BinaryWriter_c::WriteBytes(const void* bytes, int32_t count) {
  // A count of 0 succeeds without a stream call, but still fails when the flag is clear or there
  // is no stream.
  if (m_stream == nullptr || !m_ok || count < 0 || (bytes == nullptr && count > 0) ||
      (count > 0 && m_stream->Write(bytes, count) != count)) {
    m_ok = false;
    return false;
  }
  return true;
}

bool BinaryWriter_c::WriteRaw(const void* bytes, int32_t count) {
  if (m_stream == nullptr || count < 0 || (bytes == nullptr && count > 0)) return false;
  return count == 0 || m_stream->Write(bytes, count) == count;
}

bool BinaryWriter_c::WriteValue(const void* value, int32_t size) {
  uint8_t bytes[8];
  // Reversing a local copy leaves the caller's value unchanged; size must not exceed 8.
  std::memcpy(bytes, value, static_cast<size_t>(size));
  if (m_swap) std::reverse(bytes, bytes + size);
  return WriteBytes(bytes, size);
}

bool BinaryWriter_c::WriteU8(uint8_t value) {
  return WriteBytes(&value, 1);
}

bool BinaryWriter_c::WriteBool(bool value) {
  return WriteU8(value ? 1 : 0);
}

bool BinaryWriter_c::WriteU16(uint16_t value) {
  return WriteValue(&value, 2);
}

bool BinaryWriter_c::WriteU32(uint32_t value) {
  return WriteValue(&value, 4);
}

bool BinaryWriter_c::WriteFloat(float value) {
  return WriteU32(std::bit_cast<uint32_t>(value));
}

bool BinaryWriter_c::WriteDouble(double value) {
  return WriteValue(&value, 8);
}

bool BinaryWriter_c::WriteString(const char* text) {
  const int length = text != nullptr ? stringLength(text) : 0;
  // The length goes first, and if it fails no characters follow.
  if (!WriteU32(static_cast<uint32_t>(length))) return false;
  if (length == 0) return true;
  return WriteBytes(text, length);
}

bool BinaryWriter_c::WriteShortString(const char* text) {
  // The cap makes the length fit its byte: a 300-character text is stored as length 255 and its
  // first 255 characters.
  const size_t length = text != nullptr ? strnlen(text, 255) : 0;
  if (!WriteU8(static_cast<uint8_t>(length))) return false;
  if (length == 0) return true;
  return WriteBytes(text, static_cast<int32_t>(length));
}

}  // namespace qvl
