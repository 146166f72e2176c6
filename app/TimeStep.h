// The arithmetic of the time event: how much real time one event may carry,
// how far the simulation moves for it, and the smoothed frame rates.
#pragma once

#include <cstdint>

// Real time per time event is clamped to this, so that a stall advances the
// game by a bounded step.
inline constexpr std::uint32_t kMaxElapsedMs = 1024;

inline std::uint32_t clampElapsedMs(std::uint32_t elapsedMs) {
  return elapsedMs > kMaxElapsedMs ? kMaxElapsedMs : elapsedMs;
}

// The simulation step for a clamped elapsed time: timeAdvance when it is not
// 0, otherwise elapsed × timeScale cut toward zero. Negative results give 0.
std::uint32_t simulationStepMs(std::uint32_t elapsedMs, std::int32_t timeAdvance, float timeScale);

// The frame-rate statistics: two frame times smoothed over the frames, one
// of real time and one of the game's time counter, published every 0.25 s.
class FrameRateStats_c {
 public:
  // One frame at these times (seconds). True when new rates are to be shown.
  bool Frame(double realSeconds, double counterSeconds);
  double GetRealRate() const;
  double GetVirtualRate() const;

 private:
  double m_lastReal = 0.0;
  double m_lastCounter = 0.0;
  double m_smoothedReal = 0.0;
  double m_smoothedCounter = 0.0;
  double m_nextDisplay = 0.0;
  std::uint32_t m_frames = 0;
};
