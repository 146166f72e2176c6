/*
 * Supplies the do-nothing base versions of the stream operations and a copy loop that works on any
 * two streams through their virtual Read and Write.
 */
#include "engine/core/io/Stream.h"

namespace qvl {

void Stream_c::Reserve(int64_t) {}

int64_t Stream_c::Tell() {
  return 0;
}

int64_t Stream_c::GetSize() {
  return 0;
}

int64_t Stream_c::Seek(int64_t, int32_t) {
  return 0;
}

uint8_t* Stream_c::GetWriteWindow(int32_t& available) {
  available = 0;
  return nullptr;
}

const uint8_t* Stream_c::GetReadWindow(int32_t& available) {
  available = 0;
  return nullptr;
}

MemoryMappable_c* Stream_c::CreateMemoryMappable(int32_t, int64_t) {
  return nullptr;
}

int32_t Stream_c::Write(const void*, int32_t) {
  return 0;
}

int32_t Stream_c::WriteAt(const void*, int32_t, int64_t) {
  return 0;
}

int32_t Stream_c::Read(void*, int32_t) {
  return 0;
}

int32_t Stream_c::ReadAt(void*, int32_t, int64_t) {
  return 0;
}

bool Stream_c::GetFileTimes(int64_t& creation, int64_t& lastAccess, int64_t& lastWrite) {
  creation = 0;
  lastAccess = 0;
  lastWrite = 0;
  return false;
}

void Stream_c::Flush() {}

bool Stream_c::Close() {
  return false;
}

int64_t copyStream(Stream_c& source, Stream_c& destination, int64_t count) {
  constexpr int32_t kChunk = 1024;
  uint8_t buffer[kChunk];
  int64_t total = 0;
  while (count > 0) {
    // The cast is reached only when count is below 1024, so a large 64-bit count is not narrowed.
    const int32_t chunk = count < kChunk ? static_cast<int32_t>(count) : kChunk;
    const int32_t got = source.Read(buffer, chunk);
    if (got <= 0) break;
    const int32_t put = destination.Write(buffer, got);
    if (put > 0) {
      total += put;
      count -= put;
    }
    // A short read ends the copy without another call: asked for 2500 bytes from a source with
    // 1500, it moves 1024, then 476, and stops. After a short write the source has already moved
    // past the bytes not taken.
    if (got < chunk || put < got) break;
  }
  return total;
}

}  // namespace qvl
