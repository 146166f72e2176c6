#pragma once

#include <cstdint>

#include "engine/core/io/Stream.h"

namespace qvl {

// A read-only stream over a block of bytes in memory. An owned block must
// have been allocated with new uint8_t[]; the stream frees it with delete[].
class MemStream_c : public Stream_c {
 public:
  MemStream_c(const void* buffer, int32_t size, bool ownsBuffer);
  ~MemStream_c() override;

  MemStream_c(const MemStream_c&) = delete;
  MemStream_c& operator=(const MemStream_c&) = delete;

  int64_t Tell() override { return m_position; }
  int64_t GetSize() override { return m_size; }
  int64_t Seek(int64_t offset, int32_t origin) override;
  const uint8_t* GetReadWindow(int32_t& available) override;
  int32_t Read(void* buffer, int32_t count) override;
  int32_t ReadAt(void* buffer, int32_t count, int64_t offset) override;

 private:
  const uint8_t* m_buffer;
  int32_t m_position = 0;
  int32_t m_size;
  bool m_ownsBuffer;
};

}  // namespace qvl
