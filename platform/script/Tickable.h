// Objects ticked every 32 ms of simulation time.
//
// Every Tickable is in one list, in construction order. When the simulation
// time advances, each crossed 32 ms boundary gives every tickable whose tick
// processing is on one processTick, in list order; then each gets
// interpolateTick and advanceTime once.
#pragma once

#include <cstdint>

class Tickable {
 public:
  Tickable();
  virtual ~Tickable();
  Tickable(const Tickable&) = delete;
  Tickable& operator=(const Tickable&) = delete;

  // Fraction of a tick (0..1) between the last tick and the current time.
  virtual void interpolateTick(float delta) { (void)delta; }
  virtual void processTick() {}
  // Seconds of simulation time passed in this advance.
  virtual void advanceTime(float timeDelta) { (void)timeDelta; }

  void setProcessTicks(bool on) { m_processTicks = on; }
  bool isProcessingTicks() const { return m_processTicks; }

  // Advances every tickable by the step; returns true when a tick happened.
  static bool advanceAll(uint32_t deltaMs);
  // The time the tick list has been advanced to, in ms.
  static uint32_t getLastTime();
  // Starts counting ticks from time 0 again (simulation restart, tests).
  static void resetTime();

 private:
  bool m_processTicks = false;
};
