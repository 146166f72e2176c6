#pragma once

#include <cstdint>

#include "engine/core/io/Stream.h"

namespace qvl {

// A stream that writes into memory: either into a caller's block of fixed
// capacity (writes beyond it are cut short) or, when no block is given, into
// a block of its own that grows in steps of a quarter of the first capacity.
// The bytes written can be read back.
class MemWriteStream_c : public Stream_c {
 public:
  MemWriteStream_c(void* buffer, int32_t capacity);
  ~MemWriteStream_c() override;

  MemWriteStream_c(const MemWriteStream_c&) = delete;
  MemWriteStream_c& operator=(const MemWriteStream_c&) = delete;

  int64_t Tell() override { return m_position; }
  int64_t GetSize() override { return m_size; }
  int64_t Seek(int64_t offset, int32_t origin) override;
  uint8_t* GetWriteWindow(int32_t& available) override;
  const uint8_t* GetReadWindow(int32_t& available) override;
  int32_t Write(const void* bytes, int32_t count) override;
  int32_t WriteAt(const void* bytes, int32_t count, int64_t offset) override;
  int32_t Read(void* buffer, int32_t count) override;
  int32_t ReadAt(void* buffer, int32_t count, int64_t offset) override;

 private:
  void UpdateFlags();
  // Makes an owned block hold at least needed bytes; false when it cannot.
  bool Grow(int64_t needed);

  uint8_t* m_buffer;
  int32_t m_position = 0;
  int32_t m_size = 0;
  int32_t m_capacity;
  int32_t m_growStep;
  bool m_ownsBuffer;
};

}  // namespace qvl
