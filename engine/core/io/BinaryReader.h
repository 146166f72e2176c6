#pragma once

#include <cstdint>

#include "engine/core/io/ByteOrder.h"
#include "engine/core/io/Stream.h"
#include "engine/core/string/String.h"

namespace qvl {

// Typed reads from a stream in a chosen byte order. A sticky success flag
// records the first failure (a short read, a bad argument); most reads do
// nothing once it is clear, so callers read a whole record and test IsOk once.
// The reader does not own its stream.
class BinaryReader_c {
 public:
  // Keeps the stream only when it is readable; order is a ByteOrder_e value.
  BinaryReader_c(Stream_c* stream, int32_t order);

  void SetByteOrder(int32_t order);

  // The flag is set and a stream is present.
  bool IsOk() const { return m_ok && m_stream != nullptr; }

  int64_t Tell() const;
  int64_t GetSize() const;
  // Seeks from the start of a seekable stream while the flag is set; true
  // when the stream lands exactly there. The flag is left as it is.
  bool Seek(int64_t position);
  // Seek to Tell() + count.
  bool Skip(int64_t count);
  // Moves count bytes on without asking whether the stream is seekable;
  // clears the flag when there is no stream or the flag is already clear.
  bool Skip(int32_t count);

  // One byte, read even while the flag is clear; a missing byte reads 0
  // and clears the flag.
  uint8_t ReadU8();
  bool ReadBool();
  // One value in the chosen order; 0 while the flag is clear.
  uint16_t ReadU16();
  uint32_t ReadU32();
  uint64_t ReadU64();
  float ReadFloat();
  double ReadDouble();

  // count raw bytes; clears the flag unless all of them arrive.
  bool ReadBytes(void* buffer, int32_t count);

  // count values in the chosen order; returns the flag.
  bool ReadArrayU16(uint16_t* target, int32_t count);
  bool ReadArrayU32(uint32_t* target, int32_t count);
  bool ReadArrayU64(uint64_t* target, int32_t count);

  // An 8-bit length and that many characters into a buffer of at least 256
  // bytes, which is always terminated. False only for a null buffer.
  bool ReadShortString(char* buffer);
  // A 32-bit length in the chosen order and that many characters into the
  // string. A length of 0 leaves the string as it is; a length beyond what
  // the stream still holds clears the flag and leaves it as it is too. False
  // only for a null string.
  bool ReadString(String_c* string);

 private:
  bool ReadValue(void* target, int32_t size);
  bool ReadArray(void* target, int32_t count, int32_t size);
  // Reads count bytes (which may exceed one stream call); true when all came.
  bool ReadFully(void* target, int64_t count);

  Stream_c* m_stream;
  bool m_swap = false;
  bool m_ok = true;
};

}  // namespace qvl
