// The engine's frame timer: elapsed seconds on the performance counter, or on
// the engine's millisecond tick source.
#pragma once

#include <cstdint>

namespace qvl {

class FrameTimer_c {
 public:
  explicit FrameTimer_c(bool highRes);

  // Starts the timer once; later calls change nothing.
  void Start();
  // Starts measuring from now on, with nothing accumulated.
  void Restart();
  float Elapsed() const;
  bool IsRunning() const { return m_running; }

 private:
  std::uint64_t Now() const;

  double m_frequency;
  std::uint64_t m_start = 0;
  std::uint64_t m_accumulated = 0;
  bool m_highRes;
  bool m_running = false;
};

}  // namespace qvl
