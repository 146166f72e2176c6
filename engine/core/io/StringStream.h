#pragma once

#include <cstdint>

#include "engine/core/io/Stream.h"
#include "engine/core/memory/Vector.h"
#include "engine/core/string/String.h"

namespace qvl {

// A growable in-memory byte buffer that can be read, written and seeked.
// Write appends at the end whatever the position; the position is where
// reading continues and where Truncate cuts.
class StringStream_c : public Stream_c {
 public:
  StringStream_c();
  // Holds a copy of the string's characters (no terminator), position 0.
  explicit StringStream_c(const String_c& text);
  StringStream_c(const StringStream_c& other);
  ~StringStream_c() override;

  StringStream_c& operator=(const StringStream_c&) = delete;

  void Reserve(int64_t extra) override;
  int64_t Tell() override { return m_position; }
  int64_t GetSize() override { return m_length; }
  int64_t Seek(int64_t offset, int32_t origin) override;
  int32_t Write(const void* bytes, int32_t count) override;
  int32_t WriteAt(const void* bytes, int32_t count, int64_t offset) override;
  int32_t Read(void* buffer, int32_t count) override;
  int32_t ReadAt(void* buffer, int32_t count, int64_t offset) override;

  // Cuts the data at the position.
  virtual void Truncate();

  // Sets bytes to the stream's length and copies all bytes into it.
  void CopyTo(Vector_c<uint8_t>& bytes) const;

  // The bytes held (GetSize() of them); null while nothing was ever held.
  const uint8_t* GetData() const { return m_data; }

 private:
  // Makes the block hold at least capacity bytes; false when it cannot.
  bool EnsureCapacity(int64_t capacity, bool exact);

  uint8_t* m_data = nullptr;
  int32_t m_length = 0;
  int32_t m_capacity = 0;
  int32_t m_position = 0;
};

}  // namespace qvl
