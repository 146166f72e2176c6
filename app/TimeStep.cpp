/*
 * Works out how far the simulation moves for one time event and keeps exponentially smoothed frame
 * times, whose reciprocals are the rates.
 */
#include "app/TimeStep.h"

#include <cmath>

std::uint32_t simulationStepMs(std::uint32_t elapsedMs, std::int32_t timeAdvance, float timeScale) {
  if (timeAdvance != 0) return timeAdvance > 0 ? static_cast<std::uint32_t>(timeAdvance) : 0;
  const double scaled = std::trunc(static_cast<double>(elapsedMs) * static_cast<double>(timeScale));
  // The negated test also catches NaN, which would pass a plain "scaled <= 0" check and reach the
  // cast.
  if (!(scaled > 0.0)) return 0;
  // A huge scale still gives a step the tick list can walk through.
  if (scaled > 0x7FFFFFFF) return 0x7FFFFFFF;
  return static_cast<std::uint32_t>(scaled);
}

bool FrameRateStats_c::Frame(double realSeconds, double counterSeconds) {
  if (m_frames == 0) {
    m_lastReal = realSeconds;
    m_lastCounter = counterSeconds;
    m_nextDisplay = realSeconds + 0.25;
  }
  ++m_frames;
  // The first frame has no predecessor to measure from.
  if (m_frames > 1) {
    m_smoothedReal = (realSeconds - m_lastReal) * 0.07 + m_smoothedReal * 0.93;
    m_smoothedCounter = (counterSeconds - m_lastCounter) * 0.07 + m_smoothedCounter * 0.93;
  }
  m_lastReal = realSeconds;
  m_lastCounter = counterSeconds;
  // With the 0.25 already added, a display at 10.0 s is followed by the next only after 10.75 s.
  if (realSeconds > m_nextDisplay + 0.5) {
    m_nextDisplay = realSeconds + 0.25;
    return true;
  }
  return false;
}

double FrameRateStats_c::GetRealRate() const {
  return m_smoothedReal > 0.0 ? 1.0 / m_smoothedReal : 0.0;
}

double FrameRateStats_c::GetVirtualRate() const {
  return m_smoothedCounter > 0.0 ? 1.0 / m_smoothedCounter : 0.0;
}
