// TelemetryBacklog_c: the telemetry text kept while it cannot be uploaded,
// in a ring of four buffers of 8192 bytes. A block that does not fit the
// current buffer moves on to the next one, which is emptied first, so the
// oldest text goes when the ring is full.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/io/StringStream.h"

class TelemetryBacklog_c {
 public:
  static constexpr int kBuffers = 4;
  static constexpr std::int32_t kBufferSize = 8192;

  TelemetryBacklog_c();

  // A block of no bytes, of a negative length, or one that would take the
  // buffer past a 32-bit signed length, is refused.
  void Append(const std::uint8_t* bytes, std::int32_t length);
  // The bytes of every buffer that holds any, in ring order, then the ring
  // is emptied and starts again at buffer 0.
  std::string Take();
  int GetCurrentIndex() const { return m_currentIndex; }
  std::int64_t GetSize(int buffer) { return m_buffers[buffer].GetSize(); }
  std::int64_t GetCapacity(int buffer) const { return m_capacity[buffer]; }
  // Numbers the backlog's upload files.
  std::int32_t NextUploadNumber() { return m_uploadCounter++; }

 private:
  void Empty(int buffer);

  qvl::StringStream_c m_buffers[kBuffers];
  // The storage each buffer has: it never shrinks.
  std::int64_t m_capacity[kBuffers];
  int m_currentIndex = 0;
  std::int32_t m_uploadCounter = 0;
};
