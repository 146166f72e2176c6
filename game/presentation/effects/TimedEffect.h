// TimedEffect_c: an effect with a clock of its own that runs at a rate once
// started (the muzzle flash, the view cone, the wall-impact smoke).
#pragma once

#include <cstdint>

#include "engine/graphics/VfxInstance.h"

class TimedEffect_c : public qvl::VfxInstance_c {
 public:
  // Only advances the clock.
  void Update(float dt) override { Advance(dt); }
  // While running: clock += rate x dt.
  virtual void Advance(float dt) {
    if (m_running != 0) m_clock += m_rate * dt;
  }

  float GetClock() const { return m_clock; }
  bool IsRunning() const { return m_running != 0; }

 protected:
  float m_clock = 0.0f;
  float m_rate = 1.0f;
  std::uint8_t m_running = 0;
};
