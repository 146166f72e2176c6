/*
 * Keeps each block whole: it goes into the current buffer or, when it does not fit, into the next
 * one. Take joins the buffers by index and resets the ring, so the same text is handed over once.
 */
#include "game/online/TelemetryBacklog.h"

#include <algorithm>
#include <cstdint>

TelemetryBacklog_c::TelemetryBacklog_c() {
  for (int i = 0; i < kBuffers; ++i) {
    m_buffers[i].Reserve(kBufferSize);
    m_capacity[i] = kBufferSize;
  }
}

void TelemetryBacklog_c::Empty(int buffer) {
  m_buffers[buffer].Seek(0, qvl::Stream_c::kSeekStart);
  m_buffers[buffer].Truncate();
}

void TelemetryBacklog_c::Append(const std::uint8_t* bytes, std::int32_t length) {
  if (!bytes || length <= 0) return;
  qvl::StringStream_c* current = &m_buffers[m_currentIndex];
  // A buffer holds at most a 32-bit signed length: a block that would take
  // it past that is refused whole rather than wrapped or cut.
  if (current->GetSize() + length > INT32_MAX) return;
  // With 8000 bytes held and 200 arriving, 8200 exceeds 8192, so the next buffer loses its old
  // text and takes the block.
  if (m_capacity[m_currentIndex] < current->GetSize() + length) {
    m_currentIndex = (m_currentIndex + 1) % kBuffers;
    Empty(m_currentIndex);
    current = &m_buffers[m_currentIndex];
  }
  current->Write(bytes, length);
  // A block larger than the buffer's capacity is still written whole and raises the recorded
  // capacity, so later blocks up to that size fit.
  m_capacity[m_currentIndex] = std::max(m_capacity[m_currentIndex], current->GetSize());
}

std::string TelemetryBacklog_c::Take() {
  std::string text;
  for (int i = 0; i < kBuffers; ++i) {
    const std::int64_t size = m_buffers[i].GetSize();
    if (size > 0)
      text.append(reinterpret_cast<const char*>(m_buffers[i].GetData()),
                  static_cast<std::size_t>(size));
    Empty(i);
  }
  m_currentIndex = 0;
  return text;
}
