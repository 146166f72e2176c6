// PlannerSimulation: while one lives, the match manager simulates a world of
// the computer opponent's instead of the live match. It makes the world
// current at playback time 0 and, when it ends, puts back everything of the
// live match that the step loop would change: the current world (which the
// simulated one never replaces for good), the playback time, the playing and
// live-playback flags, the game generator and the next free object id.
// While it lives the step loop skips the end-condition test, the turn
// boundary's pause and the tick hash observer.
#pragma once

#include <cstdint>

class VorskManager;
class WorldState;

class PlannerSimulation {
 public:
  // Simulating world (owned by the caller, which keeps it alive longer).
  PlannerSimulation(VorskManager& match, WorldState& world);
  ~PlannerSimulation();
  PlannerSimulation(const PlannerSimulation&) = delete;
  PlannerSimulation& operator=(const PlannerSimulation&) = delete;

  // Simulates that many 32 ms ticks of the world, without visibility.
  void run(std::int32_t ticks);

 private:
  VorskManager& m_match;
  WorldState* m_liveWorld;
  float m_playbackTime;
  bool m_playing;
  bool m_livePlayback;
  bool m_outerSimulating;
  std::int32_t m_seed;
  std::int32_t m_nextObjectId;
};
