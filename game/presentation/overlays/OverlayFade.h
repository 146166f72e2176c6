// OverlayFade_c: the fade-in every overlay multiplies its alpha by. The
// input controller restarts it (when a turn's planning begins); it then
// rises from 0 to 1 over two seconds of the millisecond clock it is read
// with.
#pragma once

#include <cstdint>

class OverlayFade_c {
 public:
  static constexpr float kFadeMilliseconds = 2000.0f;

  void Restart(std::uint32_t nowMs) {
    m_startMs = nowMs;
    m_factor = 0.0f;
  }
  // The fade at the time; the factor is worked out again only while it is
  // below 1 (or not a number) and the time has moved since the start.
  float Value(std::uint32_t nowMs) {
    if (!(m_factor >= 1.0f)) {
      const std::uint32_t elapsed = nowMs - m_startMs;
      if (elapsed != 0) m_factor = static_cast<float>(elapsed) / kFadeMilliseconds;
    }
    return m_factor < 1.0f ? m_factor : 1.0f;
  }

 private:
  std::uint32_t m_startMs = 0;
  float m_factor = 1.0f;
};

// The overlays' fade now: the input controller's overlay fade read with the
// millisecond clock (1 without a controller).
float currentOverlayFade();
