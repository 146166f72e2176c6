// PlannerWorldScope: while it lives, a copy of one of the planner's worlds is
// the match manager's current world, so that the step loop simulates it. The
// live match is left as it was: when the scope ends the copy is deleted, the
// live world is current again, and the clock, the playing, live-playback and
// game-over state, the end-condition test (off while the planner simulates,
// so that no judge sees a planner's world), the game generator, the next free
// object id, the encounter's replay start, the per-tick hash observer and the
// plan editor's selection are what they were before.
#pragma once

#include <cstdint>
#include <memory>

#include "game/match/VorskManager.h"
#include "game/orders/PlanEditor.h"

class WorldState;

class PlannerWorldScope {
 public:
  PlannerWorldScope(VorskManager& manager, const WorldState& source);
  ~PlannerWorldScope();
  PlannerWorldScope(const PlannerWorldScope&) = delete;
  PlannerWorldScope& operator=(const PlannerWorldScope&) = delete;

  // The copy, the current world while the scope lives.
  WorldState& world() { return *m_world; }

 private:
  VorskManager& m_manager;
  std::unique_ptr<WorldState> m_world;
  WorldState* m_liveWorld = nullptr;
  float m_playbackTime;
  bool m_playing;
  bool m_livePlayback;
  bool m_gameOver;
  bool m_checkEndCons;
  std::int32_t m_seed;
  std::int32_t m_nextObjectId;
  float m_replayStartTime = 0.0f;
  VorskManager::TickHashObserver m_observer;
  PlanEditor::Selection m_selection;
};
