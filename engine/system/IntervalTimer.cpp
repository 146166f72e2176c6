/*
 * Compares the current tick with a stored start plus the interval each time the caller polls.
 */
#include "engine/system/IntervalTimer.h"

#include "engine/core/thread/Thread.h"
#include "engine/system/Engine.h"

namespace qvl {

IntervalTimer_c::IntervalTimer_c()
    : m_frequency(static_cast<double>(getPerformanceFrequency())),
      m_highRes(!Engine_c::GetInstance() || Engine_c::GetInstance()->IsHighResTimer()) {
  m_start = Now();
}

std::uint64_t IntervalTimer_c::Now() const {
  if (m_highRes) return getPerformanceCounter();
  return Engine_c::GetInstance()->GetTickCountMs();
}

bool IntervalTimer_c::IsWaiting() {
  std::uint64_t now = Now();
  if (now < m_start + m_interval) return true;
  // Counting restarts from this poll, not from the moment the interval ended, so a late poll
  // delays the following intervals.
  m_start = now;
  return false;
}

}  // namespace qvl
