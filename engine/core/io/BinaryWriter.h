#pragma once

#include <cstdint>

#include "engine/core/io/ByteOrder.h"
#include "engine/core/io/Stream.h"

namespace qvl {

// Typed writes to a stream in a chosen byte order. Every write returns true
// on success; the first failure clears a sticky success flag, and writes do
// nothing once it is clear. The writer does not own its stream.
class BinaryWriter_c {
 public:
  // Keeps the stream only when it is writable; order is a ByteOrder_e value.
  BinaryWriter_c(Stream_c* stream, int32_t order);

  // The flag is set and a stream is present.
  bool IsOk() const { return m_ok && m_stream != nullptr; }

  bool WriteBytes(const void* bytes, int32_t count);
  // Writes straight to the stream, neither testing nor changing the flag;
  // true when every byte was written.
  bool WriteRaw(const void* bytes, int32_t count);
  bool WriteU8(uint8_t value);
  bool WriteBool(bool value);
  bool WriteU16(uint16_t value);
  bool WriteU32(uint32_t value);
  // The value's 32-bit pattern through WriteU32.
  bool WriteFloat(float value);
  bool WriteDouble(double value);
  // A 32-bit length and the characters without terminator; a null text is
  // written as length 0.
  bool WriteString(const char* text);
  // An 8-bit length and at most the first 255 characters; a null text is
  // written as length 0.
  bool WriteShortString(const char* text);

 private:
  bool WriteValue(const void* value, int32_t size);

  Stream_c* m_stream;
  bool m_swap;
  bool m_ok = true;
};

}  // namespace qvl
