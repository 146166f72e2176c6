/*
 * Stores a start tick and turns the difference to the current tick into seconds when asked, so a
 * timer reads 0 until Start.
 */
#include "engine/system/FrameTimer.h"

#include "engine/core/thread/Thread.h"
#include "engine/system/Engine.h"

namespace qvl {

FrameTimer_c::FrameTimer_c(bool highRes)
    : m_frequency(static_cast<double>(getPerformanceFrequency())), m_highRes(highRes) {}

std::uint64_t FrameTimer_c::Now() const {
  if (m_highRes) return getPerformanceCounter();
  return Engine_c::GetInstance()->GetTickCountMs();
}

void FrameTimer_c::Start() {
  if (m_running) return;
  m_start = Now();
  m_running = true;
}

// Leaves the running state alone, so a timer not yet started still needs Start.
void FrameTimer_c::Restart() {
  m_start = Now();
  m_accumulated = 0;
}

float FrameTimer_c::Elapsed() const {
  std::uint64_t ticks = m_accumulated;
  if (m_running) ticks += Now() - m_start;
  if (m_highRes) return static_cast<float>(static_cast<double>(ticks) / m_frequency);
  // These ticks are milliseconds: 1500 give 1.5 seconds.
  return static_cast<float>(static_cast<double>(ticks) * 0.001);
}

}  // namespace qvl
