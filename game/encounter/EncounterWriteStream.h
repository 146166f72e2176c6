// EncounterWriteStream: the write-only stream every encounter save
// serialises into, one fixed block of 2 MiB so that serialising never grows
// a buffer. A write that would not fit is refused whole and marks the
// stream as overflowed; the save then fails instead of writing past the
// block or keeping a cut encounter.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/io/Stream.h"

class EncounterWriteStream : public qvl::Stream_c {
 public:
  static constexpr std::int32_t kBlockSize = 2097152;
  // The content must stay below the block size.
  static constexpr std::int32_t kMaxContent = kBlockSize - 1;

  EncounterWriteStream();
  EncounterWriteStream(const EncounterWriteStream&) = delete;
  EncounterWriteStream& operator=(const EncounterWriteStream&) = delete;
  ~EncounterWriteStream() override;

  // Appends the bytes and returns count, or writes nothing and returns 0
  // when they would take the content past kMaxContent.
  std::int32_t Write(const void* bytes, std::int32_t count) override;

  const std::uint8_t* data() const { return m_buffer.get(); }
  std::int32_t length() const { return m_length; }
  // A write was refused; the content is incomplete.
  bool overflowed() const { return m_overflowed; }

 private:
  std::unique_ptr<std::uint8_t[]> m_buffer;
  std::int32_t m_length = 0;
  bool m_overflowed = false;
};
