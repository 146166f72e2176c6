// Reports once per elapsed interval, in ticks of the performance counter (or
// of the engine's millisecond tick source when the engine does not use the
// high-resolution timer).
#pragma once

#include <cstdint>

namespace qvl {

class IntervalTimer_c {
 public:
  IntervalTimer_c();

  // The interval in ticks; the start stays.
  void SetInterval(std::uint32_t ticks) { m_interval = ticks; }
  // True while the interval runs; once it has passed, false (once) and a new
  // interval starts now.
  bool IsWaiting();

 private:
  std::uint64_t Now() const;

  double m_frequency;
  std::uint64_t m_start;
  std::uint64_t m_interval = 0;
  bool m_highRes;
};

}  // namespace qvl
